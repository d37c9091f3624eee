// View buttons: size, sounds, the caption's rectangle and colours per look and state, repainting on colour changes, the drawn face.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"

using namespace guitest;
using namespace widgettest;

namespace {

const CColour8 kButtonForeground(200, 180, 40);
const CColour8 kButtonBackground(20, 30, 60);
const CColour8 kDimmed = kButtonForeground * 0.6f;

class ViewButtonTest : public CWidgetTest
{
protected:
    void SetUp() override
    {
        CWidgetTest::SetUp();
        if (IsSkipped())
            return;
        SetRootArea(&root);
    }
    CViewButton* Add(int32_t look)
    {
        CViewButton* button = new CViewButton(&root, look, 0u);
        root.AddChild(button);
        button->SetBackground(kButtonBackground);
        button->SetForeground(kButtonForeground);
        return button;
    }

    CRecordingSounds sounds;
    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

enum TState
{
    IDLE,
    PRESSED,
    TOGGLED,
    TOGGLED_PRESSED
};

void Enter(CViewButton* button, TState state)
{
    button->SetToggled(state == TOGGLED || state == TOGGLED_PRESSED);
    if (state == PRESSED || state == TOGGLED_PRESSED)
        button->Press();
}

}  // namespace

TEST_F(ViewButtonTest, ANewViewButtonIs100By40WithItsSoundsAndAMultiLineCaption)
{
    CViewButton* button = Add(1);
    EXPECT_EQ(100u, button->GetWidth());
    EXPECT_EQ(40u, button->GetHeight());
    EXPECT_EQ("CViewButton", button->GetName());
    EXPECT_EQ(1, button->GetLook());
    EXPECT_TRUE(button->GetCaptionLabel()->IsMultiline());
    button->Press();
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"positive"}), sounds.Take());
    button->SetEnabled(false);
    button->Press();
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.Take());

    CViewButton coloured(nullptr, 0u, CColour8(1, 2, 3));
    EXPECT_EQ(CColour8(1, 2, 3), coloured.GetForeground());
    EXPECT_EQ(1, coloured.GetLook());
}

TEST_F(ViewButtonTest, TheCaptionRectanglePerLookAndIcon)
{
    struct
    {
        int32_t look;
        bool icon;
        CRect caption;
    } cases[] = {
        {1, false, CRect(7, 7, 86, 26)},   // client rectangle shrunk by 3 more
        {1, true, CRect(7, 26, 86, 7)},    // its bottom 30%
        {0, false, CRect(4, 4, 92, 32)},   // the client rectangle
        {0, true, CRect(4, 25, 92, 7)},    // below 0.8 of it
    };
    for (const auto& c : cases)
    {
        CViewButton* button = Add(c.look);
        button->SetIcon(CImage(16, 16));
        button->SetIconVisible(c.icon);
        EXPECT_EQ(c.caption, button->GetCaptionLabel()->GetRect()) << c.look << " " << c.icon;
    }
    // Another look leaves the caption where it was.
    CViewButton* other = Add(5);
    const CRect before = other->GetCaptionLabel()->GetRect();
    other->SetIconVisible(true);
    other->SetRect(CRect(0, 0, 150, 60));
    EXPECT_EQ(before, other->GetCaptionLabel()->GetRect());
}

TEST_F(ViewButtonTest, CaptionColoursPerLookAndState)
{
    struct
    {
        int32_t look;
        TState state;
        CColour8 text;
        CColour8 background;
    } cases[] = {
        // The frame look: the caption's text is colour 0 unless toggled.
        {1, IDLE, kButtonForeground, kButtonBackground},
        {1, PRESSED, kButtonForeground, kButtonBackground},
        {1, TOGGLED, kButtonBackground, kDimmed},
        {1, TOGGLED_PRESSED, kButtonBackground, kButtonForeground},
        // The drawn look inverts when pressed or toggled.
        {0, IDLE, kButtonForeground, kButtonBackground},
        {0, PRESSED, kButtonBackground, kButtonForeground},
        {0, TOGGLED, kButtonBackground, kButtonForeground},
        {0, TOGGLED_PRESSED, kButtonBackground, kButtonForeground},
    };
    for (const auto& c : cases)
    {
        CViewButton* button = Add(c.look);
        Enter(button, c.state);
        // A paint must not change them either.
        root.Paint();
        CLabel* caption = button->GetCaptionLabel();
        EXPECT_EQ(c.text, caption->GetForeground()) << c.look << " state " << c.state;
        EXPECT_EQ(c.background, caption->GetBackground()) << c.look << " state " << c.state;
        if (c.look == 0)
        {
            EXPECT_EQ(c.text, caption->GetTextColour());
        }
        // The release returns to the unpressed colours.
        button->Release();
        const bool toggled = c.state == TOGGLED || c.state == TOGGLED_PRESSED;
        EXPECT_EQ(toggled ? kButtonBackground : kButtonForeground, caption->GetForeground());
    }
}

TEST_F(ViewButtonTest, ColourChangesRecolourTheCaptionButRepaintOnlyAsSaid)
{
    CViewButton* button = Add(1);
    root.Paint();
    // The same foreground again changes nothing.
    button->SetForeground(kButtonForeground);
    EXPECT_FALSE(button->IsDirty());
    // A background change recolours the caption at once, not the face.
    button->SetBackground(CColour8(0, 90, 0));
    EXPECT_EQ(CColour8(0, 90, 0), button->GetCaptionLabel()->GetBackground());
    EXPECT_FALSE(button->IsDirty());
    // A new foreground repaints the face and the caption's text.
    button->SetForeground(CColour8(255, 0, 0));
    EXPECT_TRUE(button->IsDirty());
    EXPECT_EQ(CColour8(255, 0, 0), button->GetCaptionLabel()->GetForeground());
}

TEST_F(ViewButtonTest, TheDrawnLookFramesAndInvertsItsFace)
{
    CViewButton* button = Add(0);
    button->SetRect(CRect(100, 100, 100, 40));
    button->SetLabelVisible(false);
    root.Paint();
    EXPECT_EQ(kButtonForeground, Pixel(100, 100));   // the 2-pixel frame
    EXPECT_EQ(kButtonBackground, Pixel(102, 102));   // the gap inside it
    EXPECT_EQ(kButtonBackground, Pixel(105, 105));
    button->Press();
    root.Paint();
    EXPECT_EQ(kButtonBackground, Pixel(102, 102));
    EXPECT_EQ(kButtonForeground, Pixel(105, 105));   // pressed: filled
}

TEST_F(ViewButtonTest, TheFrameLookTintsItsFramesAndCentresItsCaption)
{
    CViewButton* button = Add(1);
    button->SetRect(CRect(100, 100, 100, 40));
    button->SetText("OK");
    root.Paint();
    // Some frame pixels in the foreground (blended over the background).
    int tinted = 0;
    for (int x = 100; x < 200; ++x)
        for (int y = 100; y < 140; ++y)
        {
            const CColour8 p = Pixel(x, y);
            if (p != kButtonBackground && p.GetRed() > kButtonBackground.GetRed() && p.GetGreen() > kButtonBackground.GetGreen())
                ++tinted;
        }
    EXPECT_GT(tinted, 50);
    // The caption's text is centred on the button.
    const CRect ink = InkBox(CRect(110, 110, 80, 20), kButtonBackground);
    ASSERT_GT(ink.GetWidth(), 5u);
    EXPECT_NEAR(150, ink.GetX() + static_cast<int32_t>(ink.GetWidth() / 2), 3);
}

TEST_F(ViewButtonTest, ATintedIconTakesTheDimmedForeground)
{
    CViewButton* button = Add(1);
    CImage icon(8, 8);
    icon.Fill(CColour8(255, 255, 255, 128), false);
    button->SetIconTint(true);
    button->SetIcon(icon);
    EXPECT_EQ(CColour8(kDimmed.GetRed(), kDimmed.GetGreen(), kDimmed.GetBlue(), 128), button->GetIcon().GetPixel(3, 3));
}
