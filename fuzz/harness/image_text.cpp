// Fuzzes the image's text form: CImage::FromText on the input as it stands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/resources/Image.h"

namespace
{
// A small picture that is not black, so that a failed read that touched it shows.
CImage Original()
{
    CImage image(3, 2);
    for (uint32_t y = 0; y < 2; ++y)
    {
        for (uint32_t x = 0; x < 3; ++x)
        {
            image.SetPixel(x, y, CColour8(uint8_t(40 * x + 1), uint8_t(90 * y + 2), 7u, 255u));
        }
    }
    return image;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const CImage original = Original();
    CImage image = original;
    if (!image.FromText(text))
    {
        if (image != original)
        {
            __builtin_trap();  // a failed read leaves the image as it was
        }
        return 0;
    }
    const uint32_t width = image.GetWidth();
    const uint32_t height = image.GetHeight();
    if (width < 1 || height < 1 || width > uint32_t(gMaxImageSize) || height > uint32_t(gMaxImageSize))
    {
        __builtin_trap();  // sizes clamp to 1 .. gMaxImageSize
    }
    // Every pixel read is opaque, and what was read writes out and reads back as itself.
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            if (image.GetPixel(x, y).GetAlpha() != 255)
            {
                __builtin_trap();
            }
        }
    }
    std::string written;
    image.ToText(written);
    CImage again;
    if (!again.FromText(written) || again != image)
    {
        __builtin_trap();
    }
    return 0;
}
