// Image areas: natural and fixed size, resizing by a new image, scaled drawing with brightness, callbacks only while enabled.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "shared/resources/ImageTestSupport.h"
#include "gui/AreaImage.h"

using namespace guitest;
using namespace widgettest;
using imagetest::Plain;

namespace {

// The owner handed to every callback: log records which callbacks ran and in what order, and
// deleteOnPress, when set, is an area the press callback deletes so a test can destroy the area
// from inside its own press.
struct TCalls
{
    std::vector<std::string> log;
    CAreaImage* deleteOnPress = nullptr;
};
// Clears deleteOnPress after deleting it, so a later press deletes nothing a second time; with no
// area set the delete is of a null pointer and does nothing.
void OnImagePress(void* owner, CAreaImage*)
{
    TCalls* calls = static_cast<TCalls*>(owner);
    calls->log.push_back("press");
    delete calls->deleteOnPress;
    calls->deleteOnPress = nullptr;
}
void OnImageClick(void* owner, CAreaImage*) { static_cast<TCalls*>(owner)->log.push_back("click"); }
void OnImageRelease(void* owner, CAreaImage*) { static_cast<TCalls*>(owner)->log.push_back("release"); }

class AreaImageTest : public CWidgetTest
{
};

}  // namespace

TEST_F(AreaImageTest, SizesFromTheImageOrFixedUntilANewImage)
{
    CAreaImage natural(nullptr, Plain(64, 24, CColour8(1, 1, 1)), true);
    EXPECT_EQ(64u, natural.GetWidth());
    EXPECT_EQ(24u, natural.GetHeight());
    // With false the image does not set the size and the area keeps the 40 by 40 default, but
    // SetImage below still resizes it to the new image's 30 by 20.
    CAreaImage fixed(nullptr, Plain(64, 24, CColour8(1, 1, 1)), false);
    EXPECT_EQ(40u, fixed.GetWidth());
    EXPECT_EQ(40u, fixed.GetHeight());
    fixed.SetImage(Plain(30, 20, CColour8(2, 2, 2)));
    EXPECT_EQ(30u, fixed.GetWidth());
    EXPECT_EQ(20u, fixed.GetHeight());

    CAreaImage glyph(nullptr, "device", "kalvind", true);
    EXPECT_EQ(32u, glyph.GetWidth());
}

TEST_F(AreaImageTest, CallbacksRunOnlyWhileEnabled)
{
    CAreaImage area(nullptr, CImage(), false);
    TCalls calls;
    area.SetOnPress(&calls, OnImagePress);
    area.SetOnClick(&calls, OnImageClick);
    area.SetOnRelease(&calls, OnImageRelease);
    area.OnMouseDown(CPoint(1, 1), MOUSE_LEFT);
    area.OnMouseUp(CPoint(1, 1));
    EXPECT_EQ((std::vector<std::string>{"press", "click", "release"}), calls.log);
    calls.log.clear();
    area.SetEnabled(false);
    area.OnMouseDown(CPoint(1, 1), MOUSE_LEFT);
    area.OnMouseUp(CPoint(1, 1));
    EXPECT_TRUE(calls.log.empty());
    // Unset callbacks are skipped.
    area.SetEnabled(true);
    // Only OnMouseDown runs after this, yet "click" is logged, so the click callback comes with
    // the press rather than the release; only the nulled press callback is skipped.
    area.SetOnPress(&calls, nullptr);
    area.OnMouseDown(CPoint(1, 1), MOUSE_LEFT);
    EXPECT_EQ((std::vector<std::string>{"click"}), calls.log);
}

TEST_F(AreaImageTest, AnAreaDeletedByItsPressCallbackGetsNoClick)
{
    CAreaImage* area = new CAreaImage(nullptr, CImage(), false);
    TCalls calls;
    // The press callback deletes the area itself; the log must stop at "press", so OnMouseDown
    // must not touch the area or run the click callback after the press callback returns.
    calls.deleteOnPress = area;
    area->SetOnPress(&calls, OnImagePress);
    area->SetOnClick(&calls, OnImageClick);
    area->OnMouseDown(CPoint(1, 1), MOUSE_LEFT);
    EXPECT_EQ((std::vector<std::string>{"press"}), calls.log);
}

TEST_F(AreaImageTest, ScaledDrawingFillsTheAreaWithTheBrightness)
{
    CArea root(nullptr, CRect(0, 0, 800, 600));
    root.SetBackground(CColour8(0, 0, 0));
    SetRootArea(&root);
    CAreaImage* area = new CAreaImage(&root, Plain(4, 4, CColour8(200, 100, 50)), false);
    root.AddChild(area);
    area->SetRect(CRect(10, 10, 80, 60));
    area->SetBrightness(0.5f);
    root.Paint();
    // The 4 by 4 image is stretched over the 80 by 60 area at (10, 10), and brightness 0.5 halves
    // each channel: 200, 100, 50 becomes 100, 50, 25. (89, 69) is the last pixel inside, 10 + 80 -
    // 1 and 10 + 60 - 1, and (90, 70) is just outside and shows the black root.
    EXPECT_EQ(CColour8(100, 50, 25), Pixel(50, 40));
    EXPECT_EQ(CColour8(100, 50, 25), Pixel(89, 69));
    EXPECT_EQ(CColour8(0, 0, 0), Pixel(90, 70));
}
