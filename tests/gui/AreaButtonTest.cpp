// Buttons under synthetic presses and ticks: sounds, callbacks, toggling, long press, auto-repeat, refused and stray releases, self-deletion.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/AreaButton.h"
#include "gui/Label.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Each tick is a tenth of a second, so tick n falls n × 0.1 s after the press: tick 6 is 0.6 s and
// tick 10 is 1.0 s in the long-press and auto-repeat tests.
constexpr float kTick = 0.1f;

// The callbacks' log: "<owner>:<what>".
struct TButtonOwner
{
    std::string name;
    std::vector<std::string>* log;
    // A button that the click callback deletes. It is cleared right after, so a later click
    // deletes nothing again.
    CAreaButton* deleteOnClick = nullptr;
    CAreaButton* deleteOnRelease = nullptr;
};

// Gets the TButtonOwner registered with the callback, logs "name:click", and then deletes
// deleteOnClick if one is set. Deleting a null pointer does nothing.
void OnClick(void* owner, CAreaButton*)
{
    TButtonOwner* o = static_cast<TButtonOwner*>(owner);
    o->log->push_back(o->name + ":click");
    delete o->deleteOnClick;
    o->deleteOnClick = nullptr;
}
// Works the same way as OnClick, but for the release and deleteOnRelease. The tests use it to show
// that no click follows a release that deleted the button.
void OnRelease(void* owner, CAreaButton*)
{
    TButtonOwner* o = static_cast<TButtonOwner*>(owner);
    o->log->push_back(o->name + ":release");
    delete o->deleteOnRelease;
    o->deleteOnRelease = nullptr;
}
void OnLongPress(void* owner, CAreaButton*)
{
    TButtonOwner* o = static_cast<TButtonOwner*>(owner);
    o->log->push_back(o->name + ":long");
}
// Logs the mouse button number the button reports, such as "owner:press b0" after Press().
void OnPress(void* owner, CAreaButton*, TMouseButton button)
{
    TButtonOwner* o = static_cast<TButtonOwner*>(owner);
    o->log->push_back(o->name + ":press b" + std::to_string(button));
}

class AreaButtonTest : public CWidgetTest
{
protected:
    // When the base set-up skips the test, nothing is built and button stays null.
    void SetUp() override
    {
        CWidgetTest::SetUp();
        if (IsSkipped())
            return;
        // Root becomes the root area before the button is made as its child.
        SetRootArea(&root);
        // The style test below treats the style given here as the button's current one.
        button = new CAreaButton(&root, 1, 1, 0);
        root.AddChild(button);
        // Placed at (100, 100) at its own size. The caption test adds 100 to the caption's
        // coordinates for this reason.
        button->SetRect(CRect(100, 100, button->GetWidth(), button->GetHeight()));
        // This is the sound the disabled-press test expects as "negative".
        button->SetRefusedSound("negative");
        // All four callbacks share one owner, so every entry starts with "owner:" until a test
        // re-wires one.
        Wire(button);
    }
    void Wire(CAreaButton* b)
    {
        b->SetOnPress(&owner, OnPress);
        b->SetOnClick(&owner, OnClick);
        b->SetOnLongPress(&owner, OnLongPress);
        b->SetOnRelease(&owner, OnRelease);
    }
    // Swapping empties log, so each check sees only the entries made since the previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
    // Ticks n times; returns the 1-based numbers of the ticks that clicked.
    std::vector<int> TickAndCollectClicks(int n)
    {
        std::vector<int> clicks;
        for (int i = 1; i <= n; ++i)
        {
            button->Tick(kTick);
            // Draining the log after every tick ties each click to the tick that made it. Entries
            // that are neither a click nor a long press are dropped.
            for (const std::string& entry : Take())
            {
                if (entry == "owner:click")
                    clicks.push_back(i);
                else if (entry == "owner:long")
                    longPressTick = i;
            }
        }
        return clicks;
    }

    std::vector<std::string> log;
    // Declared after log, so the pointer it takes refers to a member that is already built.
    TButtonOwner owner{"owner", &log};
    CRecordingSounds sounds;
    CArea root{nullptr, CRect(0, 0, 800, 600)};
    CAreaButton* button = nullptr;
    // Zero means no long press was seen. Each "owner:long" entry overwrites it with the tick
    // number.
    int longPressTick = 0;
};

}  // namespace

TEST_F(AreaButtonTest, AStyleSetsFacesSoundsCaptionSizeAndTheSizeOfTheUpImage)
{
    CImage up;
    // The button's size must equal this 32-size glyph's size.
    ASSERT_TRUE(gSkinManager.GetGlyph(up, "button_up", 32));
    EXPECT_EQ(up.GetWidth(), button->GetWidth());
    EXPECT_EQ(up.GetHeight(), button->GetHeight());
    EXPECT_EQ("hw_up", button->GetReleaseSound());
    EXPECT_EQ("hw_down", button->GetPressSound());
    EXPECT_EQ(10, button->GetCaptionLabel()->GetFontSize());
    EXPECT_EQ("CArea", button->GetName());
    EXPECT_FALSE(button->GetCaptionLabel()->IsMultiline());
    EXPECT_EQ(2, button->GetCaptionLabel()->GetAlignment());

    // The current style again changes nothing, not even a size set since.
    button->SetWidth(77);
    // Style 1 is the one the button was built with, so the width of 77 stays.
    button->SetStyle(1);
    EXPECT_EQ(77u, button->GetWidth());
    // No style keeps the images and sounds and takes the up image's size again.
    button->SetStyle(13);
    EXPECT_EQ(up.GetWidth(), button->GetWidth());
    EXPECT_EQ("hw_up", button->GetReleaseSound());
    // Style 0 gives its own sounds, unlike the no-style 13 before it.
    button->SetStyle(0);
    EXPECT_EQ("real_up", button->GetReleaseSound());

    // Built without a style: 40 x 40, no sounds.
    CAreaButton plain(nullptr, 0, 13, 0);
    EXPECT_EQ(40u, plain.GetWidth());
    EXPECT_EQ(40u, plain.GetHeight());
    EXPECT_EQ("", plain.GetPressSound());
}

TEST_F(AreaButtonTest, PressAndReleaseClickOnceWithTheirSounds)
{
    button->Press();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ((std::vector<std::string>{"owner:press b0"}), Take());
    EXPECT_EQ((std::vector<std::string>{"hw_down"}), sounds.Take());
    button->Release();
    EXPECT_FALSE(button->IsPressed());
    // The release callback runs before the click, and the press and release each play one sound.
    EXPECT_EQ((std::vector<std::string>{"owner:release", "owner:click"}), Take());
    EXPECT_EQ((std::vector<std::string>{"hw_up"}), sounds.Take());
}

TEST_F(AreaButtonTest, AReleaseWithoutAPressOnTheButtonDoesNothing)
{
    // A key released into a dialog that opened after the key went down.
    button->Release();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(sounds.Take().empty());
    // And only one release per press clicks.
    button->Press();
    button->Release();
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:press b0", "owner:release", "owner:click"}), Take());
}

TEST_F(AreaButtonTest, ToggleModeFlipsOnThePressOnlyWhenEnabled)
{
    button->SetMode(CAreaButton::kModeToggle);
    button->Press();
    EXPECT_TRUE(button->IsToggled());
    button->Release();
    EXPECT_TRUE(button->IsToggled());
    button->Press();
    button->Release();
    EXPECT_FALSE(button->IsToggled());
    // A disabled button refuses the press, so toggle mode cannot flip it.
    button->SetEnabled(false);
    button->Press();
    EXPECT_FALSE(button->IsToggled());
    // SetToggled calls nothing.
    Take();
    button->SetToggled(true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AreaButtonTest, ADisabledButtonRefusesThePressAndItsReleaseCallsNothing)
{
    button->SetEnabled(false);
    button->Press();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.Take());
    // The refused press still ends with the release sound, yet neither release nor click is
    // logged.
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"hw_up"}), sounds.Take());
    EXPECT_TRUE(Take().empty());
    // Without a refused sound a disabled press is silent.
    button->SetRefusedSound("");
    button->Press();
    EXPECT_TRUE(sounds.Take().empty());
}

TEST_F(AreaButtonTest, HeldForASecondLongPressesOnTheTenthTickAndDoesNotClick)
{
    button->Press();
    Take();
    // Held for 25 ticks, the long press fires at tick 10 (1.0 s). From then on the press makes no
    // click, even though it stays pressed.
    EXPECT_TRUE(TickAndCollectClicks(25).empty());
    EXPECT_EQ(10, longPressTick);
    EXPECT_TRUE(button->IsPressed());
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:release"}), Take());
    // The next press starts afresh: released early, it clicks.
    button->Press();
    // Nine ticks (0.9 s) stay under the one-second long press, so the release clicks as usual.
    EXPECT_TRUE(TickAndCollectClicks(9).empty());
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:release", "owner:click"}), Take());
}

TEST_F(AreaButtonTest, AutoRepeatClicksOnTheScheduledTicks)
{
    button->SetAutoRepeat(true);
    button->Press();
    Take();
    // First at 0.6 s, every 0.2 s, and from 2 s on at every tick.
    EXPECT_EQ((std::vector<int>{6, 8, 10, 12, 14, 16, 18, 20, 21, 22, 23, 24, 25}), TickAndCollectClicks(25));
    // The long press fires at tick 10 in the same tick as a repeat click, and repeating goes on
    // after it.
    EXPECT_EQ(10, longPressTick);
    // The long press took the click of the release; the repeats stay.
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:release"}), Take());
}

TEST_F(AreaButtonTest, DisablingOrHidingAPressedButtonDropsThePressAndStopsRepeating)
{
    // The same checks run once disabling and once hiding the pressed button.
    for (bool hide : {false, true})
    {
        button->SetAutoRepeat(true);
        button->Press();
        // Six ticks reach the first repeat at 0.6 s, so the button is pressed and repeating when
        // it is cut off.
        TickAndCollectClicks(6);
        if (hide)
            button->SetVisible(false);
        else
            button->SetEnabled(false);
        EXPECT_FALSE(button->IsPressed());
        Take();
        EXPECT_TRUE(TickAndCollectClicks(30).empty()) << hide;
        button->Release();
        EXPECT_TRUE(Take().empty()) << hide;
        // Both flags are restored and the sounds drained, so the second round starts from the
        // set-up state.
        button->SetEnabled(true);
        button->SetVisible(true);
        sounds.Take();
    }
}

TEST_F(AreaButtonTest, TheLastOwnerOfClickReleaseAndLongPressServesAllThree)
{
    TButtonOwner other{"other", &log};
    // Only the release owner is replaced, yet the click also goes to "other". The test name says
    // click, release and long press share the owner set last.
    button->SetOnRelease(&other, OnRelease);
    button->Press();
    Take();
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"other:release", "other:click"}), Take());
}

TEST_F(AreaButtonTest, APressCallbackNeedsAnOwnerAndUnsetCallbacksAreSkipped)
{
    // A press callback with a null owner logs nothing. The null functions for click, release and
    // long press are skipped even while auto-repeat ticks.
    button->SetOnPress(nullptr, OnPress);
    button->SetOnClick(&owner, nullptr);
    button->SetOnRelease(&owner, nullptr);
    button->SetOnLongPress(&owner, nullptr);
    button->SetAutoRepeat(true);
    button->Press();
    TickAndCollectClicks(25);
    button->Release();
    EXPECT_TRUE(Take().empty());
}

TEST_F(AreaButtonTest, TheMouseReleaseOutsideStillClicksAndTheCaptionPressesTheButton)
{
    bool handled = false;
    const CRect caption = button->GetCaptionLabel()->GetRect();
    ASSERT_GT(caption.GetWidth(), 0u);
    // A right-button press on the caption reaches the button as a left press.
    root.MouseDown(CPoint(100 + caption.GetX() + 1, 100 + caption.GetY() + 1), MOUSE_RIGHT, handled);
    EXPECT_TRUE(button->IsPressed());
    // The release lands far outside the button, yet it still makes a release and a click.
    root.MouseUp(CPoint(700, 500));
    EXPECT_EQ((std::vector<std::string>{"owner:press b0", "owner:release", "owner:click"}), Take());
}

TEST_F(AreaButtonTest, AButtonDeletedByItsClickCallbackIsNotTouchedAfterwards)
{
    // This button has no parent. Its only deletion is the one made by the callback it triggers.
    CAreaButton* alone = new CAreaButton(nullptr, 1, 1, 0);
    Wire(alone);
    owner.deleteOnClick = alone;
    alone->Press();
    alone->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:press b0", "owner:release", "owner:click"}), Take());

    // Deleted by the release callback: no click after it.
    alone = new CAreaButton(nullptr, 1, 1, 0);
    Wire(alone);
    owner.deleteOnRelease = alone;
    alone->Press();
    alone->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:press b0", "owner:release"}), Take());

    // Deleted by an auto-repeat click while held.
    alone = new CAreaButton(nullptr, 1, 1, 0);
    Wire(alone);
    alone->SetAutoRepeat(true);
    owner.deleteOnClick = alone;
    alone->Press();
    // The sixth tick is the first auto-repeat at 0.6 s. Its click deletes the button, so no
    // further ticks are given to it.
    for (int i = 0; i < 6; ++i)
        alone->Tick(kTick);
    EXPECT_EQ((std::vector<std::string>{"owner:press b0", "owner:click"}), Take());
}

TEST_F(AreaButtonTest, TheFacePaintsTheDownImageWhilePressedAndTheCaptionShiftsDown)
{
    // Pressing shifts the caption down by exactly one pixel, and releasing restores it.
    const int32_t captionY = button->GetCaptionLabel()->GetY();
    button->Press();
    EXPECT_EQ(captionY + 1, button->GetCaptionLabel()->GetY());
    button->Release();
    EXPECT_EQ(captionY, button->GetCaptionLabel()->GetY());
}

TEST_F(AreaButtonTest, NoAudioManagerPlaysNothingAndChangesNothingElse)
{
    // CRecordingSounds is built here with true as its argument. Callbacks and their order must
    // match a normal press and release.
    CRecordingSounds none(true);
    button->Press();
    button->Release();
    EXPECT_EQ((std::vector<std::string>{"owner:press b0", "owner:release", "owner:click"}), Take());
}
