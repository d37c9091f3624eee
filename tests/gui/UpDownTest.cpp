// Spin controls: steps of 1, 10 and 100 at the bounds, callbacks and owners, button enabling, auto-repeat, StepBy, layout.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/GroupCounter.h"
#include "gui/UpDown.h"
#include "gui/ViewButton.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Forwards any constructor arguments after the root as parent, then puts the control at (100,
// 100), which is why the layout test expects rectangles starting there.
class UpDownTest : public CRootTest
{
protected:
    template <typename TControl, typename... TArgs>
    TControl* Add(TArgs... args)
    {
        TControl* control = new TControl(&root, args...);
        root.AddChild(control);
        control->SetX(100);
        control->SetY(100);
        return control;
    }
    // A mouse click in the middle of the button, through the root.
    void Click(CArea* button) { ClickAt(root, CentreOf(*button)); }

    CRecordingSounds sounds;
};

// Target of the Changed and Stepped callbacks; CCallLog sets it and clears it.
std::vector<std::string>* gUpDownCalls = nullptr;

std::string OwnerName(void* owner)
{
    return owner == nullptr ? std::string("null") : *static_cast<std::string*>(owner);
}
// Logs the value the control holds when the change callback runs, with the owner's name.
void Changed(void* owner, CUpDownSingle* control)
{
    gUpDownCalls->push_back("change " + std::to_string(control->GetValue()) + " " + OwnerName(owner));
}
void Stepped(void* owner, CUpDownSingle* control, int32_t direction)
{
    gUpDownCalls->push_back(
        "step " + std::to_string(direction) + " " + std::to_string(control->GetValue()) + " " + OwnerName(owner));
}

// For the lifetime of one test, points the global at this log's vector and clears the global again
// on destruction, so a callback never writes into a vector from an earlier test.
class CCallLog
{
public:
    CCallLog() { gUpDownCalls = &calls; }
    ~CCallLog() { gUpDownCalls = nullptr; }
    // Swaps the entries out and leaves the log empty, so each check sees only the calls since the
    // previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<std::string> calls;
};

}  // namespace

// The triple runs from 1 to 512, starts at 1 and shows three digits, "001". A step that leaves the
// range is moved back by the range size of 512: 1 - 100 = -99 becomes 413, 450 + 100 = 550 becomes
// 38, 510 + 10 = 520 becomes 8 and 5 - 10 = -5 becomes 507. A start outside the range works the
// same way: 600 + 1 = 601 gives 89 and 0 - 1 = -1 gives 511.
TEST_F(UpDownTest, TheTripleStepsBy1And10And100WrappingAtItsBounds)
{
    CCallLog log;
    std::string owner = "dialog";
    CUpDownTriple* triple = Add<CUpDownTriple>();
    triple->SetOnChange(&owner, &Changed);
    triple->SetOnStep(&owner, &Stepped);
    EXPECT_EQ(1, triple->GetValue());
    EXPECT_EQ(1, triple->GetMin());
    EXPECT_EQ(512, triple->GetMax());
    EXPECT_EQ(3, triple->GetCounter()->GetDigits());
    EXPECT_EQ("001", triple->GetCounter()->GetValueText());

    struct Case
    {
        int32_t start;
        CViewButton* button;
        int32_t expected;
    };
    const Case cases[] = {
        {512, triple->GetPlusOneButton(), 1},
        {1, triple->GetMinusOneButton(), 512},
        {1, triple->GetMinusHundredButton(), 413},
        {450, triple->GetPlusHundredButton(), 38},
        {510, triple->GetPlusTenButton(), 8},
        {5, triple->GetMinusTenButton(), 507},
        {256, triple->GetPlusTenButton(), 266},
        {600, triple->GetPlusOneButton(), 89},
        {0, triple->GetMinusOneButton(), 511},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.expected));
        triple->SetValue(c.start);
        // Setting a value directly calls no callback, so the log stays empty until the click.
        EXPECT_TRUE(log.calls.empty());
        Click(c.button);
        EXPECT_EQ(c.expected, triple->GetValue());
        // One change per click, never a step callback.
        EXPECT_EQ((std::vector<std::string>{"change " + std::to_string(c.expected) + " dialog"}), log.Take());
    }
    // A value set directly is shown as it is.
    triple->SetValue(600);
    EXPECT_EQ("600", triple->GetCounter()->GetValueText());
}

// The change callback is set with "first" and the step callback with "second", yet both report
// "second": the owner set last serves both. From 512, up wraps to 1 with direction 0, down wraps
// back to 512 with direction 1, and OnButton(nullptr) makes only a change.
TEST_F(UpDownTest, TheSingleCallsStepThenChangeAndBothShareTheLastOwner)
{
    CCallLog log;
    std::string first = "first";
    std::string second = "second";
    CUpDownSingle* single = Add<CUpDownSingle>(0);
    single->SetOnChange(&first, &Changed);
    single->SetOnStep(&second, &Stepped);
    single->SetValue(512);
    single->StepUp();
    single->StepDown();
    single->OnButton(nullptr);
    EXPECT_EQ((std::vector<std::string>{"step 0 1 second", "change 1 second", "step 1 512 second", "change 512 second",
                  "change 512 second"}),
        log.Take());

    // Neither the dual nor the triple calls the step callback.
    CUpDownDual* dual = Add<CUpDownDual>();
    dual->SetOnStep(&first, &Stepped);
    dual->SetOnChange(&second, &Changed);
    dual->StepUp();
    // The dual starts at 1 and goes to 2 with a change call only, although it has a step callback.
    EXPECT_EQ((std::vector<std::string>{"change 2 second"}), log.Take());
}

// The step callback removes the single during a mouse click on its plus button, and the change
// callback must then never run; an owner count of 0 proves it.
TEST_F(UpDownTest, AStepCallbackMayDeleteTheControl)
{
    CUpDownSingle* single = Add<CUpDownSingle>(0);
    struct Owner
    {
        CArea* root;
        int changes = 0;
    } owner{&root};
    single->SetOnStep(&owner, [](void* o, CUpDownSingle* control, int32_t) {
        static_cast<Owner*>(o)->root->RemoveChild(control);
    });
    single->SetOnChange(&owner, [](void* o, CUpDownSingle*) { ++static_cast<Owner*>(o)->changes; });
    const CPoint at = single->GetPlusOneButton()->GetScreenPosition() + CPoint(5, 5);
    bool handled = false;
    root.MouseDown(at, MOUSE_LEFT, handled);
    root.MouseUp(at);
    EXPECT_EQ(0u, root.GetChildCount());
    EXPECT_EQ(0, owner.changes);
}

// Disabling the minus button by hand survives a value of 512 and a new maximum of 600. Once
// SetUpEnabled is called, both buttons follow the flags, so the minus button comes back on and
// each later flag switches its own button.
TEST_F(UpDownTest, TheSingleButtonsFollowTheirFlagsOnlyOnceOneIsSet)
{
    CUpDownSingle* single = Add<CUpDownSingle>(0);
    // Left alone until a flag is set: the value's range does not matter.
    single->SetValue(512);
    single->GetMinusOneButton()->SetEnabled(false);
    single->SetMax(600);
    EXPECT_FALSE(single->GetMinusOneButton()->IsEnabled());

    single->SetUpEnabled(false);
    EXPECT_FALSE(single->GetPlusOneButton()->IsEnabled());
    EXPECT_TRUE(single->GetMinusOneButton()->IsEnabled());
    single->SetDownEnabled(false);
    EXPECT_FALSE(single->GetMinusOneButton()->IsEnabled());
    single->SetUpEnabled(true);
    EXPECT_TRUE(single->GetPlusOneButton()->IsEnabled());
}

// The dual disables any button whose step would leave its range, whose bottom these cases put at
// 1: at 1 both minus buttons are off, at 10 only minus ten is, while at 11 all four are on. At 95,
// plus ten would reach 105 and is off; at 89 it reaches exactly 99 and stays on.
TEST_F(UpDownTest, TheDualDisablesTheButtonsThatWouldLeaveTheRange)
{
    CUpDownDual* dual = Add<CUpDownDual>();
    EXPECT_EQ(99, dual->GetMax());
    struct Case
    {
        int32_t value;
        int32_t maximum;
        bool plusTen, plusOne, minusOne, minusTen;
    };
    const Case cases[] = {
        {1, 99, true, true, false, false},
        {95, 99, false, true, true, true},
        {89, 99, true, true, true, true},
        {99, 99, false, false, true, true},
        {11, 99, true, true, true, true},
        {10, 99, true, true, true, false},
        {3, 5, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.maximum));
        // Each case first restores the maximum of 99, sets its value and only then applies its own
        // maximum, so the buttons must also follow a change of the maximum alone, as in 3 of 5.
        dual->SetMax(99);
        dual->SetValue(c.value);
        dual->SetMax(c.maximum);
        EXPECT_EQ(c.plusTen, dual->GetPlusTenButton()->IsEnabled());
        EXPECT_EQ(c.plusOne, dual->GetPlusOneButton()->IsEnabled());
        EXPECT_EQ(c.minusOne, dual->GetMinusOneButton()->IsEnabled());
        EXPECT_EQ(c.minusTen, dual->GetMinusTenButton()->IsEnabled());
    }

    // Clicking up to the top never wraps: the last click disables the button.
    dual->SetMax(99);
    // From 97, two clicks reach 99 with the positive sound; the third is refused with the negative
    // sound and the value does not wrap to 1.
    dual->SetValue(97);
    Click(dual->GetPlusOneButton());
    Click(dual->GetPlusOneButton());
    Click(dual->GetPlusOneButton());
    EXPECT_EQ(99, dual->GetValue());
    EXPECT_EQ((std::vector<std::string>{"positive", "positive", "negative"}), sounds.Take());

    // The title goes to the counter.
    dual->SetTitle("Universe", true);
    // The counter holds the title in upper case.
    EXPECT_EQ("UNIVERSE", dual->GetCounter()->GetTitle());
}

// Enabled, StepUp moves 10 to 11 with the positive sound and a change whose null owner logs as
// "null". Once disabled, StepUp, StepDown and a click each play the negative sound, keep the value
// at 11 and call no change, so the log holds only the first change.
TEST_F(UpDownTest, ADisabledButtonOrControlRefusesWithTheNegativeSound)
{
    CCallLog log;
    CUpDownTriple* triple = Add<CUpDownTriple>();
    triple->SetOnChange(nullptr, &Changed);
    triple->SetValue(10);
    triple->StepUp();
    EXPECT_EQ(11, triple->GetValue());
    EXPECT_EQ((std::vector<std::string>{"positive"}), sounds.Take());

    triple->SetEnabled(false);
    triple->StepUp();
    triple->StepDown();
    Click(triple->GetPlusHundredButton());
    EXPECT_EQ(11, triple->GetValue());
    EXPECT_EQ((std::vector<std::string>{"negative", "negative", "negative"}), sounds.Take());
    EXPECT_EQ((std::vector<std::string>{"change 11 null"}), log.Take());

    // StepBy on a disabled control does nothing at all, not even the callback.
    triple->StepBy(5);
    EXPECT_EQ(11, triple->GetValue());
    EXPECT_TRUE(log.calls.empty());

    // Disabling just the up direction of a single refuses StepUp with the negative sound and keeps
    // the value at 1.
    CUpDownSingle* single = Add<CUpDownSingle>(0);
    single->SetUpEnabled(false);
    single->StepUp();
    EXPECT_EQ(1, single->GetValue());
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.Take());
}

// StepBy counts whole steps and wraps at each one: 511 by 3 goes 512, 1, 2. It calls the change
// callback once even for a count of 0, and never the step callback.
TEST_F(UpDownTest, StepByMakesSingleWrappingStepsAndAlwaysCallsTheChange)
{
    CCallLog log;
    CUpDownSingle* single = Add<CUpDownSingle>(0);
    single->SetOnChange(nullptr, &Changed);
    single->SetOnStep(nullptr, &Stepped);

    single->SetValue(511);
    single->StepBy(3);
    EXPECT_EQ(2, single->GetValue());
    single->StepBy(0);
    EXPECT_EQ(2, single->GetValue());
    EXPECT_EQ((std::vector<std::string>{"change 2 null", "change 2 null"}), log.Take());

    // Against the counter stepped one by one, also from outside the range.
    const int32_t starts[] = {1, 256, 512, 600, -5, 0};
    // Counts reach well past the range size, both ways, so wrapping several times is compared too.
    const int32_t counts[] = {1, -1, 3, -3, 511, -511, 512, 1025, -1030, 2000};
    for (int32_t start : starts)
        for (int32_t count : counts)
        {
            SCOPED_TRACE(std::to_string(start) + " by " + std::to_string(count));
            // A group counter from 1 to 512, stepped one at a time, gives the expected result for
            // each start and count.
            CGroupCounter reference(nullptr, true);
            reference.SetMin(1);
            reference.SetMax(512);
            reference.SetValue(start);
            for (int32_t i = 0; i < (count < 0 ? -count : count); ++i)
                reference.Step(count < 0 ? -1 : 1);
            single->SetValue(start);
            single->StepBy(count);
            EXPECT_EQ(reference.GetValue(), single->GetValue());
        }

    // The whole 32-bit count range without a hang or an overflow.
    single->SetValue(1);
    single->StepBy(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(512, single->GetValue());  // 1 + (2^31 - 1) round a range of 512
    single->SetValue(1);
    // -2^31 is a whole multiple of the range of 512, so the value comes back to 1.
    single->StepBy(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(1, single->GetValue());
}

// Pressing plus ten changes nothing at once, and the value stays at 100 through the first half
// second of ticks. After three seconds in all it has passed 120 in steps of 10 exactly, with one
// change call per step.
TEST_F(UpDownTest, AHeldStepButtonRepeatsUntilReleased)
{
    CCallLog log;
    CUpDownTriple* triple = Add<CUpDownTriple>();
    triple->SetOnChange(nullptr, &Changed);
    triple->SetValue(100);
    CViewButton* plusTen = triple->GetPlusTenButton();
    const CPoint at = plusTen->GetScreenPosition() + CPoint(10, 10);
    bool handled = false;
    root.MouseDown(at, MOUSE_LEFT, handled);
    EXPECT_TRUE(plusTen->IsPressed());
    EXPECT_EQ(100, triple->GetValue());
    // Nothing for half a second; then repeats, faster the longer it is held.
    for (int i = 0; i < 5; ++i)
        root.DispatchTick(0.1f);
    EXPECT_EQ(100, triple->GetValue());
    for (int i = 0; i < 25; ++i)
        root.DispatchTick(0.1f);
    const int32_t afterThree = triple->GetValue();
    EXPECT_GT(afterThree, 120);
    EXPECT_EQ(0, (afterThree - 100) % 10);
    EXPECT_EQ(static_cast<size_t>((afterThree - 100) / 10), log.Take().size());

    // Held long, it wraps round the range like single clicks.
    for (int i = 0; i < 60; ++i)
        root.DispatchTick(0.1f);
    // Sixty further ticks of 0.1 s must give more than 40 repeats, which needs repeats faster than
    // one per 0.15 s.
    const size_t repeats = log.Take().size();
    EXPECT_GT(repeats, 40u);

    root.MouseUp(at);
    EXPECT_FALSE(plusTen->IsPressed());
    // After the release, twenty more ticks leave the value unchanged, and all the wrapping has
    // kept it within 1 to 512.
    const int32_t released = triple->GetValue();
    for (int i = 0; i < 20; ++i)
        root.DispatchTick(0.1f);
    EXPECT_EQ(released, triple->GetValue());
    EXPECT_GE(released, 1);
    EXPECT_LE(released, 512);
}

TEST_F(UpDownTest, SizesLayoutsAndButtons)
{
    CUpDownTriple* triple = Add<CUpDownTriple>();
    // The triple is 146 by 150: button columns 48, 50 and 48 wide, 50 high, on the top and bottom
    // rows, and the counter in the 47 pixel band from y 50 between them.
    EXPECT_EQ(CRect(100, 100, 146, 150), triple->GetRect());
    EXPECT_EQ(CRect(0, 0, 48, 50), triple->GetPlusHundredButton()->GetRect());
    EXPECT_EQ(CRect(48, 0, 50, 50), triple->GetPlusTenButton()->GetRect());
    EXPECT_EQ(CRect(98, 0, 48, 50), triple->GetPlusOneButton()->GetRect());
    EXPECT_EQ(CRect(0, 100, 48, 50), triple->GetMinusHundredButton()->GetRect());
    EXPECT_EQ(CRect(48, 100, 50, 50), triple->GetMinusTenButton()->GetRect());
    EXPECT_EQ(CRect(98, 100, 48, 50), triple->GetMinusOneButton()->GetRect());
    EXPECT_EQ(CRect(0, 50, 146, 47), triple->GetCounter()->GetRect());
    // The counter draws its text in the control's foreground.
    EXPECT_EQ(triple->GetForeground(), triple->GetCounter()->GetTextColour());
    // Six step buttons and the counter make seven children.
    EXPECT_EQ(7u, triple->GetChildCount());

    CUpDownDual* dual = Add<CUpDownDual>();
    // The dual is 156 by 160: two 78 by 40 buttons on the top and on the bottom rows, with an 80
    // pixel counter between them.
    EXPECT_EQ(CRect(100, 100, 156, 160), dual->GetRect());
    EXPECT_EQ(CRect(0, 0, 78, 40), dual->GetPlusTenButton()->GetRect());
    EXPECT_EQ(CRect(78, 0, 78, 40), dual->GetPlusOneButton()->GetRect());
    EXPECT_EQ(CRect(0, 120, 78, 40), dual->GetMinusTenButton()->GetRect());
    EXPECT_EQ(CRect(78, 120, 78, 40), dual->GetMinusOneButton()->GetRect());
    EXPECT_EQ(CRect(0, 40, 156, 80), dual->GetCounter()->GetRect());

    // Vertically the single is 40 by 120 with plus on top; across, it is 120 by 40 with minus on
    // the left and plus on the right, and the counter is always the middle 40 pixel square.
    CUpDownSingle* vertical = Add<CUpDownSingle>(0);
    EXPECT_EQ(CRect(100, 100, 40, 120), vertical->GetRect());
    EXPECT_EQ(CRect(0, 0, 40, 40), vertical->GetPlusOneButton()->GetRect());
    EXPECT_EQ(CRect(0, 80, 40, 40), vertical->GetMinusOneButton()->GetRect());
    EXPECT_EQ(CRect(0, 40, 40, 40), vertical->GetCounter()->GetRect());

    CUpDownSingle* across = Add<CUpDownSingle>(1);
    EXPECT_EQ(CRect(100, 100, 120, 40), across->GetRect());
    EXPECT_EQ(CRect(0, 0, 40, 40), across->GetMinusOneButton()->GetRect());
    EXPECT_EQ(CRect(80, 0, 40, 40), across->GetPlusOneButton()->GetRect());
    EXPECT_EQ(CRect(40, 0, 40, 40), across->GetCounter()->GetRect());

    // Every step button: look 1, a tinted icon of the "display" page, no caption, repeating.
    struct Expected
    {
        CViewButton* button;
        const char* icon;
    };
    const Expected buttons[] = {
        {triple->GetPlusHundredButton(), "up"}, {triple->GetMinusTenButton(), "down"},
        {dual->GetPlusTenButton(), "up"}, {vertical->GetMinusOneButton(), "down"},
        {across->GetPlusOneButton(), "right"}, {across->GetMinusOneButton(), "left"},
    };
    for (const Expected& e : buttons)
    {
        SCOPED_TRACE(e.icon);
        EXPECT_EQ(1, e.button->GetLook());
        EXPECT_TRUE(e.button->IsIconTint());
        EXPECT_TRUE(e.button->IsIconVisible());
        EXPECT_FALSE(e.button->IsLabelVisible());
        EXPECT_TRUE(e.button->IsAutoRepeat());
        // The expected icon is the page's glyph filled with the button's foreground times the dim
        // factor, so equality proves the tint and the colour at once.
        CImage icon = gGlyphManager.GetGlyph("display", e.icon, CGlyphManager::kGlyphSize);
        icon.Fill(e.button->GetForeground() * CViewButton::kDimFactor, true);
        EXPECT_TRUE(icon == e.button->GetIcon());
    }
}
