// Helpers of the glyph, glyph manager and skin tests: RGBA glyph files written into a test's own folders.
#pragma once

#include <cstdio>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <gd.h>
#include <gtest/gtest.h>

#include "shared/resources/Image.h"
#include "shared/resources/ImageTestSupport.h"

namespace glyphtest {

// GD keeps alpha in 7 bits; its PNG writer stores a as 255 - (2a + a / 64). Only alphas
// that survive that round trip are allowed in fixtures: 0, 255, odd values from 129 and
// even values up to 126.
inline int GdAlpha(int alpha)
{
    for (int a = 0; a <= gdAlphaTransparent; ++a)
    {
        if (255 - ((a << 1) + (a >> 6)) == alpha)
            return a;
    }
    ADD_FAILURE() << "alpha " << alpha << " cannot be stored in a GD PNG";
    return 0;
}

// Writes the image as an RGBA PNG, alpha included.
inline void WritePng(const std::string& path, const CImage& image)
{
    gdImagePtr picture = gdImageCreateTrueColor(int(image.GetWidth()), int(image.GetHeight()));
    ASSERT_NE(picture, nullptr);
    gdImageAlphaBlending(picture, 0);
    gdImageSaveAlpha(picture, 1);
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
        {
            const CColour8 c = image.GetPixel(x, y);
            gdImageSetPixel(picture, int(x), int(y),
                            gdTrueColorAlpha(c.GetRed(), c.GetGreen(), c.GetBlue(), GdAlpha(c.GetAlpha())));
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    gdImagePng(picture, file);
    std::fclose(file);
    gdImageDestroy(picture);
}

using imagetest::Plain;

// Writes folder/file, making the folder first.
inline void WriteGlyph(const std::string& folder, const std::string& file, const CImage& image)
{
    boost::filesystem::create_directories(folder);
    WritePng(folder + "/" + file, image);
}

inline void WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

} // namespace glyphtest
