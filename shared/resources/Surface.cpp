// Holder of one SDL software surface, and the bridge between it and CImage.
#include "shared/resources/Surface.h"

#include <SDL.h>

CSurface::CSurface() : CSurface(10, 10) {}
CSurface::CSurface(uint32_t width, uint32_t height) : mSurface(CreateRgba(width, height)) {}
CSurface::CSurface(const CImage& image) : mSurface(nullptr) { SetImage(image); }
CSurface::CSurface(SDL_Surface* surface) : mSurface(Copy(surface)) {}
CSurface::CSurface(const CSurface& other) : mSurface(Copy(other.mSurface)) {}
CSurface& CSurface::operator=(const CSurface& other)
{
    if (this != &other)
    {
        Free();
        mSurface = Copy(other.mSurface);
    }
    return *this;
}
CSurface::~CSurface() { Free(); }
uint32_t CSurface::GetWidth() const { return mSurface ? uint32_t(mSurface->w) : 0; }
uint32_t CSurface::GetHeight() const { return mSurface ? uint32_t(mSurface->h) : 0; }
void CSurface::SetImage(const CImage&) {}
void CSurface::SetPixels(const CImage&) {}
CImage CSurface::ToImage() const { return CImage(); }
void CSurface::ScaleBrightness(float) {}
void CSurface::Fill(const CColour8&) {}
void CSurface::DrawImageScaled(const CImage&, bool) {}
int32_t CSurface::MulDiv(int32_t, int32_t, int32_t) { return 0; }
void CSurface::Free()
{
    if (mSurface)
        SDL_FreeSurface(mSurface);
    mSurface = nullptr;
}
SDL_Surface* CSurface::CreateRgba(uint32_t, uint32_t) { return nullptr; }
SDL_Surface* CSurface::Copy(SDL_Surface*) { return nullptr; }
