// A glyph: loading image files and choosing the image nearest a size.
#include "shared/resources/Glyph.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "shared/resources/GlyphFixtures.h"

using glyphtest::Plain;
using glyphtest::WritePng;

namespace
{
// A glyph holding one image per width, each of its own colour (red = width).
CGlyph GlyphOfWidths(const CTempDir& folder, const std::vector<uint32_t>& widths)
{
    CGlyph glyph;
    for (size_t n = 0; n < widths.size(); ++n)
    {
        const std::string path = folder / ("image" + std::to_string(n) + ".png");
        WritePng(path, Plain(widths[n], 3 + uint32_t(n), CColour8(widths[n], 0u, 0u, 255u)));
        // EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros only work in
        // functions that return void. A failed load is still reported, and the glyph is returned
        // without that image.
        EXPECT_TRUE(glyph.Load(path));
    }
    return glyph;
}
}  // namespace

TEST(Glyph, NearestWidthWinsAndTheFirstOfEqualDistanceStays)
{
    CTempDir folder;
    struct TCase
    {
        std::vector<uint32_t> widths;
        int size;
        uint32_t expected;
    };
    // The glyph returns the image whose width is nearest the size. For {16, 32, 48} at 30 the
    // distances are 14, 2 and 18, so 32 wins. With {32, 48} at 40 both are 8 away and the first
    // loaded wins, while the reversed order gives 48. A size of 100 or 0 takes the widest or
    // narrowest image, and a lone image is returned at any size.
    const TCase cases[] = {
        {{16, 32, 48}, 30, 32},
        {{32, 48}, 40, 32},   // both 8 away: the first stays
        {{48, 32}, 40, 48},
        {{16, 32, 48}, 100, 48},
        {{16, 32, 48}, 0, 16},
        {{20}, 32, 20},
    };
    for (const TCase& c : cases)
    {
        // Every case writes image0.png, image1.png and so on into the same folder, overwriting the
        // files of the case before. Each glyph is built fresh, so earlier cases leave nothing in
        // it.
        const CGlyph glyph = GlyphOfWidths(folder, c.widths);
        // The out image starts 1 x 1, so the width check shows it was replaced by the chosen
        // image.
        CImage out(1, 1);
        glyph.GetNearestImage(out, c.size);
        EXPECT_EQ(c.expected, out.GetWidth()) << "size " << c.size;
        EXPECT_EQ(c.expected, out.GetPixel(0, 0).GetRed()) << "size " << c.size;
    }
}

TEST(Glyph, WithoutImagesTheOutImageStays)
{
    const CGlyph glyph;
    CImage out = Plain(3, 2, CColour8(1u, 2u, 3u, 4u));
    const CImage before = out;
    // With no images loaded, the out image keeps its size and every pixel.
    glyph.GetNearestImage(out, 32);
    EXPECT_EQ(before, out);
    EXPECT_EQ(0u, glyph.GetImageCount());
}

TEST(Glyph, AFileThatDoesNotDecodeAddsNoImage)
{
    CTempDir folder;
    glyphtest::WriteText(folder / "broken.png", "not a picture");
    CGlyph glyph;
    EXPECT_FALSE(glyph.Load(folder / "broken.png"));
    // A file that does not decode and a path that does not exist both return false and add
    // nothing.
    EXPECT_FALSE(glyph.Load(folder / "missing.png"));
    EXPECT_EQ(0u, glyph.GetImageCount());
}

TEST(Glyph, CopiesCarryImagesAndName)
{
    CTempDir folder;
    CGlyph glyph = GlyphOfWidths(folder, {12});
    glyph.SetName("arrow");
    const CGlyph copy = glyph;
    EXPECT_EQ("arrow", copy.GetName());
    ASSERT_EQ(1u, copy.GetImageCount());
    CImage out;
    // The copy holds the single 12-wide image, so it is returned even for size 32.
    copy.GetNearestImage(out, 32);
    EXPECT_EQ(12u, out.GetWidth());
}
