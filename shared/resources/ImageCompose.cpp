// CImage compositing, cutting, scaling, turning and its text, packed and PNG forms.
#include "shared/resources/Image.h"

void CImage::Paste(uint32_t, uint32_t, const CImage&, bool) {}
void CImage::Paste(const CPoint&, const CImage&, bool) {}
void CImage::PasteMaxAlpha(const CPoint&, const CImage&) {}
void CImage::Blend(const CPoint&, const CImage&) {}
void CImage::Tile(const CImage&) {}
void CImage::CopyRegion(CImage&, const CPoint&) const {}
CImage CImage::Crop(const CRect& rectangle) const { return CImage(rectangle); }
void CImage::CropToAspect(float) {}
void CImage::SetAlphaFromMask(int32_t, int32_t, const CImage&) {}
CImage CImage::ToMask(const CColour8&, const CColour8&) const { return CImage(mWidth, mHeight); }
void CImage::ScaleFrom(const CImage&, bool) {}
CColour8 CImage::Sample(float, float) const { return CColour8(); }
void CImage::Rotate(int32_t) {}
void CImage::Mix(const CImage&, const CImage&, float) {}
void CImage::ToText(std::string&) const {}
bool CImage::FromText(const std::string&) { return false; }
bool CImage::Pack(std::vector<uint8_t>&) const { return false; }
bool CImage::Unpack(const std::vector<uint8_t>&) { return false; }
bool CImage::SavePng(const std::string&) const { return false; }
