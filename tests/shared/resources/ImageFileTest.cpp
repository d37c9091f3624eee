// Loading image files of each format into a CImage, and the failures with their log lines.
#include "shared/resources/Image.h"

#include "support/TempDir.h"

#include "ImageTestSupport.h"

#include <SDL.h>
#include <gd.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

using imagetest::Numbered;

namespace {

// A 16 x 8 picture of four flat quarters: red, green, blue and white.
const uint32_t kWidth = 16;
const uint32_t kHeight = 8;

// The picture's four flat quarters let every test check each pixel without storing a reference
// image.
CColour8 Expected(uint32_t x, uint32_t y)
{
    const bool right = x >= kWidth / 2;
    const bool bottom = y >= kHeight / 2;
    if (!right && !bottom)
        return CColour8(255, 0, 0);
    if (right && !bottom)
        return CColour8(0, 255, 0);
    if (!right)
        return CColour8(0, 0, 255);
    return CColour8(255, 255, 255);
}

// Draws the picture into a GD image (palette or true colour) and writes it with the writer.
void WriteWithGd(const std::string& path, bool palette, const std::function<void(gdImagePtr, FILE*)>& write,
    uint32_t width = kWidth)
{
    // The palette form uses gdImageColorResolve, which finds or adds a palette entry. The
    // true-colour form packs the colour directly.
    gdImagePtr picture = palette ? gdImageCreate(int(width), int(kHeight))
                                 : gdImageCreateTrueColor(int(width), int(kHeight));
    ASSERT_NE(picture, nullptr);
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            // Narrower pictures map x back onto the 16-wide layout. At width 12, x 6 maps to 8 and
            // is already in the right half. At width 15, x 7 maps to 7 and x 8 to 8.
            const CColour8 c = Expected(x * kWidth / width, y);
            const int colour = palette ? gdImageColorResolve(picture, c.GetRed(), c.GetGreen(), c.GetBlue())
                                       : gdTrueColor(c.GetRed(), c.GetGreen(), c.GetBlue());
            gdImageSetPixel(picture, int(x), int(y), colour);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    write(picture, file);
    std::fclose(file);
    gdImageDestroy(picture);
}

// Writes the picture as a BMP through SDL at the given depth (8 uses a palette).
void WriteBmp(const std::string& path, int depth, uint32_t width)
{
    // With zero masks the surface uses SDL's default layout for the depth. At depth 8 the four
    // palette entries follow the order of the quarters.
    SDL_Surface* surface = SDL_CreateRGBSurface(0, int(width), int(kHeight), depth, 0, 0, 0, 0);
    ASSERT_NE(surface, nullptr);
    if (depth == 8)
    {
        SDL_Color colours[4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
        SDL_SetColors(surface, colours, 0, 4);
    }
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const CColour8 c = Expected(x * kWidth / width, y);
            SDL_Rect pixel = {Sint16(x), Sint16(y), 1, 1};
            SDL_FillRect(surface, &pixel, SDL_MapRGB(surface->format, c.GetRed(), c.GetGreen(), c.GetBlue()));
        }
    }
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

// Alpha must be 255 for every format, and the colour tolerance allows for lossy JPEG.
void ExpectPicture(const CImage& image, uint32_t width, int tolerance)
{
    ASSERT_EQ(image.GetWidth(), width);
    ASSERT_EQ(image.GetHeight(), kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const CColour8 want = Expected(x * kWidth / width, y);
            const CColour8 got = image.GetPixel(x, y);
            EXPECT_NEAR(got.GetRed(), want.GetRed(), tolerance) << x << "," << y;
            EXPECT_NEAR(got.GetGreen(), want.GetGreen(), tolerance) << x << "," << y;
            EXPECT_NEAR(got.GetBlue(), want.GetBlue(), tolerance) << x << "," << y;
            EXPECT_EQ(got.GetAlpha(), 255) << x << "," << y;
        }
    }
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

} // namespace

TEST(ImageFile, EachFormatLoadsWithItsPixels)
{
    CTempDir folder;
    auto png = [](gdImagePtr p, FILE* f) { gdImagePng(p, f); };
    auto gif = [](gdImagePtr p, FILE* f) { gdImageGif(p, f); };
    auto jpeg = [](gdImagePtr p, FILE* f) { gdImageJpeg(p, f, 100); };

    struct Case { std::string name; std::function<void(const std::string&)> make; uint32_t width; int tolerance; };
    // Along with each format, the table covers an upper-case extension, bare names "gif" and
    // ".gif", and palette widths of 12 and 15. Those widths are not a multiple of 4 and so leave
    // padding in each row.
    const Case cases[] = {
        {"true.png", [&](const std::string& p) { WriteWithGd(p, false, png); }, kWidth, 0},
        // 8-bit palette rows whose width is a multiple of 4 fill their pitch exactly.
        {"palette16.png", [&](const std::string& p) { WriteWithGd(p, true, png); }, kWidth, 0},
        {"palette12.png", [&](const std::string& p) { WriteWithGd(p, true, png, 12); }, 12, 0},
        {"palette15.png", [&](const std::string& p) { WriteWithGd(p, true, png, 15); }, 15, 0},
        {"picture.gif", [&](const std::string& p) { WriteWithGd(p, true, gif); }, kWidth, 0},
        {"icon.GIF", [&](const std::string& p) { WriteWithGd(p, true, gif); }, kWidth, 0},
        {"gif", [&](const std::string& p) { WriteWithGd(p, true, gif); }, kWidth, 0},
        {".gif", [&](const std::string& p) { WriteWithGd(p, true, gif); }, kWidth, 0},
        {"photo.jpg", [&](const std::string& p) { WriteWithGd(p, false, jpeg); }, kWidth, 12},
        {"true24.bmp", [&](const std::string& p) { WriteBmp(p, 24, kWidth); }, kWidth, 0},
        {"true32.bmp", [&](const std::string& p) { WriteBmp(p, 32, kWidth); }, kWidth, 0},
        {"palette.bmp", [&](const std::string& p) { WriteBmp(p, 8, kWidth); }, kWidth, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        c.make(path);
        CImage image;
        // The pen is moved before loading. For the non-GIF cases, LineTo(1, 0) must then draw from
        // (0, 0), which shows the load reset the pen.
        image.MoveTo(3, 3);
        ASSERT_TRUE(LoadImageFile(image, path));
        ExpectPicture(image, c.width, c.tolerance);
        // A picture decoded through SDL_image is assigned: the pen starts again at (0, 0).
        if (c.name.find("gif") == std::string::npos && c.name.find("GIF") == std::string::npos)
        {
            image.LineTo(1, 0, CColour8(1, 2, 3));
            EXPECT_EQ(image.GetPixel(0, 0), CColour8(1, 2, 3));
        }
    }
}

TEST(ImageFile, PngAlphaIsKept)
{
    CTempDir folder;
    const std::string path = folder / "alpha.png";
    gdImagePtr picture = gdImageCreateTrueColor(2, 1);
    // Saving alpha and turning off blending writes the alpha values as given. GD alpha 0 is opaque
    // and 127 fully transparent, which load as 255 and 0.
    gdImageSaveAlpha(picture, 1);
    gdImageAlphaBlending(picture, 0);
    gdImageSetPixel(picture, 0, 0, gdTrueColorAlpha(10, 20, 30, 0));
    gdImageSetPixel(picture, 1, 0, gdTrueColorAlpha(40, 50, 60, 127));
    FILE* file = std::fopen(path.c_str(), "wb");
    gdImagePng(picture, file);
    std::fclose(file);
    gdImageDestroy(picture);

    CImage image;
    ASSERT_TRUE(LoadImageFile(image, path));
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(10, 20, 30, 255));
    EXPECT_EQ(image.GetPixel(1, 0).GetAlpha(), 0);
}

TEST(ImageFile, LoadGdReadsJpegToo)
{
    CTempDir folder;
    const std::string path = folder / "photo.JPG";
    WriteWithGd(path, false, [](gdImagePtr p, FILE* f) { gdImageJpeg(p, f, 100); });
    CImage image;
    // LoadGd decodes a JPEG even with an upper-case extension.
    ASSERT_TRUE(image.LoadGd(path));
    ExpectPicture(image, kWidth, 12);

    CImage other = Numbered(2, 2);
    // Neither path was written, so both loads fail and the image keeps its pixels.
    EXPECT_FALSE(other.LoadGd(folder / "photo.png"));
    EXPECT_FALSE(other.LoadGd(folder / "missing.gif"));
    EXPECT_TRUE(other == Numbered(2, 2));
}

TEST(ImageFile, MissingFileFailsWithoutALogLine)
{
    CTempDir folder;
    imagetest::CCapturedLog log;
    CImage image = Numbered(2, 2);
    // A missing file fails quietly: no log lines, and the image is unchanged.
    EXPECT_FALSE(LoadImageFile(image, folder / "missing.png"));
    EXPECT_FALSE(LoadImageFile(image, folder / "missing.gif"));
    EXPECT_TRUE(image == Numbered(2, 2));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ImageFile, UndecodableFilesFailCleanlyWithTheirLogLines)
{
    CTempDir folder;
    const std::string gifPath = folder / "whole.gif";
    WriteWithGd(gifPath, true, [](gdImagePtr p, FILE* f) { gdImageGif(p, f); });
    std::ifstream whole(gifPath, std::ios::binary);
    const std::string gifBytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    ASSERT_GT(gifBytes.size(), 20u);

    struct Case { std::string name; std::string content; std::string errorStart; };
    // The cases cover files that are empty, hold plain text or a bare BMP or GIF signature, or are
    // a valid GIF cut at 13 bytes, at half, or 3 bytes short of its end.
    const Case cases[] = {
        {"text.png", "this is not a picture\n", "ImageHandler|Error: "},
        {"text.bmp", "BM but nothing else", "ImageHandler|Error: "},
        {"empty.jpg", "", "ImageHandler|Error: "},
        {"cut.gif", gifBytes.substr(0, 13), "ImageHandler|Error: "},
        {"half.gif", gifBytes.substr(0, gifBytes.size() / 2), "ImageHandler|Error: "},
        {"tail.gif", gifBytes.substr(0, gifBytes.size() - 3), "ImageHandler|Error: "},
        {"text.gif", "GIF89a but not really", "ImageHandler|Error: "},
        {"empty.gif", "", "ImageHandler|Error: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        WriteText(path, c.content);
        imagetest::CCapturedLog log;
        CImage image = Numbered(3, 2);
        EXPECT_FALSE(LoadImageFile(image, path));
        EXPECT_TRUE(image == Numbered(3, 2));
        const std::vector<std::string> lines = log.Lines();
        // Each failure logs two lines: a general load message, then an error whose last part names
        // the path after " : ".
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Utilities|Could not load image \"" + path + "\"");
        EXPECT_EQ(lines[1].rfind(c.errorStart, 0), 0u) << lines[1];
        EXPECT_EQ(lines[1].substr(lines[1].size() - path.size() - 3), " : " + path);
    }
}
