// Video set-up and tear-down on SDL's dummy driver: the window, audio manager, TrueType, caption, failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GuiTestSupport.h"
#include "gui/AudioManager.h"
#include "gui/Draw.h"
#include "gui/Screen.h"
#include "support/ScopedEnv.h"

using namespace guitest;

TEST(ScreenVideoTest, InitAndShutdownAPass)
{
    SDL_Quit();
    ASSERT_TRUE(InitVideo(VIDEO_800_600, false));
    EXPECT_TRUE(IsVideoReady());
    EXPECT_EQ(VIDEO_800_600, GetVideoMode());
    EXPECT_EQ(CRect(0, 0, 800, 600), GetScreenRect());
    ASSERT_NE(nullptr, GetScreen());
    EXPECT_NE(nullptr, gAudioManager);
    EXPECT_EQ(0, GetLoopResult());
    EXPECT_STREQ("1", getenv("SDL_VIDEO_CENTERED"));
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("Tarvo", title);

    // The same mode again keeps the window.
    SDL_Surface* screen = GetScreen();
    SetVideoMode(VIDEO_800_600);
    EXPECT_EQ(screen, GetScreen());

    // Drawing reaches the window surface and Render pushes it without trouble.
    FillRect(CRect(790, 590, 50, 50), CColour8(255, 0, 0));
    Render();
    EXPECT_EQ(CColour8(255, 0, 0), PixelAt(GetScreen(), 799, 599));

    ShutdownVideo();
    EXPECT_FALSE(IsVideoReady());
    EXPECT_EQ(nullptr, GetScreen());
    EXPECT_EQ(nullptr, gAudioManager);
    EXPECT_EQ(VIDEO_NONE, GetVideoMode());
    EXPECT_EQ(CRect(0, 0, 0, 0), GetScreenRect());

    // A second pass opens the window again.
    ASSERT_TRUE(InitVideo(VIDEO_640_480, false));
    EXPECT_EQ(CRect(0, 0, 640, 480), GetScreenRect());
    ShutdownVideo();
    SDL_Quit();
}

TEST(ScreenVideoTest, WithoutSdlThePassGoesOnWithoutVideo)
{
    SDL_Quit();
    {
        CScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(InitVideo(VIDEO_800_600, true));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("Couldn't initialize SDL: ")) << out;
    }
    EXPECT_FALSE(IsVideoReady());
    EXPECT_NE(nullptr, gAudioManager);
    // Nothing to wait on: the loop returns 0 at once.
    EXPECT_EQ(0, RunEventLoop());
    FillRect(CRect(0, 0, 10, 10), CColour8(1, 2, 3));
    EXPECT_EQ(0, GetDirtyRectCount());
    ShutdownVideo();
    EXPECT_EQ(nullptr, gAudioManager);
    SDL_Quit();
}

// A window that cannot be opened leaves video not ready, with a message,
// instead of drawing into nothing.
TEST(ScreenVideoTest, FailedWindowLeavesVideoNotReady)
{
    SDL_Quit();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    SetVideoMode(VIDEO_NONE);
    testing::internal::CaptureStdout();
    // The dummy driver reports no desktop size, so a full-screen window at
    // the native size cannot be made.
    SetVideoMode(VIDEO_NATIVE);
    const std::string out = testing::internal::GetCapturedStdout();
    if (GetScreen() != nullptr)
    {
        SetVideoMode(VIDEO_NONE);
        SDL_Quit();
        GTEST_SKIP() << "this SDL opens a native window on the dummy driver";
    }
    EXPECT_FALSE(IsVideoReady());
    EXPECT_NE(std::string::npos, out.find("SDL_SetVideoMode: ")) << out;
    FillRect(CRect(0, 0, 10, 10), CColour8(1, 2, 3));
    EXPECT_EQ(0, GetDirtyRectCount());
    SetVideoMode(VIDEO_NONE);
    SDL_Quit();
}
