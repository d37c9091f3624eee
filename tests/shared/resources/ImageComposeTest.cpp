// CImage compositing, cutting, scaling, turning, mixing and its text, packed and PNG forms.
#include "shared/resources/Image.h"

#include "shared/foundation/Lzw.h"
#include "shared/foundation/TextWriter.h"
#include "support/TempDir.h"

#include "ImageTestSupport.h"
#include "support/Colours.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>

using imagetest::Numbered;
using imagetest::Picture;
using imagetest::Rows;

namespace {
// Alpha 200 sets the fill apart from the opaque source pixels and from the opaque black of a new
// image.
const CColour8 kFill(9, 9, 9, 200);
} // namespace

TEST(ImageCompose, PasteLandsClippedAtAnyOffset)
{
    const CImage source = Numbered(4, 4);
    // The offsets cover an exact overlay, partial overlaps on each side, placements entirely
    // outside ({4, 0}, {-4, 0}) and a far-off x. The test expects that x to clip rather than
    // overflow.
    const CPoint offsets[] = {{0, 0}, {-2, -2}, {3, 3}, {2, -3}, {4, 0}, {-4, 0}, {-2000000000, 5}};
    for (const CPoint& offset : offsets)
    {
        CImage image(4, 4);
        image.Fill(kFill, false);
        image.Paste(offset, source, false);
        for (int32_t y = 0; y < 4; ++y)
        {
            for (int32_t x = 0; x < 4; ++x)
            {
                // Pixel (x, y) should come from source (x - offset.x, y - offset.y) when that lies
                // inside the 4 x 4 source. Otherwise it keeps kFill. For offset (3, 3), only image
                // pixel (3, 3) takes source (0, 0).
                const int32_t i = x - offset.x, j = y - offset.y;
                const bool fromSource = i >= 0 && i < 4 && j >= 0 && j < 4;
                EXPECT_EQ(image.GetPixel(x, y), fromSource ? source.GetPixel(i, j) : kFill)
                    << "offset " << offset.x << "," << offset.y << " pixel " << x << "," << y;
            }
        }
    }
    // Unsigned offsets wrap to the left and above.
    CImage image(4, 4);
    // uint32_t(-3) in each coordinate places the source as if at (-3, -3). Source (3, 3) lands at
    // (0, 0), and the rest of the fresh image stays opaque black.
    image.Paste(uint32_t(-3), uint32_t(-3), source, false);
    EXPECT_EQ(image.GetPixel(0, 0), source.GetPixel(3, 3));
    EXPECT_EQ(image.GetPixel(1, 0), kBlack);
}

TEST(ImageCompose, PasteKeepingAlphaAndMaxAlpha)
{
    CImage image(1, 1);
    image.SetPixel(0, 0, CColour8(0, 0, 255, 0));
    CImage red(1, 1);
    red.Fill(kRed, false);
    // With alpha kept, only the colour is taken from the source, and the destination's alpha of 0
    // survives.
    image.Paste(CPoint(0, 0), red, true);
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(255, 0, 0, 0));

    struct Case { int sourceAlpha; int destinationAlpha; bool replaced; };
    // PasteMaxAlpha replaces the pixel only when the source alpha is at least the destination
    // alpha. 100 over 100 replaces it; 99 over 100 and 0 over 1 keep the destination.
    const Case cases[] = {{100, 100, true}, {99, 100, false}, {255, 0, true}, {0, 1, false}};
    for (const Case& c : cases)
    {
        CImage destination(1, 1);
        destination.SetPixel(0, 0, CColour8(1, 1, 1, c.destinationAlpha));
        CImage source(1, 1);
        source.SetPixel(0, 0, CColour8(2, 2, 2, c.sourceAlpha));
        destination.PasteMaxAlpha(CPoint(0, 0), source);
        EXPECT_EQ(destination.GetPixel(0, 0),
            c.replaced ? source.GetPixel(0, 0) : CColour8(1, 1, 1, c.destinationAlpha));
    }
}

TEST(ImageCompose, BlendUsesTheSourceAlphaOnAllFourChannels)
{
    struct Case { CColour8 destination, source, result; };
    // Alpha is mixed with the same weight as the colour channels rather than left opaque. Alpha 0
    // leaves the destination, 255 copies the source, and 128 white over opaque black gives grey
    // 128 with alpha 192.
    const Case cases[] = {
        {CColour8(10, 20, 30, 40), CColour8(200, 200, 200, 0), CColour8(10, 20, 30, 40)},
        {CColour8(10, 20, 30, 40), CColour8(200, 100, 50, 255), CColour8(200, 100, 50, 255)},
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 128), CColour8(128, 128, 128, 192)},
    };
    for (const Case& c : cases)
    {
        CImage destination(2, 2);
        destination.Fill(c.destination, false);
        CImage source(1, 1);
        source.SetPixel(0, 0, c.source);
        destination.Blend(CPoint(1, 1), source);
        EXPECT_EQ(destination.GetPixel(1, 1), c.result);
        // Only the pasted pixel changes; (0, 0), outside the 1 x 1 source placed at (1, 1), keeps
        // the fill.
        EXPECT_EQ(destination.GetPixel(0, 0), c.destination);
    }
}

TEST(ImageCompose, TileRepeatsAndCutsAtTheEdges)
{
    CImage tile(2, 2);
    tile.SetPixel(0, 0, kRed);
    CImage image(5, 3);
    // The 2 x 2 tile repeats from (0, 0), so red lands on even x and even y. The fifth column and
    // third row take only the first part of a tile.
    image.Tile(tile);
    EXPECT_EQ(Picture(image, kRed), (Rows{"#.#.#", ".....", "#.#.#"}));
}

TEST(ImageCompose, CropAndCopyRegionGiveBlackOutside)
{
    const CImage source = Numbered(3, 3);
    // The rectangle is x, y, width, height, so the crop is 3 x 2. Its row 0 maps to source row -1
    // and its column 2 to source column 3, both outside the source, so they are black.
    const CImage crop = source.Crop(CRect(1, -1, 3, 2));
    ASSERT_EQ(crop.GetWidth(), 3u);
    ASSERT_EQ(crop.GetHeight(), 2u);
    EXPECT_EQ(crop.GetPixel(0, 0), kBlack);
    EXPECT_EQ(crop.GetPixel(0, 1), source.GetPixel(1, 0));
    EXPECT_EQ(crop.GetPixel(1, 1), source.GetPixel(2, 0));
    EXPECT_EQ(crop.GetPixel(2, 1), kBlack);

    CImage out(2, 1);
    // The out image's size picks how much is copied from (2, 2). Its second pixel maps to source x
    // 3, outside, and comes back black.
    source.CopyRegion(out, CPoint(2, 2));
    EXPECT_EQ(out.GetPixel(0, 0), source.GetPixel(2, 2));
    EXPECT_EQ(out.GetPixel(1, 0), kBlack);
}

TEST(ImageCompose, CropToAspectKeepsThePicture)
{
    struct Case { float ratio; uint32_t width, height; };
    // The ratio is height over width, and the crop keeps the top-left corner. From 4 x 2, ratio 1
    // gives 2 x 2 and ratio 0.25 gives 4 x 1. Ratio 100 would need width 0.02 and is held at 1.
    // Ratio 0 gives height 1, not 0.
    const Case cases[] = {{0.5f, 4, 2}, {1.0f, 2, 2}, {0.25f, 4, 1}, {100.0f, 1, 2}, {0.0f, 4, 1}};
    const CImage source = Numbered(4, 2);
    for (const Case& c : cases)
    {
        CImage image = source;
        image.CropToAspect(c.ratio);
        ASSERT_EQ(image.GetWidth(), c.width) << c.ratio;
        ASSERT_EQ(image.GetHeight(), c.height) << c.ratio;
        EXPECT_TRUE(image == source.Crop(CRect(0, 0, c.width, c.height))) << c.ratio;
    }
}

TEST(ImageCompose, MasksAndAlphaFromMask)
{
    CImage image(2, 1);
    image.SetPixel(1, 0, CColour8(0, 0, 0, 10));
    // The pixel with alpha 10 takes the first colour (red), and the opaque pixel takes the second
    // (white).
    const CImage mask = image.ToMask(kRed, kWhite);
    EXPECT_EQ(mask.GetPixel(0, 0), kWhite);
    EXPECT_EQ(mask.GetPixel(1, 0), kRed);

    CImage target(3, 1);
    target.Fill(CColour8(1, 2, 3), false);
    CImage brightness(3, 1);
    brightness.SetPixel(0, 0, kWhite);
    brightness.SetPixel(1, 0, CColour8(255, 0, 0));
    // The mask is placed at (1, 0), so target x reads mask x - 1, and alpha becomes the mask's
    // mean brightness. White gives 255, and (255, 0, 0) gives 255 / 3 = 85. Target (0, 0) lies
    // outside the mask and keeps 255.
    target.SetAlphaFromMask(1, 0, brightness);
    EXPECT_EQ(target.GetPixel(0, 0), CColour8(1, 2, 3, 255));
    EXPECT_EQ(target.GetPixel(1, 0), CColour8(1, 2, 3, 255));
    EXPECT_EQ(target.GetPixel(2, 0), CColour8(1, 2, 3, 85));
}

TEST(ImageCompose, ScaleFromNearestAndSmooth)
{
    const CImage source = Numbered(4, 4);
    CImage same(4, 4);
    same.ScaleFrom(source, true);
    EXPECT_TRUE(same == source);

    CImage nearest(2, 2);
    // Halving picks every second source pixel, starting at column and row 0.
    nearest.ScaleFrom(source, false);
    EXPECT_EQ(nearest.GetPixel(0, 0), source.GetPixel(0, 0));
    EXPECT_EQ(nearest.GetPixel(1, 0), source.GetPixel(2, 0));
    EXPECT_EQ(nearest.GetPixel(0, 1), source.GetPixel(0, 2));
    EXPECT_EQ(nearest.GetPixel(1, 1), source.GetPixel(2, 2));

    CImage ramp(2, 1);
    ramp.SetPixel(1, 0, kWhite);
    CImage smooth(3, 1);
    // Stretching 2 pixels to 3 keeps both ends exact. The middle pixel is half of 255, truncated
    // to 127, and alpha stays 255.
    smooth.ScaleFrom(ramp, true);
    EXPECT_EQ(smooth.GetPixel(0, 0), kBlack);
    EXPECT_EQ(smooth.GetPixel(1, 0), CColour8(127, 127, 127, 255));
    EXPECT_EQ(smooth.GetPixel(2, 0), kWhite);

    // One column or one row samples the source's first column or row.
    CImage column(1, 4);
    // A width of 1 leaves no second column to interpolate toward, so column 0 of the source is
    // copied row by row.
    column.ScaleFrom(Numbered(3, 4), true);
    for (uint32_t y = 0; y < 4; ++y)
        EXPECT_EQ(column.GetPixel(0, y), source.GetPixel(0, y));
    CImage single(1, 1);
    single.ScaleFrom(Numbered(3, 5), true);
    EXPECT_EQ(single.GetPixel(0, 0), source.GetPixel(0, 0));

    // Smooth enlargement lands the corners on the source's corners.
    CImage large(7, 7);
    large.ScaleFrom(source, true);
    EXPECT_EQ(large.GetPixel(6, 6), source.GetPixel(3, 3));
    EXPECT_EQ(large.GetPixel(6, 0), source.GetPixel(3, 0));
}

TEST(ImageCompose, RotateByEachQuarterTurn)
{
    const CImage source = Numbered(3, 2);  // 3 wide, 2 high
    struct Case { int degrees; uint32_t width, height; CPoint oldTopLeftAt; CPoint oldBottomRightAt; };
    // Turns are clockwise. At 90, the old top-left moves to the top-right (1, 0) of the 2 x 3
    // result. -90 matches 270, and the table expects 45 to give the same as 270 and -90.
    const Case cases[] = {
        {0, 3, 2, {0, 0}, {2, 1}},
        {90, 2, 3, {1, 0}, {0, 2}},
        {180, 3, 2, {2, 1}, {0, 0}},
        {270, 2, 3, {0, 2}, {1, 0}},
        {-90, 2, 3, {0, 2}, {1, 0}},
        {45, 2, 3, {0, 2}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        CImage image = source;
        image.SetFlag(true);
        image.Rotate(c.degrees);
        ASSERT_EQ(image.GetWidth(), c.width) << c.degrees;
        ASSERT_EQ(image.GetHeight(), c.height) << c.degrees;
        EXPECT_EQ(image.GetPixel(c.oldTopLeftAt.x, c.oldTopLeftAt.y), source.GetPixel(0, 0)) << c.degrees;
        EXPECT_EQ(image.GetPixel(c.oldBottomRightAt.x, c.oldBottomRightAt.y), source.GetPixel(2, 1))
            << c.degrees;
        // Every turn except 0 clears the flag set just before.
        EXPECT_EQ(image.GetFlag(), c.degrees == 0) << c.degrees;
    }
    // A quarter turn clockwise: old (x, y) at new (H - 1 - y, x), for every pixel.
    CImage turned = source;
    turned.Rotate(90);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(turned.GetPixel(1 - y, x), source.GetPixel(x, y));
    // Three more quarter turns make four, which returns the source exactly, as does 90 followed by
    // -90.
    for (int n = 0; n < 3; ++n)
        turned.Rotate(90);
    EXPECT_TRUE(turned == source);
    turned.Rotate(90);
    turned.Rotate(-90);
    EXPECT_TRUE(turned == source);
}

TEST(ImageCompose, MixBlendsOrCopies)
{
    CImage a(2, 2);
    a.Fill(CColour8(0, 0, 0, 255), false);
    CImage b(3, 1);
    b.Fill(CColour8(200, 100, 0, 55), false);

    CImage image(2, 1);
    // At 0.5 each channel is halfway: red (0 + 200) / 2 = 100, green 50, alpha (255 + 55) / 2 =
    // 155. The result takes the 2-pixel width although a and b differ in size. Factor 0 gives a,
    // and 1.5 is held at 1 and gives b, including b's 3 x 1 size.
    image.Mix(a, b, 0.5f);
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(100, 50, 0, 155));
    image.Mix(a, b, 0.0f);
    EXPECT_TRUE(image == a);
    image.Mix(a, b, 1.5f);
    EXPECT_TRUE(image == b);
}

TEST(ImageCompose, TextFormRoundTrip)
{
    CImage image(2, 1);
    image.SetPixel(0, 0, CColour8(1, 2, 3, 9));
    image.SetPixel(1, 0, CColour8(255, 0, 16));
    std::string text = "kept";
    image.ToText(text);
    // ToText appends to the string. It writes width and height, then each pixel as six hex digits
    // in blue, green, red order: (1, 2, 3) becomes 030201 and (255, 0, 16) becomes 1000FF. Alpha
    // is not written, and the text ends with two spaces and END.
    EXPECT_EQ(text, "kept2 1 030201 1000FF  END");

    CImage back(5, 5);
    // substr(4) drops the "kept" prefix. Every read pixel gets alpha 255, and the 5 x 5 size is
    // replaced.
    ASSERT_TRUE(back.FromText(text.substr(4)));
    EXPECT_EQ(back.GetWidth(), 2u);
    EXPECT_EQ(back.GetPixel(0, 0), CColour8(1, 2, 3, 255));
    EXPECT_EQ(back.GetPixel(1, 0), CColour8(255, 0, 16, 255));

    CImage red(1, 1);
    red.Fill(kRed, false);
    std::string redText;
    red.ToText(redText);
    EXPECT_EQ(redText, "1 1 0000FF  END");

    const CImage numbered = Numbered(17, 9);
    std::string numberedText;
    numbered.ToText(numberedText);
    CImage again;
    ASSERT_TRUE(again.FromText(numberedText));
    EXPECT_TRUE(again == numbered);
}

TEST(ImageCompose, BrokenTextFormsFailAndLeaveTheImage)
{
    // Each text fails for its own reason: too few pixel tokens, a letter for a size, a non-hex
    // digit, a seven-digit pixel, or a double space between pixels with a single space before END.
    // A hex size is refused too. A 5120 x 5120 size followed by one pixel must fail without
    // building a picture of that size.
    const char* texts[] = {
        "",
        "2",
        "2 1",
        "2 1 030201",      // one pixel short: no repeating of the last token
        "2 1 030201 ",
        "x 1 030201 1000FF  END",
        "2 y 030201 1000FF  END",
        "2 1 030201 10G0FF  END",
        "2 1 030201 1000FF0  END",
        "2 1 030201  1000FF END",
        // The largest size with text for one pixel: refused before a picture of that size is made.
        "5120 5120 030201",
        "0x1400 5120 0",
    };
    const CImage original = Numbered(3, 3);
    for (const char* text : texts)
    {
        // Each failing text must leave the copied image equal to the original.
        CImage image = original;
        EXPECT_FALSE(image.FromText(text)) << text;
        EXPECT_TRUE(image == original) << text;
    }
    // Sizes clamp like every size, and the closing text is not needed.
    CImage zero;
    // Width 0 clamps to 1 as in the constructor, and a text without END still loads.
    EXPECT_TRUE(zero.FromText("0 1 0000FF"));
    EXPECT_EQ(zero.GetWidth(), 1u);
    EXPECT_EQ(zero.GetPixel(0, 0), kRed);
}

TEST(ImageCompose, PackedFormRoundTripAndLimits)
{
    CImage image = Numbered(5, 3);
    image.SetPixel(4, 2, CColour8(1, 2, 3, 4));
    std::vector<uint8_t> bytes = {42};
    // Pack appends after the existing 42. Its first four bytes are 1, the width 5, the height 3
    // and 16, followed by the coded pixels.
    ASSERT_TRUE(image.Pack(bytes));
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5)), (std::vector<uint8_t>{42, 1, 5, 3, 16}));

    CImage back;
    ASSERT_TRUE(back.Unpack(std::vector<uint8_t>(bytes.begin() + 1, bytes.end())));
    EXPECT_EQ(back.GetWidth(), 5u);
    EXPECT_EQ(back.GetHeight(), 3u);
    // Alpha does not survive packing; the pixel with alpha 4 comes back opaque.
    EXPECT_EQ(back.GetPixel(4, 2), CColour8(1, 2, 3, 255));
    back.SetPixel(4, 2, CColour8(1, 2, 3, 4));
    EXPECT_TRUE(back == image);

    // Sides beyond one byte cannot be packed: nothing is appended.
    for (const CImage& big : {CImage(300, 2), CImage(2, 256)})
    {
        std::vector<uint8_t> out = {7};
        EXPECT_FALSE(big.Pack(out));
        EXPECT_EQ(out, std::vector<uint8_t>{7});
    }
    std::vector<uint8_t> edge;
    // 255 is the largest side that fits one byte and still packs.
    EXPECT_TRUE(CImage(255, 255).Pack(edge));
    CImage edgeBack;
    ASSERT_TRUE(edgeBack.Unpack(edge));
    EXPECT_TRUE(edgeBack == CImage(255, 255));
}

TEST(ImageCompose, TruncatedPackedFormsFailAndLeaveTheImage)
{
    const CImage numbered = Numbered(16, 16);
    std::vector<uint8_t> whole;
    ASSERT_TRUE(numbered.Pack(whole));
    // Broken forms: empty, version only, a header without code width, code width 99, half of a
    // valid form, and a valid form missing its last two bytes.
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {1},
        {1, 2, 2},
        {1, 2, 2, 16},
        {1, 2, 2, 99, 0, 0, 0, 0, 0, 0},
        std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)),
        std::vector<uint8_t>(whole.begin(), whole.end() - 2),
    };
    const CImage original = Numbered(3, 3);
    for (const std::vector<uint8_t>& bytes : broken)
    {
        CImage image = original;
        EXPECT_FALSE(image.Unpack(bytes)) << bytes.size() << " bytes";
        EXPECT_TRUE(image == original) << bytes.size() << " bytes";
    }
}

// A few codes can stand for far more bytes than the pixels need: only the
// pixels' bytes are decoded, the rest is still checked.
TEST(ImageCompose, PackedFormsThatExpandFarBeyondTheirPixelsKeepOnlyThePixels)
{
    // 200000 repeated bytes encode to few codes, far more than a 2 x 2 picture needs.
    CLzw::TBytes run(200000, 'x');
    CLzw::TBytes codes;
    ASSERT_TRUE(CLzw().Encode(run, codes, 16));
    // Version 1, 2 x 2 pixels, 16-bit codes.
    codes.insert(codes.begin(), {1, 2, 2, 16});
    std::vector<uint8_t> bytes(codes.begin(), codes.end());
    CImage image;
    ASSERT_TRUE(image.Unpack(bytes));
    EXPECT_EQ(2u, image.GetWidth());
    EXPECT_EQ(2u, image.GetHeight());
    // Every channel comes from the repeated 'x' byte, and alpha is set to 255.
    EXPECT_EQ(CColour8('x', 'x', 'x', 255u), image.GetPixel(1, 1));
    // Two 0xFF bytes after the codes form a bad code, and Unpack still fails on it even though the
    // pixels are already complete.
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    EXPECT_FALSE(image.Unpack(bytes)) << "a bad code after the pixels";
}

TEST(ImageCompose, TextWriterLineForAnImage)
{
    CTempDir folder;
    CTextWriter writer(folder / "values.txt");
    writer.Indent();
    CImage red(1, 1);
    red.Fill(kRed, false);
    writer.AddValue("Icon", red);
    ASSERT_TRUE(writer.Write());
    std::ifstream file(folder / "values.txt");
    std::stringstream content;
    content << file.rdbuf();
    // Indent gives four spaces. The name is followed by padding, and the image's text form is
    // written in quotes.
    EXPECT_EQ(content.str(), "    Icon" + std::string(20, ' ') + "\"1 1 0000FF  END\"\n");
}

TEST(ImageCompose, SavePngWritesRgbAndReportsFailure)
{
    CTempDir folder;
    imagetest::CCapturedLog log;
    CImage image = Numbered(6, 4);
    // The alpha-0 pixel reloads with alpha 255, because the PNG is saved as RGB and loses alpha.
    image.SetPixel(5, 3, CColour8(10, 20, 30, 0));
    const std::string path = folder / "saved.png";
    ASSERT_TRUE(image.SavePng(path));
    CImage back;
    ASSERT_TRUE(LoadImageFile(back, path));
    image.SetPixel(5, 3, CColour8(10, 20, 30, 255));
    EXPECT_TRUE(back == image);

    const std::string missingFolder = folder / "missing/saved.png";
    EXPECT_FALSE(image.SavePng(missingFolder));
    EXPECT_FALSE(boost::filesystem::exists(missingFolder));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // A failed save creates no file and logs exactly one line, which starts with the path in
    // quotes.
    EXPECT_EQ(lines[0].rfind("ImageHandler|Could not open \"" + missingFolder + "\"", 0), 0u) << lines[0];
}
