// Input dispatch through the area tree and the modal dialog protocol: clicks, capture, keys, wheel, ticks, dialogs opening and closing.
#include <gtest/gtest.h>

#include <fstream>

#include <SDL_mixer.h>

#include "GuiTestSupport.h"
#include "gui/Area.h"
#include "gui/AudioManager.h"
#include "support/TempDir.h"

using namespace guitest;

namespace {

class AreaDispatchTest : public ::testing::Test
{
protected:
    AreaDispatchTest()
    {
        a = new CRecordingArea(&root, CRect(10, 10, 50, 50), &log, "a");
        b = new CRecordingArea(&root, CRect(30, 30, 50, 50), &log, "b");
        root.AddChild(a);
        root.AddChild(b);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
    bool Down(int x, int y)
    {
        bool handled = false;
        root.MouseDown(CPoint(x, y), MOUSE_LEFT, handled);
        return handled;
    }

    std::vector<std::string> log;
    CRecordingArea root{nullptr, CRect(0, 0, 200, 200), &log, "root"};
    CRecordingArea* a;
    CRecordingArea* b;
};

// A dialog that records like any area and can act from inside its own code.
class CTestDialog : public CRecordingArea
{
public:
    CTestDialog(CArea* parent, const CRect& rect, std::vector<std::string>* log, const std::string& label)
        : CRecordingArea(parent, rect, log, label)
    {
        SetName(label);
    }
    void OnMouseDown(const CPoint& point, TMouseButton button) override
    {
        CRecordingArea::OnMouseDown(point, button);
        if (onClick)
            onClick();
        // Still running after the callback: must be alive.
        clicks++;
        Record("after click");
    }
    void OnKeyDown(uint32_t key, bool& handled) override
    {
        CRecordingArea::OnKeyDown(key, handled);
        if (key == 13)
        {
            SetResult(DIALOG_OK);
            handled = true;
        }
    }
    std::function<void()> onClick;
    int clicks = 0;
};

}  // namespace

TEST_F(AreaDispatchTest, ClickGoesToTheTopmostChildWhichKeepsTheMouse)
{
    EXPECT_TRUE(Down(40, 40));
    EXPECT_EQ((std::vector<std::string>{"b:down 10,10 b0"}), Take());
    EXPECT_EQ(b, root.GetFocusChild());
    EXPECT_EQ(b, root.lastFocus);
    // Released and moved outside it: still b's, in b's coordinates.
    root.MouseMove(CPoint(150, 5));
    root.MouseUp(CPoint(5, 5));
    EXPECT_EQ((std::vector<std::string>{"b:move 120,-25", "b:up -25,-25"}), Take());
    // Only a lies under (15, 15).
    EXPECT_TRUE(Down(15, 15));
    EXPECT_EQ((std::vector<std::string>{"a:down 5,5 b0"}), Take());
    // Free space: the root itself, and nobody keeps the focus.
    EXPECT_TRUE(Down(150, 150));
    EXPECT_EQ((std::vector<std::string>{"root:down 150,150 b0"}), Take());
    EXPECT_EQ(nullptr, root.GetFocusChild());
    root.MouseUp(CPoint(1, 1));
    EXPECT_EQ((std::vector<std::string>{"root:up 1,1"}), Take());
}

TEST_F(AreaDispatchTest, HiddenChildrenPassTheClickOn)
{
    b->SetVisible(false);
    EXPECT_TRUE(Down(40, 40));
    EXPECT_EQ((std::vector<std::string>{"a:down 30,30 b0"}), Take());
    EXPECT_EQ(a, root.GetFocusChild());
    // A hidden area ignores every mouse call.
    bool handled = false;
    b->MouseDown(CPoint(1, 1), MOUSE_LEFT, handled);
    b->MouseUp(CPoint(1, 1));
    b->MouseMove(CPoint(1, 1));
    b->MouseWheel(CPoint(1, 1), 1, handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(Take().empty());
    // An already handled click goes nowhere.
    handled = true;
    root.MouseDown(CPoint(15, 15), MOUSE_RIGHT, handled);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AreaDispatchTest, DoubleClickAndWheel)
{
    root.DoubleClick(CPoint(40, 40), MOUSE_LEFT);
    EXPECT_EQ((std::vector<std::string>{"b:double 10,10 b0"}), Take());
    EXPECT_EQ(b, root.GetFocusChild());
    root.DoubleClick(CPoint(150, 150), MOUSE_LEFT);
    EXPECT_EQ((std::vector<std::string>{"root:double 150,150 b0"}), Take());
    EXPECT_EQ(nullptr, root.GetFocusChild());

    // The wheel stops at the topmost child under the point, handled or not;
    // then the area's own hook runs while nobody handled it.
    bool handled = false;
    root.MouseWheel(CPoint(40, 40), -1, handled);
    EXPECT_EQ((std::vector<std::string>{"b:wheel 10,10 -1", "root:wheel 40,40 -1"}), Take());
    b->handleWheel = true;
    handled = false;
    root.MouseWheel(CPoint(40, 40), 1, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((std::vector<std::string>{"b:wheel 10,10 1"}), Take());
}

TEST_F(AreaDispatchTest, KeysGoDepthFirstInListOrderUntilHandled)
{
    auto* inner = new CRecordingArea(a, CRect(0, 0, 5, 5), &log, "inner");
    a->AddChild(inner);
    auto* hidden = new CRecordingArea(&root, CRect(0, 0, 5, 5), &log, "hidden");
    root.AddChild(hidden, true);
    bool handled = false;
    root.KeyDown('q', handled);
    EXPECT_EQ((std::vector<std::string>{"inner:keydown 113", "a:keydown 113", "b:keydown 113", "root:keydown 113"}),
        Take());
    a->handledKeys = {'w'};
    handled = false;
    root.KeyUp('w', handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((std::vector<std::string>{"inner:keyup 119", "a:keyup 119"}), Take());
    // Keys do not follow the focus.
    root.SetFocusChild(b);
    handled = false;
    root.KeyDown('w', handled);
    EXPECT_EQ((std::vector<std::string>{"inner:keydown 119", "a:keydown 119"}), Take());
}

TEST_F(AreaDispatchTest, ForwardersReachTheParentsHook)
{
    a->PassMouseDown(CPoint(1, 2), MOUSE_RIGHT);
    a->PassMouseUp(CPoint(1, 2));
    a->PassMouseMove(CPoint(1, 2));
    bool handled = false;
    a->PassMouseWheel(CPoint(1, 2), 1, handled);
    a->PassDoubleClick(CPoint(1, 2), MOUSE_LEFT);
    const std::vector<std::string> expected = {
        "root:down 11,12 b1", "root:up 11,12", "root:move 11,12", "root:wheel 11,12 1", "root:double 11,12 b0",
    };
    EXPECT_EQ(expected, Take());
    // A root has nobody to pass to.
    root.PassDoubleClick(CPoint(1, 2), MOUSE_LEFT);
    root.PassMouseDown(CPoint(1, 2), MOUSE_LEFT);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AreaDispatchTest, FocusChangesAreReportedOnce)
{
    int changes = 0;
    struct CFocusCounter : CArea
    {
        explicit CFocusCounter(int* counter) : CArea(nullptr), count(counter) {}
        void OnFocusChanged(CArea*) override { ++*count; }
        int* count;
    } owner(&changes);
    auto* child = new CArea(&owner, 5, 5);
    owner.AddChild(child);
    EXPECT_FALSE(owner.HasFocus(nullptr));
    owner.SetFocusChild(child);
    owner.SetFocusChild(child);
    EXPECT_EQ(1, changes);
    EXPECT_TRUE(owner.HasFocus(child));
    owner.ReleaseFocus(nullptr);
    EXPECT_TRUE(owner.HasFocus(child));
    child->SetVisible(false);
    EXPECT_FALSE(owner.HasFocus(child));
    EXPECT_EQ(2, changes);
}

TEST_F(AreaDispatchTest, TickReachesEveryAreaAfterTheDialog)
{
    root.recordTicks = true;
    a->recordTicks = true;
    b->recordTicks = true;
    b->SetVisible(false);
    auto* dialog = new CTestDialog(&root, CRect(0, 0, 20, 20), &log, "dialog");
    dialog->recordTicks = true;
    root.OpenDialog(dialog, true);
    root.DispatchTick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"dialog:tick", "root:tick", "a:tick", "b:tick"}), Take());
    EXPECT_FLOAT_EQ(0.1f, a->lastTickSeconds);
}

TEST_F(AreaDispatchTest, DialogTakesAllInputAndClosesOnceOnItsResult)
{
    COffscreenScreen screen(200, 200);
    auto* dialog = new CTestDialog(&root, CRect(0, 0, 100, 60), &log, "dialog");
    root.SetFocusChild(a);
    root.OpenDialog(dialog, false);
    EXPECT_EQ(nullptr, root.GetFocusChild());
    EXPECT_EQ(CRect(50, 70, 100, 60), dialog->GetRect());

    // Beside the dialog: nothing reaches the areas under it.
    EXPECT_FALSE(Down(15, 15));
    bool handled = false;
    root.MouseWheel(CPoint(15, 15), 1, handled);
    root.DoubleClick(CPoint(15, 15), MOUSE_LEFT);
    EXPECT_TRUE(Take().empty());
    // On it: the dialog, in its coordinates; release and move anywhere too.
    EXPECT_TRUE(Down(60, 80));
    root.MouseUp(CPoint(0, 0));
    root.MouseMove(CPoint(199, 199));
    EXPECT_EQ((std::vector<std::string>{"dialog:down 10,10 b0", "dialog:after click", "dialog:up -50,-70",
                  "dialog:move 149,129"}),
        Take());
    // Keys and key broadcasts reach only the dialog.
    handled = false;
    root.KeyDown('k', handled);
    BroadcastKeyPress(&root, 'k', 0);
    BroadcastKeyRelease(&root, 'k');
    EXPECT_EQ((std::vector<std::string>{"dialog:keydown 107", "dialog:press 107", "dialog:release 107"}), Take());
    // Painting: only the dialog.
    root.Invalidate();
    root.Paint();
    EXPECT_EQ(0, a->drawCount);
    EXPECT_EQ(1, dialog->drawCount);

    // Enter sets OK inside the dialog's own key handler; the next tick closes it.
    handled = false;
    root.KeyDown(13, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(dialog, root.GetDialog());
    Take();
    root.DispatchTick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"root:close dialog 1", "dialog:deleted"}), Take());
    EXPECT_EQ(nullptr, root.GetDialog());
    EXPECT_TRUE(root.IsDirty());
    EXPECT_TRUE(a->IsDirty());
    root.DispatchTick(0.1f);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Down(15, 15));
    EXPECT_EQ((std::vector<std::string>{"a:down 5,5 b0"}), Take());
}

TEST_F(AreaDispatchTest, UserEventsReachTheDialogFirstThenTheAreasBehind)
{
    auto* dialog = new CTestDialog(&root, CRect(0, 0, 20, 20), &log, "dialog");
    root.OpenDialog(dialog, true);
    bool handled = false;
    BroadcastUserEvent(&root, USEREVENT_COPY, handled);
    EXPECT_EQ((std::vector<std::string>{"dialog:user 5", "a:user 5", "b:user 5", "root:user 5"}), Take());
    dialog->handleUserEvents = true;
    handled = false;
    BroadcastUserEvent(&root, USEREVENT_PASTE, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((std::vector<std::string>{"dialog:user 6"}), Take());
    // Hidden subtrees are skipped.
    dialog->handleUserEvents = false;
    a->SetVisible(false);
    handled = false;
    BroadcastUserEvent(&root, USEREVENT_SAVE, handled);
    EXPECT_EQ((std::vector<std::string>{"dialog:user 13", "b:user 13", "root:user 13"}), Take());
}

// A dialog replaced from its own click handler stays alive until its code has
// returned and is deleted once, at the opener's next tick.
TEST_F(AreaDispatchTest, DialogReplacedFromItsOwnCallback)
{
    auto* first = new CTestDialog(&root, CRect(0, 0, 100, 100), &log, "first");
    auto* second = new CTestDialog(&root, CRect(0, 0, 80, 80), &log, "second");
    first->onClick = [this, second] { root.OpenDialog(second, true); };
    root.OpenDialog(first, true);
    EXPECT_TRUE(Down(5, 5));
    EXPECT_EQ((std::vector<std::string>{"first:down 5,5 b0", "root:close first 0", "first:after click"}), Take());
    EXPECT_EQ(second, root.GetDialog());
    EXPECT_EQ(1, first->clicks);
    root.DispatchTick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"first:deleted"}), Take());
    EXPECT_EQ(second, root.GetDialog());
    // The replacement works as any dialog.
    second->SetResult(DIALOG_CANCEL);
    root.DispatchTick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"root:close second 2", "second:deleted"}), Take());
    EXPECT_EQ(nullptr, root.GetDialog());
}

// OnDialogClose may open the next dialog: the closing one is deleted once, the
// new one stays open.
TEST_F(AreaDispatchTest, DialogOpenedFromOnDialogClose)
{
    auto* first = new CTestDialog(&root, CRect(0, 0, 100, 100), &log, "first");
    auto* second = new CTestDialog(&root, CRect(0, 0, 80, 80), &log, "second");
    root.onDialogClose = [this, second](CArea* closing, TDialogResult) {
        if (closing->GetName() == "first")
            root.OpenDialog(second, true);
    };
    root.OpenDialog(first, true);
    first->SetResult(DIALOG_OK);
    root.DispatchTick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"root:close first 1", "first:deleted"}), Take());
    EXPECT_EQ(second, root.GetDialog());
    root.DispatchTick(0.1f);
    EXPECT_TRUE(Take().empty());

    // Replacing the dialog while OnDialogClose opens yet another: every one
    // is closed once and the last opened stays.
    auto* third = new CTestDialog(&root, CRect(0, 0, 80, 80), &log, "third");
    auto* fourth = new CTestDialog(&root, CRect(0, 0, 80, 80), &log, "fourth");
    root.onDialogClose = [this, third](CArea* closing, TDialogResult) {
        if (closing->GetName() == "second")
            root.OpenDialog(third, true);
    };
    root.OpenDialog(fourth, true);
    EXPECT_EQ(fourth, root.GetDialog());
    EXPECT_EQ((std::vector<std::string>{"root:close second 0", "root:close third 0"}), Take());
    root.DispatchTick(0.1f);
    std::vector<std::string> deleted = Take();
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ((std::vector<std::string>{"second:deleted", "third:deleted"}), deleted);
    // Opening the open dialog again, or null, changes nothing.
    root.OpenDialog(fourth, false);
    root.OpenDialog(nullptr, false);
    EXPECT_EQ(fourth, root.GetDialog());
    EXPECT_TRUE(Take().empty());
}

TEST_F(AreaDispatchTest, DialogPlacementDimsOnceCentresCapsAndFrames)
{
    COffscreenScreen screen(200, 300, 32);
    root.SetRect(CRect(0, 0, 200, 300));
    root.SetBackground(CColour8(200, 200, 200));
    root.Paint();
    ASSERT_EQ(CColour8(200, 200, 200), PixelAt(screen.surface, 1, 1));

    auto* dialog = new CTestDialog(&root, CRect(0, 0, 100, 500), &log, "dialog");
    dialog->SetBackground(CColour8(0, 0, 90));
    dialog->SetForeground(CColour8(100, 200, 250));
    root.OpenDialog(dialog, false);
    EXPECT_EQ(CRect(50, 10, 100, 280), dialog->GetRect());
    EXPECT_EQ(CColour8(100, 100, 100), PixelAt(screen.surface, 1, 1));
    // Rings 1 to 3 in the dialog's background, 4 and 5 in its foreground * 0.6.
    EXPECT_EQ(CColour8(0, 0, 90), PixelAt(screen.surface, 49, 100));
    EXPECT_EQ(CColour8(0, 0, 90), PixelAt(screen.surface, 47, 100));
    EXPECT_EQ(CColour8(60, 120, 150), PixelAt(screen.surface, 46, 100));
    EXPECT_EQ(CColour8(60, 120, 150), PixelAt(screen.surface, 45, 100));
    EXPECT_EQ(CColour8(100, 100, 100), PixelAt(screen.surface, 44, 100));

    // Placed again by a new size: the same snapshot, not dimmed twice.
    root.SetRect(CRect(0, 0, 200, 260));
    EXPECT_EQ(CColour8(100, 100, 100), PixelAt(screen.surface, 1, 1));
    EXPECT_EQ(CRect(50, 10, 100, 240), dialog->GetRect());

    // After the close the next dialog takes a fresh snapshot of the repainted screen.
    dialog->SetResult(DIALOG_OK);
    root.DispatchTick(0.1f);
    root.Paint();
    EXPECT_EQ(CColour8(200, 200, 200), PixelAt(screen.surface, 1, 1));
    root.OpenDialog(new CTestDialog(&root, CRect(0, 0, 20, 20), &log, "next"), false);
    EXPECT_EQ(CColour8(100, 100, 100), PixelAt(screen.surface, 1, 1));
}

namespace {

// A WAV file of the given length of silence, 44.1 kHz, 16-bit stereo.
void WriteSilence(const std::string& path, uint32_t milliseconds)
{
    const uint32_t bytes = 44100 * 4 * milliseconds / 1000;
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    out.write(std::string(bytes, '\0').data(), bytes);
}

}  // namespace

TEST_F(AreaDispatchTest, ClickBesideADialogPlaysNegative)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO));
    ASSERT_EQ(0, Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024));
    Mix_AllocateChannels(2);
    CTempDir folder;
    WriteSilence(folder / "negative.wav", 3000);
    gAudioManager = new CAudioManager(true);
    gAudioManager->LoadFolder(folder.Path());
    ASSERT_NE(nullptr, gAudioManager->Find("negative"));

    root.OpenDialog(new CTestDialog(&root, CRect(0, 0, 20, 20), &log, "dialog"), false);
    EXPECT_EQ(0, Mix_Playing(-1));
    EXPECT_FALSE(Down(60, 60));
    EXPECT_EQ(1, Mix_Playing(-1));
    EXPECT_TRUE(Take().empty());
    // On the dialog: no sound, the dialog gets it.
    Mix_HaltChannel(-1);
    EXPECT_TRUE(Down(95, 95));
    EXPECT_EQ(0, Mix_Playing(-1));

    delete gAudioManager;
    gAudioManager = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
