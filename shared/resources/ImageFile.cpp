// Reading image files into a CImage: GIF and JPEG through GD, every other format through SDL_image.
#include "shared/resources/Image.h"

bool CImage::LoadGd(const std::string&) { return false; }
bool LoadImageFile(CImage&, const std::string&) { return false; }
