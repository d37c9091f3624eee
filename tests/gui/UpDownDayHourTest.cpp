// Day and hour spin controls: stepping through the wildcard and the bounds, callbacks, buttons, layout and drawing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/UpDownDay.h"
#include "gui/UpDownHour.h"
#include "gui/ViewButton.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Foreground and background differ in every channel, so the drawing test can tell a line or text
// pixel from the control's fill by exact colour comparison.
const CColour8 kDayHourForeground(240, 220, 30);
const CColour8 kDayHourBackground(10, 20, 70);

// Chooses whether a table case calls StepUp or StepDown.
enum TStep
{
    UP,
    DOWN
};

class UpDownDayHourTest : public CRootTest
{
protected:
    // Creates the control as a child of the fixture's root with the given orientation, and gives
    // it one fixed foreground, background and text colour so the pixel checks know what to expect.
    // The caller keeps a raw pointer; tests take a control away through the root's RemoveChild and
    // never delete it themselves.
    template <typename TControl>
    TControl* Add(int32_t orientation)
    {
        TControl* control = new TControl(&root, orientation);
        root.AddChild(control);
        control->SetBackground(kDayHourBackground);
        control->SetForeground(kDayHourForeground);
        control->SetTextColour(kDayHourForeground);
        return control;
    }

    // Records the sounds played by name; Take returns them and empties the record, so each check
    // sees only the sounds since the last one.
    CRecordingSounds sounds;
};

// The callbacks are plain function pointers that get only an owner pointer, so they report through
// this global. A test must point it at a live vector before any step or change fires, or Note
// writes through null.
std::vector<std::string>* gCallbacks = nullptr;

// Appends the event text and then the owner's name; in these tests a non-null owner is always a
// std::string, and a null owner reads as "null".
void Note(void* owner, const std::string& what)
{
    gCallbacks->push_back(what + " " + (owner == nullptr ? std::string("null") : *static_cast<std::string*>(owner)));
}
void DayChanged(void* owner, CUpDownDay* control)
{
    Note(owner, "change " + std::to_string(control->GetDay()));
}
// The direction is written as received: the callback test below sees 0 after StepUp and 1 after
// StepDown, and the day already holds its new value.
void DayStepped(void* owner, CUpDownDay* control, int32_t direction)
{
    Note(owner, "step " + std::to_string(direction) + " " + std::to_string(control->GetDay()));
}
void HourChanged(void* owner, CUpDownHour* control)
{
    Note(owner, "change " + std::to_string(control->GetHour()));
}
void HourStepped(void* owner, CUpDownHour* control, int32_t direction)
{
    Note(owner, "step " + std::to_string(direction) + " " + std::to_string(control->GetHour()));
}

}  // namespace

// Days run from 1 to 31, with 0 shown as "X" between them: 31 up gives 0, 0 up gives 1, 1 down
// gives 0 and 0 down gives 31. A value past 31, set directly, steps up into the wildcard and down
// by one, so 40 gives 0 up and 39 down, and 4000000000 up also gives 0.
TEST_F(UpDownDayHourTest, TheDayStepsThroughXAndWrapsAtItsBounds)
{
    struct Case
    {
        uint32_t start;
        TStep step;
        uint32_t day;
        const char* text;
    };
    // Each case sets its start, makes one step, then checks both the stored day and the text
    // shown.
    const Case cases[] = {
        {31, UP, 0, "X"},  {0, DOWN, 31, "31"}, {0, UP, 1, "1"},     {1, DOWN, 0, "X"},   {15, UP, 16, "16"},
        {30, UP, 31, "31"}, {40, UP, 0, "X"},   {40, DOWN, 39, "39"}, {4000000000u, UP, 0, "X"},
    };
    // Orientation 0; a new day control starts at 1 and shows it without padding.
    CUpDownDay* day = Add<CUpDownDay>(0);
    EXPECT_EQ(1u, day->GetDay());
    EXPECT_EQ("1", day->GetValueText());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + (c.step == UP ? " up" : " down"));
        day->SetDay(c.start);
        if (c.step == UP)
            day->StepUp();
        else
            day->StepDown();
        EXPECT_EQ(c.day, day->GetDay());
        EXPECT_EQ(c.text, day->GetValueText());
    }
    // SetDay keeps 40 as it is and shows it unclamped.
    day->SetDay(40);
    EXPECT_EQ("40", day->GetValueText());
}

// Without the 23-hour limit, 24 is the "X" wildcard between 23 and 0; with it, 23 and 0 are
// neighbours and 24 steps like an out-of-range value. Out of range, 30 up gives 0 and 30 down
// gives 29, while -3 down gives 24 and -3 up simply gives -2. Hours are shown with two digits, so
// 7 reads "07".
TEST_F(UpDownDayHourTest, TheHourStepsThroughXUnlessLimitedTo23)
{
    struct Case
    {
        bool limit23;
        int32_t start;
        TStep step;
        int32_t hour;
        const char* text;
    };
    const Case cases[] = {
        {false, 23, UP, 24, "X"},  {false, 24, UP, 0, "00"},   {false, 0, DOWN, 24, "X"},
        {false, 24, DOWN, 23, "23"}, {false, 6, UP, 7, "07"},   {false, -3, DOWN, 24, "X"},
        {false, -3, UP, -2, nullptr}, {false, 30, UP, 0, "00"}, {false, 30, DOWN, 29, "29"},
        {true, 23, UP, 0, "00"},   {true, 0, DOWN, 23, "23"},  {true, 24, UP, 0, "00"},
        {true, 24, DOWN, 23, "23"}, {true, 22, UP, 23, "23"},
    };
    // A new hour control starts at 12 with the 24 wildcard in use.
    CUpDownHour* hour = Add<CUpDownHour>(0);
    EXPECT_EQ(12, hour->GetHour());
    EXPECT_FALSE(hour->Is23Hour());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + (c.step == UP ? " up" : " down") + (c.limit23 ? " (23)" : ""));
        // The limit is set before the hour in each case, so a previous case's setting never
        // carries over into this one.
        hour->Set23Hour(c.limit23);
        hour->SetHour(c.start);
        if (c.step == UP)
            hour->StepUp();
        else
            hour->StepDown();
        EXPECT_EQ(c.hour, hour->GetHour());
        // A null text marks a case whose text is left unchecked, here the -2 reached from -3.
        if (c.text != nullptr)
        {
            EXPECT_EQ(c.text, hour->GetValueText());
        }
    }
}

// Each step calls the step callback and then the change callback, both after the value has moved.
// Both receive whichever owner was set last: on the day the step is set with "first" and the
// change with "second", and both report "second"; on the hour the order is reversed and both
// report "first".
TEST_F(UpDownDayHourTest, EachStepCallsTheStepThenTheChangeCallbackWithTheLastOwner)
{
    std::vector<std::string> calls;
    gCallbacks = &calls;
    std::string first = "first";
    std::string second = "second";

    CUpDownDay* day = Add<CUpDownDay>(0);
    day->SetOnStep(&first, &DayStepped);
    day->SetOnChange(&second, &DayChanged);
    // From 31, up gives 0, logged as "step 0 0", and down returns to 31, logged as "step 1 31".
    day->SetDay(31);
    day->StepUp();
    day->StepDown();
    day->OnButton(nullptr);  // not one of its buttons: no step, still a change
    EXPECT_EQ((std::vector<std::string>{"step 0 0 second", "change 0 second", "step 1 31 second", "change 31 second",
                  "change 31 second"}),
        calls);

    calls.clear();
    CUpDownHour* hour = Add<CUpDownHour>(1);
    hour->SetOnChange(&second, &HourChanged);
    hour->SetOnStep(&first, &HourStepped);
    // Horizontal hour from 3: up gives 4, down returns to 3.
    hour->SetHour(3);
    hour->StepUp();
    hour->StepDown();
    EXPECT_EQ((std::vector<std::string>{"step 0 4 first", "change 4 first", "step 1 3 first", "change 3 first"}),
        calls);

    // Setting a value calls neither.
    calls.clear();
    day->SetDay(5);
    hour->SetHour(5);
    EXPECT_TRUE(calls.empty());
    // Clears the global before calls goes out of scope, so a later callback cannot write into a
    // vector that no longer exists.
    gCallbacks = nullptr;
}

// Enabled, day 1 up gives 2 and hour 12 down gives 11, each with the positive sound; once
// disabled, the same steps play the negative sound and leave both values where they were.
TEST_F(UpDownDayHourTest, ADisabledControlRefusesItsStepsWithTheRefusedSound)
{
    CUpDownDay* day = Add<CUpDownDay>(0);
    CUpDownHour* hour = Add<CUpDownHour>(0);
    day->StepUp();
    hour->StepDown();
    EXPECT_EQ((std::vector<std::string>{"positive", "positive"}), sounds.Take());
    EXPECT_EQ(2u, day->GetDay());
    EXPECT_EQ(11, hour->GetHour());

    day->SetEnabled(false);
    hour->SetEnabled(false);
    day->StepUp();
    hour->StepDown();
    EXPECT_EQ((std::vector<std::string>{"negative", "negative"}), sounds.Take());
    EXPECT_EQ(2u, day->GetDay());
    EXPECT_EQ(11, hour->GetHour());
}

// Starting from 30, a 1.5 second hold is fifteen ticks of 0.1 s. One step alone would give 31 and
// the next one 0, so a value that is neither 30 nor 31 proves more than one step happened.
TEST_F(UpDownDayHourTest, AHeldButtonKeepsStepping)
{
    CUpDownDay* day = Add<CUpDownDay>(0);
    day->SetDay(30);
    day->GetUpButton()->Press();
    for (int i = 0; i < 15; ++i)
        root.DispatchTick(0.1f);
    day->GetUpButton()->Release();
    // At least one repeat while held, then the click of the release.
    EXPECT_NE(30u, day->GetDay());
    EXPECT_NE(31u, day->GetDay());
}

TEST_F(UpDownDayHourTest, ButtonsSitAtTheEndsWithTheirIconsPerOrientation)
{
    struct Case
    {
        int32_t orientation;
        uint32_t width;
        uint32_t height;
        CRect up;
        CRect down;
        const char* upIcon;
        const char* downIcon;
    };
    // Orientations 0 and 2 are vertical, 40 by 120, with up at the top and down at the bottom;
    // orientation 1 is 120 by 40, with up (a "right" icon) at the right and down ("left") at the
    // left. Every button is a 40 pixel square at an end.
    const Case cases[] = {
        {0, 40, 120, CRect(0, 0, 40, 40), CRect(0, 80, 40, 40), "up", "down"},
        {2, 40, 120, CRect(0, 0, 40, 40), CRect(0, 80, 40, 40), "up", "down"},
        {1, 120, 40, CRect(80, 0, 40, 40), CRect(0, 0, 40, 40), "right", "left"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        // Kind 0 builds a day control and kind 1 an hour control; both must meet the same
        // expectations.
        for (int kind = 0; kind < 2; ++kind)
        {
            CArea* control = nullptr;
            CViewButton* up = nullptr;
            CViewButton* down = nullptr;
            if (kind == 0)
            {
                CUpDownDay* day = Add<CUpDownDay>(c.orientation);
                control = day;
                up = day->GetUpButton();
                down = day->GetDownButton();
                EXPECT_EQ("CUpDownDay", day->GetName());
            }
            else
            {
                CUpDownHour* hour = Add<CUpDownHour>(c.orientation);
                control = hour;
                up = hour->GetUpButton();
                down = hour->GetDownButton();
                EXPECT_EQ("CUpDownHour", hour->GetName());
            }
            EXPECT_EQ(c.width, control->GetWidth());
            EXPECT_EQ(c.height, control->GetHeight());
            EXPECT_EQ(24, control->GetFontSize());
            EXPECT_EQ(gFontManager.GetFont("arial"), control->GetFont());
            ASSERT_EQ(2u, control->GetChildCount());
            // The up button is the first child.
            EXPECT_EQ(up, control->GetChild(0));
            EXPECT_EQ(c.up, up->GetRect());
            EXPECT_EQ(c.down, down->GetRect());
            // Unlike the plain spin controls, these buttons leave their icons untinted.
            for (CViewButton* button : {up, down})
            {
                EXPECT_EQ(1, button->GetLook());
                EXPECT_TRUE(button->IsIconVisible());
                EXPECT_FALSE(button->IsLabelVisible());
                EXPECT_FALSE(button->IsIconTint());
                EXPECT_TRUE(button->IsAutoRepeat());
            }
            EXPECT_EQ(gGlyphManager.GetGlyph("display", c.upIcon, 32), up->GetIcon());
            EXPECT_EQ(gGlyphManager.GetGlyph("display", c.downIcon, 32), down->GetIcon());

            // A taller control keeps the buttons at its ends.
            control->SetRect(CRect(0, 0, c.width + 20, c.height + 20));
            if (c.orientation == 1)
            {
                EXPECT_EQ(CRect(100, 0, 40, 60), up->GetRect());
                EXPECT_EQ(CRect(0, 0, 40, 60), down->GetRect());
            }
            else
            {
                EXPECT_EQ(CRect(0, 0, 60, 40), up->GetRect());
                EXPECT_EQ(CRect(0, 100, 60, 40), down->GetRect());
            }
            // Removing each control leaves the root empty for the next case, so child counts and
            // indexes refer to the new control only.
            root.RemoveChild(control);
        }
    }
}

TEST_F(UpDownDayHourTest, TheValueIsDrawnCentredBetweenLinesOnTheLongSides)
{
    struct Case
    {
        int32_t orientation;
        CPoint line;    // a pixel of a foreground line
        CPoint inside;  // a pixel just inside it, clear of the text
        CRect middle;   // between the buttons
    };
    // The lines run along the long sides in the band between the buttons: vertical at x 1 with
    // background at x 2, horizontal at y 1 with background at y 2. The middle is the 40 by 40 band
    // between the two buttons.
    const Case cases[] = {
        {0, CPoint(1, 45), CPoint(2, 45), CRect(0, 40, 40, 40)},
        {1, CPoint(45, 1), CPoint(45, 2), CRect(40, 0, 40, 40)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        CUpDownHour* hour = Add<CUpDownHour>(c.orientation);
        // Moving the control to (100, 100) keeps its drawing clear of the screen edge; every point
        // below is offset by that corner.
        hour->SetRect(CRect(100, 100, hour->GetWidth(), hour->GetHeight()));
        hour->SetHour(7);
        Paint(root);
        const CPoint at(100, 100);
        EXPECT_EQ(kDayHourForeground, Pixel(at.x + c.line.x, at.y + c.line.y));
        EXPECT_EQ(kDayHourBackground, Pixel(at.x + c.inside.x, at.y + c.inside.y));
        // The text sits in the middle, centred on the control's centre.
        const CRect ink = InkBox(CRect(at.x + c.middle.GetX() + 2, at.y + c.middle.GetY() + 2, c.middle.GetWidth() - 4,
                                     c.middle.GetHeight() - 4),
            kDayHourBackground);
        // The ink is looked for in the middle band shrunk by 2 pixels on each side, so the edge
        // lines are not counted as text.
        ASSERT_GT(ink.GetWidth(), 4u);
        // The text's centre must lie within 2 pixels of the control's centre across, and within 4
        // down.
        EXPECT_NEAR(at.x + static_cast<int>(hour->GetWidth()) / 2, ink.GetX() + static_cast<int>(ink.GetWidth()) / 2, 2);
        EXPECT_NEAR(at.y + static_cast<int>(hour->GetHeight()) / 2, ink.GetY() + static_cast<int>(ink.GetHeight()) / 2,
            4);

        // X is narrower than 07.
        hour->SetHour(24);
        Paint(root);
        const CRect x = InkBox(CRect(at.x + c.middle.GetX() + 2, at.y + c.middle.GetY() + 2, c.middle.GetWidth() - 4,
                                   c.middle.GetHeight() - 4),
            kDayHourBackground);
        EXPECT_LT(x.GetWidth(), ink.GetWidth());
        root.RemoveChild(hour);
    }
}

TEST_F(UpDownDayHourTest, ACallbackMayDeleteTheControl)
{
    // Captureless lambdas convert to the plain function-pointer callbacks, so the root and the
    // control reach the lambda through the owner pointer.
    struct COwner
    {
        CArea* root;
        CArea* control;
    };
    CUpDownDay* day = Add<CUpDownDay>(0);
    COwner owner{&root, day};
    day->SetOnStep(&owner, [](void* o, CUpDownDay*, int32_t) {
        COwner* self = static_cast<COwner*>(o);
        self->root->RemoveChild(self->control);
    });
    // The step callback removes the day during StepUp; the test checks only that the call returns
    // and that the root is empty.
    day->StepUp();
    EXPECT_EQ(0u, root.GetChildCount());

    CUpDownHour* hour = Add<CUpDownHour>(0);
    owner.control = hour;
    // This time the removal happens in the change callback, the last one a step calls.
    hour->SetOnChange(&owner, [](void* o, CUpDownHour*) {
        COwner* self = static_cast<COwner*>(o);
        self->root->RemoveChild(self->control);
    });
    hour->StepDown();
    EXPECT_EQ(0u, root.GetChildCount());
}
