// Kept pictures of image areas and scroll bars follow every change, and images blit with their alpha.
#include <gtest/gtest.h>

#include <SDL.h>

#include "WidgetTestSupport.h"
#include "shared/resources/ImageTestSupport.h"
#include "gui/AreaImage.h"
#include "gui/Draw.h"
#include "gui/Scrollbar.h"

using namespace guitest;
using namespace widgettest;
using imagetest::Plain;

namespace {

// Fixture painting a root widget on a black background with a yellowish foreground, so any pixel
// no child covers reads as 0,0,0.
class DrawImageTest : public CRootTest
{
protected:
    void SetUp() override
    {
        CRootTest::SetUp();
        root.SetBackground(CColour8(0, 0, 0));
        root.SetForeground(CColour8(200, 180, 40));
    }

    // The pixels of a screen rectangle, row by row.
    std::vector<CColour8> Pixels(const CRect& rect) const
    {
        std::vector<CColour8> pixels;
        // Rows outer and columns inner, so two vectors compare equal only when every pixel matches
        // at the same place; a 35 by 300 rectangle gives 10500 entries.
        for (int y = rect.GetY(); y < rect.GetBottom(); ++y)
            for (int x = rect.GetX(); x < rect.GetRight(); ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }
};

}  // namespace

TEST_F(DrawImageTest, AnImageAreaShowsItsNewImageBrightnessAndSize)
{
    // Both images are one plain colour, so any pixel inside an area shows that colour whatever the
    // scaling; the area named scaled gets false and stretches 4x4 over 80x60, while the one named
    // natural gets true.
    CAreaImage* scaled = new CAreaImage(&root, Plain(4, 4, CColour8(200, 100, 50)), false);
    root.AddChild(scaled);
    scaled->SetRect(CRect(10, 10, 80, 60));
    CAreaImage* natural = new CAreaImage(&root, Plain(20, 10, CColour8(10, 200, 10)), true);
    root.AddChild(natural);
    natural->SetRect(CRect(200, 10, 20, 10));
    Paint(root);
    EXPECT_EQ(CColour8(200, 100, 50), Pixel(50, 40));
    EXPECT_EQ(CColour8(10, 200, 10), Pixel(205, 15));

    scaled->SetImage(Plain(4, 4, CColour8(0, 0, 240)));
    scaled->SetRect(CRect(10, 10, 80, 60));
    natural->SetImage(Plain(30, 12, CColour8(240, 0, 0)));
    Paint(root);
    EXPECT_EQ(CColour8(0, 0, 240), Pixel(50, 40));
    EXPECT_EQ(CColour8(240, 0, 0), Pixel(205, 15));
    // 229,21 is 200+29 and 10+11, the last pixel of a 30x12 image placed at 200,10 and outside the
    // old 20x10 rectangle, so the natural area must have grown to the new image's size.
    EXPECT_EQ(CColour8(240, 0, 0), Pixel(229, 21));

    scaled->SetBrightness(0.5f);
    Paint(root);
    // Brightness 0.5 halves each channel: blue 240 becomes 120.
    EXPECT_EQ(CColour8(0, 0, 120), Pixel(50, 40));

    scaled->SetRect(CRect(10, 10, 120, 90));
    root.Invalidate();
    Paint(root);
    // A 120x90 area from 10,10 ends at 129,99 inclusive and keeps the halved brightness; 130,100
    // lies just outside and must show the black background.
    EXPECT_EQ(CColour8(0, 0, 120), Pixel(129, 99));
    EXPECT_EQ(CColour8(0, 0, 0), Pixel(130, 100));
}

TEST_F(DrawImageTest, AScrollBarShowsItsGripWhereAFreshBarWould)
{
    CScrollbar* bar = new CScrollbar(&root);
    root.AddChild(bar);
    bar->SetRect(CRect(10, 10, 35, 300));
    // The first argument is the total, as the bare-track case shows; the third is the position
    // that GetPosition reports.
    bar->SetRange(100, 10, 0);
    Paint(root);
    const std::vector<CColour8> atTop = Pixels(CRect(10, 10, 35, 300));

    // Moved by its owner, and by a press on the track below the grip.
    bar->SetRange(100, 10, 90);
    Paint(root);
    const std::vector<CColour8> atBottom = Pixels(CRect(10, 10, 35, 300));
    EXPECT_NE(atTop, atBottom);
    bar->OnMouseDown(CPoint(17, 60), MOUSE_LEFT);
    bar->OnMouseUp(CPoint(17, 60));
    // Stops the test if the press did not move the position, since the comparison below would then
    // only repeat the case of 90.
    ASSERT_LT(bar->GetPosition(), 90u);
    bar->Invalidate();
    Paint(root);
    const std::vector<CColour8> pressed = Pixels(CRect(10, 10, 35, 300));

    // For each position, a newly made bar of the same size, set straight to it, must paint pixel
    // for pixel as the moved bar did: the picture depends only on range and position, not on how
    // the bar got there.
    for (uint32_t position : {90u, bar->GetPosition()})
    {
        CScrollbar* fresh = new CScrollbar(&root);
        root.AddChild(fresh);
        fresh->SetRect(CRect(100, 10, 35, 300));
        fresh->SetRange(100, 10, position);
        Paint(root);
        EXPECT_EQ(position == 90u ? atBottom : pressed, Pixels(CRect(100, 10, 35, 300))) << position;
        // Removed so the next fresh bar is painted alone in the same place.
        root.RemoveChild(fresh);
    }

    // Without a total there is no grip: a bare track.
    bar->SetRange(0, 10, 0);
    Paint(root);
    const std::vector<CColour8> bare = Pixels(CRect(10, 10, 35, 300));
    // The bare track must differ from both pictures that have a grip.
    EXPECT_NE(atTop, bare);
    EXPECT_NE(atBottom, bare);
}

TEST_F(DrawImageTest, OpaqueImagesReplaceAndTranslucentOnesBlend)
{
    // The whole screen starts red 200,0,0, so the blended and transparent pixels have a known
    // colour beneath them.
    SDL_FillRect(screen.surface, nullptr, SDL_MapRGB(screen.surface->format, 200, 0, 0));
    BlitImage(CPoint(10, 10), Plain(5, 5, CColour8(0, 0, 200, 255)));
    // Alpha 128 over red 200 gives about 200*127/255 = 99.6 red and 200*128/255 = 100.4 blue,
    // hence the tolerance of 2.
    BlitImage(CPoint(20, 10), Plain(5, 5, CColour8(0, 0, 200, 128)));
    CImage mixed = Plain(5, 5, CColour8(0, 200, 0, 255));
    mixed.SetPixel(4, 4, CColour8(0, 200, 0, 0));
    BlitImage(CPoint(30, 10), mixed);

    EXPECT_EQ(CColour8(0, 0, 200), Pixel(12, 12));
    const CColour8 blended = Pixel(22, 12);
    EXPECT_NEAR(100, blended.GetRed(), 2);
    EXPECT_NEAR(100, blended.GetBlue(), 2);
    // 30,10 is the mixed image's opaque top-left corner; 34,14 is its pixel 4,4, set to alpha 0.
    EXPECT_EQ(CColour8(0, 200, 0), Pixel(30, 10));
    EXPECT_EQ(CColour8(200, 0, 0), Pixel(34, 14)) << "a transparent pixel leaves the screen as it was";
}
