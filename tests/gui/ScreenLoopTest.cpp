// The event loop: event order and quit, stale ticks, the update and paint cadence, mouse buttons, double clicks, joystick.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/Screen.h"
#include "shared/foundation/Globals.h"

using namespace guitest;

namespace {

// SetUp installs the recording root and a click clock that reads `now`. TearDown undoes both and
// drains the queue, so events left by one test never reach the next.
class ScreenLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(events.ok);
        SetRootArea(&root);
        SetClickClock([this] { return now; });
    }
    void TearDown() override
    {
        SetClickClock(nullptr);
        SetRootArea(nullptr);
        CSdlEvents::Drain();
    }

    // Members are built in declaration order, so `app` exists before `scope` installs it, and they
    // are destroyed in reverse.
    CSdlEvents events;
    COffscreenScreen screen;
    std::vector<std::string> log;
    CRecordingArea root{nullptr, CRect(0, 0, 800, 600), &log, "root"};
    CRecordingApplication app{&log};
    CScopedApplication scope{&app};
    uint32_t now = 1000;
};

// This swaps gApplication for the scope and restores the saved value in the destructor, including
// when an expectation fails in between.
class CScopedIdentity
{
public:
    explicit CScopedIdentity(TApplication identity) : mSaved(gApplication) { gApplication = identity; }
    ~CScopedIdentity() { gApplication = mSaved; }

private:
    TApplication mSaved;
};

}  // namespace

// A tick, a click, SDL's quit and one more event: the update runs before the
// click, the loop ends with 2 right after the quit, and the last event stays
// queued for whoever comes next.
TEST_F(ScreenLoopTest, QuitEndsTheLoopAtOnce)
{
    CSdlEvents::Push(UserEvent(USEREVENT_TICK));
    CSdlEvents::Push(ButtonEvent(true, SDL_BUTTON_LEFT, 10, 20));
    CSdlEvents::Push(QuitEvent());
    CSdlEvents::Push(MotionEvent(5, 5));

    EXPECT_EQ(2, RunEventLoop());
    EXPECT_EQ((std::vector<std::string>{"app:update", "root:down 10,20 b0"}), log);
    const std::vector<SDL_Event> left = CSdlEvents::TakeAll();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(SDL_MOUSEMOTION, left[0].type);
    EXPECT_EQ(2, GetLoopResult());
}

// After ResetEventState and with no CSdlEvents set up, the loop cannot wait for events and returns
// 0.
TEST(ScreenLoopWithoutSdlTest, LoopReturnsZeroWhenSdlCannotWait)
{
    ResetEventState();
    EXPECT_EQ(0, RunEventLoop());
}

// Queued ticks behind the one being handled are dropped as long as they are
// the first user event waiting; input keeps its place.
TEST_F(ScreenLoopTest, StaleTicksAreDropped)
{
    // Handling the first tick drops the second, third and fourth. The fourth still counts as the
    // first user event waiting, since the button is not a user event. The copy event stops the
    // dropping, so the fifth tick runs. The log shows one update per surviving tick.
    CSdlEvents::Push(UserEvent(USEREVENT_TICK));
    CSdlEvents::Push(UserEvent(USEREVENT_TICK));
    CSdlEvents::Push(UserEvent(USEREVENT_TICK));
    CSdlEvents::Push(ButtonEvent(true, SDL_BUTTON_RIGHT, 1, 2));
    CSdlEvents::Push(UserEvent(USEREVENT_TICK));
    CSdlEvents::Push(UserEvent(USEREVENT_COPY));
    CSdlEvents::Push(UserEvent(USEREVENT_TICK));
    CSdlEvents::Push(QuitEvent());

    EXPECT_EQ(2, RunEventLoop());
    const std::vector<std::string> expected = {
        "app:update", "root:down 1,2 b1", "root:user 5", "app:update",
    };
    EXPECT_EQ(expected, log);
}

TEST_F(ScreenLoopTest, UpdateEveryTickAreasAndPaintEverySecondTick)
{
    // The first tick paints, so the screen shows at once.
    HandleTick();
    EXPECT_EQ(1, root.paintCount);
    for (int i = 1; i < 10; ++i)
        HandleTick();
    EXPECT_EQ(10, app.updateCount);
    EXPECT_FLOAT_EQ(0.05f, app.lastElapsed);
    EXPECT_EQ(5, root.tickCount);
    EXPECT_FLOAT_EQ(0.1f, root.lastTickSeconds);
    EXPECT_EQ(5, root.paintCount);
    // The first paint drew the fresh root, the others had nothing dirty.
    EXPECT_EQ(1, root.drawCount);
    ASSERT_EQ(1u, screen.presented.size());
    ASSERT_EQ(1u, screen.presented[0].size());
    EXPECT_EQ(800, screen.presented[0][0].w);
}

TEST_F(ScreenLoopTest, IdentitiesThatPaintOnEveryTick)
{
    // These identities tick and paint the areas on every tick with 0.05 s, where the default is
    // every second tick.
    for (TApplication identity : {APPLICATION_BELMOR, APPLICATION_MIRVO, APPLICATION_NALDEN})
    {
        CScopedIdentity scoped(identity);
        // The counts are reset so that each identity is judged by its own four ticks.
        root.tickCount = 0;
        root.paintCount = 0;
        for (int i = 0; i < 4; ++i)
            HandleTick();
        EXPECT_EQ(4, root.tickCount) << identity;
        EXPECT_EQ(4, root.paintCount) << identity;
        EXPECT_FLOAT_EQ(0.05f, root.lastTickSeconds);
    }
}

TEST_F(ScreenLoopTest, MouseButtonsAndWheel)
{
    // Middle logs as b2, right as b1 and left as b0. A release logs its own position. A wheel
    // press gives +1 up or −1 down, and the wheel-up release logs nothing.
    HandleEvent(ButtonEvent(true, SDL_BUTTON_MIDDLE, 3, 4));
    HandleEvent(ButtonEvent(false, SDL_BUTTON_MIDDLE, 3, 4));
    HandleEvent(ButtonEvent(true, SDL_BUTTON_RIGHT, 5, 6));
    HandleEvent(ButtonEvent(false, SDL_BUTTON_RIGHT, 7, 8));
    HandleEvent(ButtonEvent(true, SDL_BUTTON_WHEELUP, 9, 9));
    HandleEvent(ButtonEvent(false, SDL_BUTTON_WHEELUP, 9, 9));
    HandleEvent(ButtonEvent(true, SDL_BUTTON_WHEELDOWN, 9, 9));
    HandleEvent(MotionEvent(11, 12));
    const std::vector<std::string> expected = {
        "root:down 3,4 b2", "root:up 3,4", "root:down 5,6 b1", "root:up 7,8",
        "root:wheel 9,9 1", "root:wheel 9,9 -1", "root:move 11,12",
    };
    EXPECT_EQ(expected, log);
}

TEST_F(ScreenLoopTest, DoubleClickTiming)
{
    struct TCase
    {
        uint32_t gap;
        bool isDouble;
    };
    // A gap of 300 ms or less, zero included, makes a double click, while 301 ms does not.
    for (const TCase c : {TCase{300, true}, TCase{301, false}, TCase{0, true}})
    {
        log.clear();
        // The reset clears the previous case's last click, so every case starts with a plain
        // click.
        ResetEventState();
        now = 5000;
        HandleEvent(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1));
        now += c.gap;
        HandleEvent(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1));
        // A third quick click: after a double click a plain click again,
        // after a plain second click the double.
        HandleEvent(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1));
        const std::string down = "root:down 1,1 b0";
        const std::string twice = "root:double 1,1 b0";
        const std::vector<std::string> expected = {down, c.isDouble ? twice : down, c.isDouble ? down : twice};
        EXPECT_EQ(expected, log) << c.gap;
    }
}

TEST_F(ScreenLoopTest, VideoModeEventResizesAndInvalidatesTheRoot)
{
    SetApplicationHooks(nullptr);
    root.SetRect(CRect(0, 0, 10, 10));
    // Painting first clears the dirty flag, so the later IsDirty can only come from the video-mode
    // event.
    root.Paint();
    ASSERT_FALSE(root.IsDirty());
    HandleEvent(UserEvent(USEREVENT_VIDEO_MODE));
    EXPECT_EQ(CRect(0, 0, 800, 600), root.GetRect());
    EXPECT_TRUE(root.IsDirty());
}

namespace {
class CJoystickArea : public CArea
{
public:
    CJoystickArea() : CArea(nullptr, CRect(0, 0, 10, 10)) {}
    void OnJoystickAxis(int32_t axis, float value) override { calls.emplace_back(axis, value); }
    std::vector<std::pair<int32_t, float>> calls;
};
}  // namespace

TEST_F(ScreenLoopTest, JoystickAxesWithDeadZone)
{
    CJoystickArea joystick;
    SetRootArea(&joystick);
    // Moves give 6000 → 0.0, still reported, and 6001 → about 6001/32767 ≈ 0.183, signed by
    // direction. 32767 gives 1.0. Axis 2 produces no call, so five moves yield four calls.
    const std::pair<int, int> moves[] = {{0, 6000}, {1, 6001}, {0, -6001}, {2, 30000}, {1, 32767}};
    for (const auto& move : moves)
    {
        SDL_Event event = {};
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(move.first);
        event.jaxis.value = static_cast<Sint16>(move.second);
        HandleEvent(event);
    }
    ASSERT_EQ(4u, joystick.calls.size());
    EXPECT_EQ(0.0f, joystick.calls[0].second);
    EXPECT_NEAR(0.183f, joystick.calls[1].second, 0.001f);
    EXPECT_NEAR(-0.183f, joystick.calls[2].second, 0.001f);
    EXPECT_EQ(1, joystick.calls[3].first);
    EXPECT_FLOAT_EQ(1.0f, joystick.calls[3].second);
}

// With neither a root nor application hooks, input, user events and ticks produce no log entries
// and no updates.
TEST_F(ScreenLoopTest, EventsWithoutRootOrApplicationAreSkipped)
{
    SetRootArea(nullptr);
    SetApplicationHooks(nullptr);
    HandleEvent(KeyEvent(true, 'a'));
    HandleEvent(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1));
    HandleEvent(UserEvent(USEREVENT_COPY));
    HandleTick();
    HandleTick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0, app.updateCount);
}

TEST_F(ScreenLoopTest, PushedEventsCarryTheirCode)
{
    // Pushed events come out in push order, the user event keeping its code.
    PushUserEvent(USEREVENT_SAVE);
    PushQuitEvent();
    const std::vector<SDL_Event> pushed = CSdlEvents::TakeAll();
    ASSERT_EQ(2u, pushed.size());
    EXPECT_EQ(SDL_USEREVENT, pushed[0].type);
    EXPECT_EQ(USEREVENT_SAVE, pushed[0].user.code);
    EXPECT_EQ(SDL_QUIT, pushed[1].type);
}
