// The screen on a real X server (its own Xvfb): Render after fills reaching off the window keeps the process alive and the window's pixels right.
// With TARVO_SCREEN_PNG=/path/prefix the window is also saved as prefix-render.png and prefix-dialog.png.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "GuiTestSupport.h"
#include "gui/AudioManager.h"
#include "gui/Draw.h"
#include "gui/FontManager.h"
#include "shared/resources/Image.h"
#include "support/ScopedEnv.h"
#include "support/TestXServer.h"

using namespace guitest;

namespace {


// What the X server shows in SDL's window, read through the X library SDL
// already loaded.
bool ReadWindow(CImage& out)
{
    // Returns false unless SDL has a window on X11; SDL_VERSION must fill info.version first,
    // because SDL_GetWMInfo checks the caller's version before it fills the rest.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return false;
    // RTLD_NOLOAD returns a handle only if libX11 is already in the process, here loaded by SDL,
    // so no second copy of the library is ever loaded.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return false;
    // XSync and XGetImage are looked up by name in SDL's copy of the library instead of being
    // linked into the test.
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
    auto getImage = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
        dlsym(x11, "XGetImage"));
    bool ok = false;
    if (sync != nullptr && getImage != nullptr)
    {
        const int width = GetScreen()->w;
        const int height = GetScreen()->h;
        // SDL's lock is held around the Xlib calls so they do not interleave with SDL's own use of
        // the display; XSync with False waits until the server has handled every request Render
        // sent, without discarding queued events.
        info.info.x11.lock_func();
        sync(info.info.x11.display, False);
        // Reads the whole window from its origin at the screen's size, all planes, as packed
        // ZPixmap pixels.
        XImage* image = getImage(info.info.x11.display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
        info.info.x11.unlock_func();
        if (image != nullptr)
        {
            // Scales one masked field to 0..255: for mask 0xF800 the shift is 11 and top is 31, so
            // a field of 16 gives 16 * 255 / 31 = 131, and a field of 31 gives 255. A zero mask
            // returns 0 before the loop, which would otherwise never end.
            auto channel = [](unsigned long pixel, unsigned long mask) {
                if (mask == 0)
                    return 0u;
                int shift = 0;
                while (((mask >> shift) & 1) == 0)
                    ++shift;
                const unsigned long value = (pixel & mask) >> shift;
                const unsigned long top = mask >> shift;
                return static_cast<unsigned>(value * 255 / top);
            };
            out = CImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    // XGetPixel and XDestroyImage are Xlib macros that call through the image's
                    // own function table, so they need no symbol from the library.
                    const unsigned long pixel = XGetPixel(image, x, y);
                    out.SetPixel(x, y, CColour8(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                        channel(pixel, image->blue_mask)));
                }
            }
            XDestroyImage(image);
            ok = true;
        }
    }
    // Drops only the reference taken by the NOLOAD open; SDL's own reference keeps the library
    // loaded.
    dlclose(x11);
    return ok;
}

// Writes prefix-name.png only when TARVO_SCREEN_PNG is set and not empty; otherwise the picture is
// dropped.
void SavePicture(const CImage& picture, const std::string& name)
{
    const char* prefix = getenv("TARVO_SCREEN_PNG");
    if (prefix != nullptr && *prefix != '\0')
        picture.SavePng(std::string(prefix) + "-" + name + ".png");
}

// The same values are used by Draw and by the pixel checks, so a check fails if the window shows
// any other shade.
const CColour8 kGrey(60, 64, 72);
const CColour8 kScreenRed(220, 30, 30);
const CColour8 kScreenBlue(30, 60, 220);

// A screen whose fills run over every edge of the window.
class CPictureArea : public CArea
{
public:
    // Sized like the 800 x 600 window, so area coordinates are window pixels.
    explicit CPictureArea(TFontEntry* font) : CArea(nullptr, 800, 600) { SetFont(font); }
    void Draw() override
    {
        Fill(kGrey);
        // Runs past the right and bottom edges: only 700..799 by 500..599 is on the window.
        FillRect(CRect(700, 500, 300, 300), kScreenRed);
        // Starts above and left of the window: only 0..49 by 0..49 is on it.
        FillRect(CRect(-50, -50, 100, 100), kScreenBlue);
        // Crosses both side edges; the test reads it at (799, 260).
        FillRect(CRect(-100, 250, 5000, 20), CColour8(90, 90, 100));
        HatchRect(CRect(100, 120, 240, 60), false);
        FillRect(CRect(400, 120, 240, 60), CColour8(40, 40, 40));
        HatchRect(CRect(400, 120, 240, 60), true);
        SetTextColour(CColour8(230, 230, 230));
        DrawText("Render after fills that reach off the window", CPoint(400, 320), 2, 2, true);
        DrawText("left aligned", CPoint(100, 380), 0, 0, true);
        DrawText("right aligned", CPoint(700, 380), 1, 0, true);
        DrawText("VERTICAL", CPoint(40, 420), 0, 0, false);
        DrawLine(100, 410, 700, 410, CColour8(200, 200, 0));
    }
};

class CPictureDialog : public CArea
{
public:
    // The test reads the dialog's background at (250, 240).
    CPictureDialog(CArea* parent, TFontEntry* font) : CArea(parent, 320, 140)
    {
        SetFont(font);
        SetBackground(CColour8(30, 34, 44));
        SetForeground(CColour8(180, 200, 230));
    }
    void Draw() override
    {
        // The base drawing runs first, so the text lands on top of whatever it paints.
        CArea::Draw();
        SetTextColour(GetForeground());
        DrawText("A modal dialog", CPoint(GetWidth() / 2, GetHeight() / 2), 2, 2, true);
    }
};

}  // namespace

TEST(ScreenXvfbTest, RenderAfterFillsOffTheWindow)
{
    // Starts its own Xvfb; an empty display name means it could not start, and the test is
    // skipped.
    CTestXServer xvfb;
    if (xvfb.display.empty())
        GTEST_SKIP() << "Xvfb could not be started";
    // Ends any earlier SDL so InitVideo starts it again under the DISPLAY and driver set below.
    SDL_Quit();
    CImage picture;
    {
        CScopedEnv display("DISPLAY", xvfb.display);
        CScopedEnv driver("SDL_VIDEODRIVER", "x11");
        ASSERT_TRUE(InitVideo(VIDEO_800_600, false));
        ASSERT_EQ(CRect(0, 0, 800, 600), GetScreenRect());
        TFontEntry font(FindTestFontPath());
        CPictureArea root(&font);
        SetRootArea(&root);
        root.SetRect(GetScreenRect());
        // Rectangles wholly or partly outside, and an overfull list, on top.
        SDL_Rect outside = {-300, -300, 200, 200};
        // This rectangle lies wholly off the window; the next one is only partly on it. Render has
        // to cope with both.
        AddDirtyRect(outside);
        AddDirtyRectangle(CRect(790, 0, 100000, 100000));
        Render();

        // The checks pair corners inside the red and blue fills with grey pixels just outside
        // them, such as (50, 50) and (699, 499).
        ASSERT_TRUE(ReadWindow(picture));
        EXPECT_EQ(kScreenRed, picture.GetPixel(750, 550));
        EXPECT_EQ(kScreenRed, picture.GetPixel(799, 599));
        EXPECT_EQ(kScreenRed, picture.GetPixel(700, 500));
        EXPECT_EQ(kScreenBlue, picture.GetPixel(0, 0));
        EXPECT_EQ(kScreenBlue, picture.GetPixel(49, 49));
        EXPECT_EQ(kGrey, picture.GetPixel(50, 50));
        EXPECT_EQ(kGrey, picture.GetPixel(699, 499));
        EXPECT_EQ(CColour8(90, 90, 100), picture.GetPixel(799, 260));
        SavePicture(picture, "render");

        // A dialog over it: the screen dimmed once, the dialog framed on top.
        for (int i = 0; i < kMaxDirtyRects + 10; ++i)
            AddDirtyRectangle(CRect(i % 900, 590, 20, 20));
        root.OpenDialog(new CPictureDialog(&root, &font), false);
        Render();
        ASSERT_TRUE(ReadWindow(picture));
        // The bottom-right pixel lies outside the dialog and is dimmed to half red; dimming it
        // twice would give a quarter.
        EXPECT_EQ(kScreenRed * 0.5f, picture.GetPixel(799, 599));
        EXPECT_EQ(CColour8(30, 34, 44), picture.GetPixel(400 - 150, 300 - 60));
        SavePicture(picture, "dialog");

        // The root is cleared before root and font leave the block, so the screen keeps no pointer
        // to them.
        SetRootArea(nullptr);
        ShutdownVideo();
        SDL_Quit();
    }
}
