// Fuzzes the image's packed form: CImage::Unpack on the input's bytes (version, width, height,
// code width, LZW codes).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/resources/Image.h"

namespace
{
// A small picture that is not black, so that a failed read that touched it shows.
CImage Original()
{
    CImage image(2, 3);
    for (uint32_t y = 0; y < 3; ++y)
    {
        for (uint32_t x = 0; x < 2; ++x)
        {
            image.SetPixel(x, y, CColour8(uint8_t(40 * x + 1), uint8_t(90 * y + 2), 7u, 255u));
        }
    }
    return image;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    static const CImage original = Original();
    CImage image = original;
    if (!image.Unpack(bytes))
    {
        if (image != original)
        {
            __builtin_trap();  // a failed read leaves the image as it was
        }
        return 0;
    }
    const uint32_t width = image.GetWidth();
    const uint32_t height = image.GetHeight();
    if (width < 1 || height < 1 || width > 255 || height > 255)
    {
        __builtin_trap();  // the packed form holds each side in one byte, clamped to at least 1
    }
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
    // What was read packs and reads back as itself.
    std::vector<uint8_t> packed;
    CImage again;
    if (!image.Pack(packed) || !again.Unpack(packed) || again != image)
    {
        __builtin_trap();
    }
    return 0;
}
