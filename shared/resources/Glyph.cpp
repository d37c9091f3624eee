// A named picture the GUI draws, held in one or more sizes.
#include "shared/resources/Glyph.h"

#include <cstdlib>

CGlyph::CGlyph() = default;

bool CGlyph::Load(const std::string& path)
{
    CImage image;
    if (!LoadImageFile(image, path))
        return false;
    mImages.push_back(image);
    return true;
}

void CGlyph::GetNearestImage(CImage& out, int size) const
{
    // Strictly nearer wins, so the first of equally near images stays.
    long best = 10000;
    for (const CImage& image : mImages)
    {
        const long width = static_cast<long>(image.GetWidth());
        if (std::labs(width - size) < std::labs(best - size))
        {
            best = width;
            out = image;
        }
    }
}
