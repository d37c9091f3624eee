// Shared helpers of the widget tests: the built resource set loaded once, a recording sound sink, pixel look-ups.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/AudioManager.h"
#include "gui/FontManager.h"
#include "gui/Screen.h"
#include "shared/resources/GlyphManager.h"
#include "shared/resources/SkinManager.h"
#include "shared/resources/Surface.h"

namespace widgettest {

// The background of the root area in the widget tests that look at pixels.
const CColour8 kRootColour(40, 40, 40);

// The folder beside or above the test program that holds the resource set
// (fonts, glyphs, skin, audio); empty when the build has not written it.
inline std::string FindResourceSet()
{
    namespace fs = boost::filesystem;
    char exe[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0)
        return std::string();
    boost::system::error_code error;
    for (fs::path folder = fs::path(exe).parent_path(); !folder.empty() && folder != folder.root_path();
         folder = folder.parent_path())
    {
        if (fs::is_directory(folder / "fonts", error) && fs::is_directory(folder / "glyphs", error)
            && fs::is_directory(folder / "skin", error))
            return folder.string();
    }
    return std::string();
}

// Loads the fonts of the resource set into the global font manager (every
// call: other tests load their own), and the glyph pages and skin once per
// test program. False when there is no resource set.
inline bool LoadResourceSet()
{
    static const std::string folder = FindResourceSet();
    static bool loaded = false;
    if (folder.empty())
        return false;
    gFontManager.LoadFolder(folder + "/fonts");
    if (!loaded)
    {
        gGlyphManager.Load(folder + "/glyphs");
        gSkinManager.Load(folder + "/skin");
        loaded = true;
    }
    return true;
}

// Records every sound requested of the audio manager. Creates a silent
// manager for the scope when none exists; with noManager the global stays
// null (and nothing can be recorded).
class CRecordingSounds
{
public:
    explicit CRecordingSounds(bool noManager = false)
    {
        mSaved = gAudioManager;
        if (noManager)
        {
            gAudioManager = nullptr;
            return;
        }
        mOwned = new CAudioManager(false);
        gAudioManager = mOwned;
        mOwned->SetPlayListener([this](const std::string& name) { played.push_back(name); });
    }
    ~CRecordingSounds()
    {
        gAudioManager = mSaved;
        delete mOwned;
    }
    CRecordingSounds(const CRecordingSounds&) = delete;
    CRecordingSounds& operator=(const CRecordingSounds&) = delete;

    // Returns what was played so far and forgets it.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(played);
        return taken;
    }

    std::vector<std::string> played;

private:
    CAudioManager* mOwned = nullptr;
    CAudioManager* mSaved = nullptr;
};

// A widget test: the resource set, TrueType, an 800 x 600 off-screen screen
// (32-bit) and a root area filled with its background.
class CWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!LoadResourceSet())
            GTEST_SKIP() << "the resource set is not built (target tarvo_resource_set)";
        ASSERT_TRUE(trueType.ok);
    }

    // Paints the root (or the area) and forgets the dirty list.
    void Paint(CArea& area)
    {
        area.Paint();
        ClearDirtyRects();
    }
    CColour8 Pixel(int x, int y) const { return guitest::PixelAt(screen.surface, x, y); }
    // Counts the pixels of the rectangle that have the colour.
    int CountColour(const CRect& rect, const CColour8& colour) const
    {
        int count = 0;
        for (int y = rect.GetY(); y < rect.GetBottom(); ++y)
            for (int x = rect.GetX(); x < rect.GetRight(); ++x)
                if (Pixel(x, y) == colour)
                    ++count;
        return count;
    }
    // The bounding box of the points (x, y) inside rect for which hit is
    // true; empty when there are none.
    template <typename THit>
    static CRect BoundingBox(const CRect& rect, THit hit)
    {
        int x1 = rect.GetRight(), y1 = rect.GetBottom(), x2 = -1, y2 = -1;
        for (int y = rect.GetY(); y < rect.GetBottom(); ++y)
            for (int x = rect.GetX(); x < rect.GetRight(); ++x)
                if (hit(x, y))
                {
                    x1 = std::min(x1, x);
                    y1 = std::min(y1, y);
                    x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
        if (x2 < 0)
            return CRect();
        return CRect(x1, y1, static_cast<uint32_t>(x2 - x1 + 1), static_cast<uint32_t>(y2 - y1 + 1));
    }
    // The bounding box of the pixels inside rect that differ from colour.
    CRect InkBox(const CRect& rect, const CColour8& colour) const
    {
        return BoundingBox(rect, [&](int x, int y) { return Pixel(x, y) != colour; });
    }

    guitest::CTrueType trueType;
    guitest::COffscreenScreen screen{800, 600, 32};
};

// A widget test with a plain root area over the whole screen, the screen's
// root while each test runs.
class CRootTest : public CWidgetTest
{
protected:
    void SetUp() override
    {
        CWidgetTest::SetUp();
        if (IsSkipped())
            return;
        SetRootArea(&root);
    }
    void TearDown() override { SetRootArea(nullptr); }

    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

// A dialog test: a root over the whole screen that records what it hears
// (the closing dialogs above all) into log, the sounds played, and keys and
// clicks sent through the root.
class CDialogTest : public CWidgetTest
{
protected:
    void SetUp() override
    {
        CWidgetTest::SetUp();
        if (IsSkipped())
            return;
        SetRootArea(&root);
    }
    void TearDown() override { SetRootArea(nullptr); }

    bool Key(bool down, uint32_t key) { return guitest::SendKey(root, down, key); }
    // A click 10 pixels into the area from its top left corner.
    void Click(CArea* area) { guitest::ClickInto(root, *area); }

    std::vector<std::string> log;
    CRecordingSounds sounds;
    guitest::CRecordingArea root{nullptr, CRect(0, 0, 800, 600), &log, "root"};
};

// The PNG a screenshot test is to write, from the environment variable;
// empty when unset (the test then skips: it needs a display).
inline std::string ScreenshotPath(const char* variable)
{
    const char* path = std::getenv(variable);
    return path == nullptr ? std::string() : std::string(path);
}

// A real 800 x 600 window with the resource set, for a screenshot test's
// scope; ok says whether it opened.
class CScreenshotWindow
{
public:
    CScreenshotWindow() { ok = LoadResourceSet() && InitVideo(VIDEO_800_600, false); }
    ~CScreenshotWindow()
    {
        SetRootArea(nullptr);
        mRoot.reset();
        if (ok)
            ShutdownVideo();
    }
    CScreenshotWindow(const CScreenshotWindow&) = delete;
    CScreenshotWindow& operator=(const CScreenshotWindow&) = delete;

    // A fresh dark grey root over the whole window, the screen's root in
    // place of the one before.
    CArea& NewRoot()
    {
        SetRootArea(nullptr);
        mRoot.reset(new CArea(nullptr, CRect(0, 0, 800, 600)));
        mRoot->SetBackground(CColour8(40, 40, 40));
        SetRootArea(mRoot.get());
        return *mRoot;
    }

    bool ok = false;

private:
    std::unique_ptr<CArea> mRoot;
};

// Renders what changed, shows it and saves the screen as a PNG.
inline bool SaveScreenshot(const std::string& path)
{
    Render();
    SDL_Flip(GetScreen());
    CSurface screen(GetScreen());
    return screen.ToImage().SavePng(path);
}

// A blue-grey band across the top of the root for a dialog to be seen over.
inline void AddBackdrop(CArea& root)
{
    CArea* backdrop = new CArea(&root, CRect(40, 40, 720, 120));
    backdrop->SetBackground(CColour8(90, 110, 140));
    root.AddChild(backdrop);
}

}  // namespace widgettest
