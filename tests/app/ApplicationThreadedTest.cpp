// The application object in-process and headless, with the real engine finding fake units on loopback.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "app/Application.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "gui/Area.h"
#include "gui/AudioManager.h"
#include "gui/Screen.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/resources/LanguageManager.h"
#include "shared/resources/SkinManager.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
// Runs a condition on every tick of the passes and pushes SDL's quit event once it holds,
// or once the deadline has passed (the test then sees the condition false).
class CQuittingApplication : public CApplication
{
public:
    CQuittingApplication(int argc, char** argv, const CEngineSettings& settings, std::function<bool()> condition)
        : CApplication(argc, argv, settings), mCondition(std::move(condition)),
          mDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs))
    {
    }

    void Update(float elapsedSeconds) override
    {
        CApplication::Update(elapsedSeconds);
        ++ticks;
        rootIsScreen = rootIsScreen && GetRootArea() == GetScreen();
        rootRect = GetScreen()->GetRect();
        if (!mQuitPushed && (mCondition() || std::chrono::steady_clock::now() > mDeadline))
        {
            mQuitPushed = true;
            PushQuitEvent();
        }
    }

    int ticks = 0;
    bool rootIsScreen = true;
    CRect rootRect;

private:
    std::function<bool()> mCondition;
    std::chrono::steady_clock::time_point mDeadline;
    bool mQuitPushed = false;
};

class ApplicationTest : public ::testing::Test
{
protected:
    ApplicationTest() : mHome("HOME", mHomeDir.Path()) {}

    void SetUp() override
    {
        for (unsigned i = 0; i < 2; ++i)
        {
            ASSERT_GE(mHost.AddUnit(CFakeUnitState::MakeDefault(i + 1, kFirstUnit + i)), 0) << mHost.GetLastError();
        }
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mSettings.discoveryTarget = CIpAddress(kDiscoveryAddress, mHost.GetDiscoveryPort());
    }

    void TearDown() override
    {
        mHost.Stop();
        gApplication = APPLICATION_TARVO;
        gSkinManager.SetSkin(mSkinBefore);
    }

    // The lines of the log files the application wrote, "[Sender] text" without the time stamp.
    std::vector<std::string> LogLines(const std::string& application = "Tarvo") const
    {
        std::vector<std::string> lines;
        // Documents/<brand>/<application>/Logs; the brand depends on the identity.
        const boost::filesystem::path documents = boost::filesystem::path(mHomeDir.Path()) / "Documents";
        std::vector<boost::filesystem::path> files;
        boost::system::error_code ec;
        for (boost::filesystem::recursive_directory_iterator it(documents, ec), end; !ec && it != end;
             it.increment(ec))
        {
            const boost::filesystem::path parent = it->path().parent_path();
            if (parent.filename() == "Logs" && parent.parent_path().filename() == application)
            {
                files.push_back(it->path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const boost::filesystem::path& file : files)
        {
            std::ifstream in(file.string());
            std::string line;
            while (std::getline(in, line))
            {
                const size_t stamp = line.find("] ");
                lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
            }
        }
        return lines;
    }

    // Index of the first line starting with the prefix at or after `from`; -1 when none.
    static int Find(const std::vector<std::string>& lines, const std::string& prefix, int from = 0)
    {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
        {
            if (lines[i].compare(0, prefix.size(), prefix) == 0)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    CTempDir mHomeDir;
    CScopedEnv mHome;
    CFakeUnitHost mHost;
    CEngineSettings mSettings;
    CArguments mArguments{{"/opt/tools/tarvo"}};
    std::string mSkinBefore = gSkinManager.GetSkin();
};

TEST_F(ApplicationTest, BuildsAndTearsDownTheServicesInOrder)
{
    {
        CApplication application(mArguments.Count(), mArguments.Vector(), mSettings);
        EXPECT_NE(nullptr, gClock);
        EXPECT_NE(nullptr, gLogger);
        EXPECT_NE(nullptr, gLanguageManager);
        ASSERT_NE(nullptr, application.GetEngine());
        ASSERT_NE(nullptr, application.GetProxy());
        ASSERT_NE(nullptr, application.GetScreen());
        EXPECT_TRUE(application.GetEngine()->IsThreadRunning());
        EXPECT_EQ(VIDEO_800_600, application.GetVideoMode());
        EXPECT_TRUE(application.HasAudio());
        EXPECT_EQ(APPLICATION_TARVO, gApplication);
    }
    EXPECT_EQ(nullptr, gClock);
    EXPECT_EQ(nullptr, gLogger);
    EXPECT_EQ(nullptr, gLanguageManager);

    const std::vector<std::string> lines = LogLines();
    // Construction: the logger first, then the engine, then fonts, glyphs and skin.
    const int loggerOpen = Find(lines, "[Logger] Open");
    const int engineOpen = Find(lines, "[EngineThread] Open");
    const int fonts = Find(lines, "[FontManager] ");
    const int glyphs = Find(lines, "[GlyphManager] Loading");
    const int skin = Find(lines, "[SkinManager] Loading");
    ASSERT_EQ(0, loggerOpen);
    EXPECT_LT(loggerOpen, engineOpen);
    EXPECT_LT(engineOpen, fonts);
    EXPECT_LT(fonts, glyphs);
    EXPECT_LT(glyphs, skin);
    // Destruction: the proxy, the engine, the glyph statistics, the logger last.
    const int proxyClose = Find(lines, "[Proxy] Proxy received ", skin);
    const int engineClose = Find(lines, "[EngineThread] Close", skin);
    const int statistics = Find(lines, "[GlyphManager] Debug: ", skin);
    const int loggerClose = Find(lines, "[Logger] Close", skin);
    ASSERT_GT(proxyClose, skin);
    EXPECT_LT(proxyClose, engineClose);
    EXPECT_LT(engineClose, statistics);
    EXPECT_LT(statistics, loggerClose);
    EXPECT_EQ(static_cast<int>(lines.size()) - 1, loggerClose);
}

// argv[0] names the identity (only "hovrik" in any case is the sibling) and the skin, as spelled.
TEST_F(ApplicationTest, TheExecutableStemGivesIdentityAndSkin)
{
    struct TCase
    {
        const char* executable;
        TApplication identity;
        const char* skin;
        const char* folder;
    };
    const TCase cases[] = {
        {"/usr/local/bin/hovrik", APPLICATION_HOVRIK, "hovrik", "Hovrik"},
        {"HOVRIK.EXE", APPLICATION_HOVRIK, "HOVRIK", "Hovrik"},
        {"./hovrik2", APPLICATION_TARVO, "hovrik2", "Tarvo"},
        {"tarvo", APPLICATION_TARVO, "tarvo", "Tarvo"},
        {"C:\\Tools\\Tarvo.exe", APPLICATION_TARVO, "Tarvo", "Tarvo"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.executable);
        CArguments arguments({c.executable});
        {
            CApplication application(arguments.Count(), arguments.Vector(), mSettings);
            EXPECT_EQ(c.identity, gApplication);
            EXPECT_EQ(c.skin, gSkinManager.GetSkin());
        }
        // The identity chose the data folder the log went to.
        EXPECT_GE(Find(LogLines(c.folder), "[Logger] Close"), 0);
        gApplication = APPLICATION_TARVO;
    }
}

// The passes tick the application: the engine's answers reach the mirrors, and a quit ends
// the passes with 2, after which the refresh rate is logged.
TEST_F(ApplicationTest, PassesFillTheMirrorsAndEndOnQuit)
{
    CProxy* proxy = nullptr;
    auto filled = [&]() {
        CPrxVindManager* units = proxy ? proxy->GetPrxVindManager() : nullptr;
        if (units == nullptr || units->GetCount() != 2)
        {
            return false;
        }
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            const CPrxVind* mirror = units->GetPrxVind(i);
            if (mirror == nullptr || mirror->GetLabel().empty())
            {
                return false;
            }
        }
        return true;
    };
    {
        CQuittingApplication application(mArguments.Count(), mArguments.Vector(), mSettings, filled);
        proxy = application.GetProxy();
        EXPECT_EQ(0, RunPasses(application));
        EXPECT_TRUE(filled());
        std::vector<std::string> labels{proxy->GetPrxVindManager()->GetPrxVind(0)->GetLabel(),
                                        proxy->GetPrxVindManager()->GetPrxVind(1)->GetLabel()};
        std::sort(labels.begin(), labels.end());
        std::vector<std::string> expected{mHost.GetUnit(0).label, mHost.GetUnit(1).label};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, labels);
        EXPECT_GT(application.ticks, 1);
        // The root area covered the 800 x 600 window.
        EXPECT_TRUE(application.rootIsScreen);
        EXPECT_EQ(800u, application.rootRect.GetWidth());
        EXPECT_EQ(600u, application.rootRect.GetHeight());
        // Nothing of the pass is left behind.
        EXPECT_EQ(nullptr, gAudioManager);
        EXPECT_EQ(nullptr, GetRootArea());
        EXPECT_EQ(nullptr, GetApplicationHooks());
        // The engine and the mirrors stay for another pass.
        EXPECT_TRUE(application.GetEngine()->IsThreadRunning());
        EXPECT_GT(application.GetAverageFrameTime(), 0.0f);
        EXPECT_LT(application.GetAverageFrameTime(), 60.0f);
    }
    const std::vector<std::string> lines = LogLines();
    const int rate = Find(lines, "[Application] Average UI refresh rate was ");
    ASSERT_GE(rate, 0);
    EXPECT_NE("[Application] Average UI refresh rate was 0Hz", lines[static_cast<size_t>(rate)]);
    EXPECT_LT(rate, Find(lines, "[Proxy] Proxy received "));
}

// The engine's beeps sound through the pass's audio manager; between passes they are dropped.
TEST_F(ApplicationTest, EngineBeepsPlayOnlyDuringAPass)
{
    CApplication application(mArguments.Count(), mArguments.Vector(), mSettings);
    CMacro beeps;
    beeps.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepSuccess));
    beeps.Add(CMessage(TModuleId::Engine, TMessageId::ccBeepNegative));

    application.GetEngine()->SendToProxy(beeps);
    application.Update(kUiPeriod);

    ASSERT_TRUE(InitVideo(application.GetVideoMode(), application.HasAudio()));
    // The dummy driver gives the 800 x 600 window at 24 bits.
    ASSERT_NE(nullptr, ::GetScreen());
    EXPECT_EQ(800, ::GetScreen()->w);
    EXPECT_EQ(600, ::GetScreen()->h);
    EXPECT_EQ(24, ::GetScreen()->format->BitsPerPixel);
    ASSERT_NE(nullptr, gAudioManager);
    std::vector<std::string> played;
    gAudioManager->SetPlayListener([&](const std::string& name) { played.push_back(name); });
    application.GetEngine()->SendToProxy(beeps);
    application.Update(kUiPeriod);
    EXPECT_EQ((std::vector<std::string>{"success", "negative"}), played);
    ShutdownVideo();

    application.GetEngine()->SendToProxy(beeps);
    const std::uint32_t received = application.GetProxy()->GetReceivedCount();
    application.Update(kUiPeriod);
    EXPECT_GT(application.GetProxy()->GetReceivedCount(), received);
    EXPECT_EQ(2u, played.size());
}

// The frame time runs on the steady clock; the first tick of a pass only starts the measurement.
TEST_F(ApplicationTest, FrameTimeSkipsTheFirstTickOfAPass)
{
    CApplication application(mArguments.Count(), mArguments.Vector(), mSettings);
    application.LogRefreshRate();
    application.BeginRound();
    application.Update(kUiPeriod);
    EXPECT_EQ(0.0f, application.GetAverageFrameTime());
    application.LogRefreshRate();

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    application.Update(kUiPeriod);
    const float first = application.GetAverageFrameTime();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 60.0f);  // a frame time, not the time of day

    // The gap between passes is no frame.
    application.BeginRound();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    application.Update(kUiPeriod);
    EXPECT_EQ(first, application.GetAverageFrameTime());

    const std::vector<CLogLine> lines = gLogger->GetLines();
    int zero = 0;
    for (const CLogLine& line : lines)
    {
        zero += line.GetText() == "Average UI refresh rate was 0Hz" ? 1 : 0;
    }
    EXPECT_EQ(2, zero);
}

// Without a video driver the passes stop after a few tries with a message, never spinning.
TEST_F(ApplicationTest, PassesGiveUpWhenVideoCannotStart)
{
    CApplication application(mArguments.Count(), mArguments.Vector(), mSettings);
    CScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    testing::internal::CaptureStdout();
    const int result = RunPasses(application);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, result);
    EXPECT_NE(std::string::npos, output.find("Couldn't initialize SDL"));
    EXPECT_NE(std::string::npos, output.find("Video could not be started (3 attempts); Tarvo ends."));
    EXPECT_EQ(nullptr, gAudioManager);
    EXPECT_EQ(nullptr, GetApplicationHooks());
}
}  // namespace
