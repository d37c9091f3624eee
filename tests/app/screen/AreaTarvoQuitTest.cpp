// Tests of the main screen's quit path: closing the window while units back up or restore asks
// first, naming them and what quitting leaves; a quit signal still quits; a confirmed close saves
// the log before the program ends.
#include "app/AppTestSupport.h"
#include "app/ProxyFixture.h"
#include "gui/GuiTestSupport.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/screen/AreaTarvo.h"
#include "gui/CaptionBar.h"
#include "gui/DialogMessage.h"
#include "gui/Label.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "platform/QuitSignals.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "support/ScopedValue.h"
#include "support/TempDir.h"

namespace
{
class AreaTarvoQuitTest : public ProxyFixture
{
protected:
    void SetUp() override
    {
        GiveUnits(3);
        for (std::int32_t i = 0; i < 3; ++i)
        {
            const std::uint8_t n = std::uint8_t(i + 1);
            GiveAddress(i, CIpAddress(10, 0, 0, n, std::uint16_t(4000 + n)));
            Give(i, TMessageId::GetLabel, CArgument(std::string("Unit ") + char('A' + i)));
        }
        screen.reset(new CAreaTarvo(nullptr, &proxy));
        screen->SetRect(CRect(0, 0, 800, 600));
        ResetEventState();
        SetRootArea(screen.get());
        ASSERT_TRUE(events.ok);
    }
    void TearDown() override
    {
        SetRootArea(nullptr);
        screen.reset();
        ResetEventState();
    }

    void Give(std::int32_t index, TMessageId id, const CArgument& value)
    {
        Feed(Reply(TModuleId::Vind, id, index, value));
    }
    void Work(std::int32_t index, TServiceWork work)
    {
        Give(index, TMessageId::ccGetServiceWork, CArgument(std::uint32_t(work)));
    }
    // The window's close button, as SDL reports it.
    static std::int32_t Close()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        return HandleEvent(event);
    }
    // A key as SDL sends it, pressed and released, through the loop's one-event function.
    static void KeyEvent(SDLKey key)
    {
        HandleEvent(guitest::TypedKeyEvent(true, key));
        HandleEvent(guitest::TypedKeyEvent(false, key));
    }
    // Lets the screen close a dialog whose result is set.
    void Tick() { screen->DispatchTick(0.1f); }
    // Hands every queued event to the loop's one-event function; the loop result after them.
    static std::int32_t HandleQueued()
    {
        for (const SDL_Event& event : guitest::CSdlEvents::TakeAll())
            HandleEvent(event);
        return GetLoopResult();
    }
    CDialogMessage* Question() const { return dynamic_cast<CDialogMessage*>(screen->GetDialog()); }

    guitest::CSdlEvents events;
    CScopedGlobals globals{MakeDate(2026, 12, 15), MakeTime(15, 57, 26)};
    widgettest::CRecordingSounds sounds;
    std::unique_ptr<CAreaTarvo> screen;
};

// Which units work decides the question; Cancel keeps the program, OK ends it.
TEST_F(AreaTarvoQuitTest, ClosingTheWindowWhileUnitsWorkAsksFirst)
{
    struct TCase
    {
        std::vector<TServiceWork> work;  // of units A, B, C
        std::string sentence;            // empty: no question, the window closes
        std::string names;
    };
    const TCase cases[] = {
        {{SERVICE_IDLE, SERVICE_IDLE, SERVICE_IDLE}, "", ""},
        {{SERVICE_RESTORE, SERVICE_IDLE, SERVICE_IDLE},
            "Quit now? A running restore stops and leaves its unit's lists cleared or partial",
            "Restoring: Unit A (10.0.0.1)"},
        {{SERVICE_IDLE, SERVICE_BACKUP, SERVICE_IDLE}, "Quit now? A running backup stops and writes no backup file",
            "Backing up: Unit B (10.0.0.2)"},
        // The read-back check after a restore is part of it.
        {{SERVICE_CHECK, SERVICE_BACKUP, SERVICE_RESTORE},
            "Quit now? A running restore leaves its unit's lists cleared or partial; a backup writes no file",
            "Restoring: Unit A (10.0.0.1), Unit C (10.0.0.3); backing up: Unit B (10.0.0.2)"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.names);
        for (std::int32_t i = 0; i < 3; ++i)
            Work(i, c.work[std::size_t(i)]);
        if (c.sentence.empty())
        {
            EXPECT_EQ(2, Close());
            ResetEventState();
            continue;
        }
        // A second close while the question shows changes nothing.
        EXPECT_EQ(0, Close());
        EXPECT_EQ(0, Close());
        CDialogMessage* question = Question();
        ASSERT_NE(nullptr, question);
        EXPECT_EQ("QUIT?", question->GetCaptionBar()->GetText());
        EXPECT_EQ(c.sentence, question->GetMessageLabel()->GetText());
        EXPECT_EQ(c.names, question->GetLinkLabel()->GetText());
        EXPECT_TRUE(question->GetCancelButton()->IsVisible());

        KeyEvent(SDLK_ESCAPE);
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
        EXPECT_EQ(0, HandleQueued());

        EXPECT_EQ(0, Close());
        ASSERT_NE(nullptr, Question());
        KeyEvent(SDLK_RETURN);
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
        EXPECT_EQ(2, HandleQueued());
        ResetEventState();
        // A new screen: the confirmation holds for the program's end only.
        SetRootArea(nullptr);
        screen.reset(new CAreaTarvo(nullptr, &proxy));
        screen->SetRect(CRect(0, 0, 800, 600));
        SetRootArea(screen.get());
    }
}

// A dialog that is open when the window is closed stays; the question follows when it closes, or
// the window closes then when the work has ended meanwhile.
TEST_F(AreaTarvoQuitTest, TheQuestionWaitsForTheOpenDialog)
{
    for (const bool workEnds : {false, true})
    {
        SCOPED_TRACE(workEnds ? "the work ends meanwhile" : "the work goes on");
        Work(0, SERVICE_RESTORE);
        CMacro report;
        CMessage failure(TModuleId::Engine, TMessageId::ccBeepFailure);
        failure.SetArgument1(CArgument(std::string("Backup failed: for 30 seconds the unit did not answer a list's action "
                                                   "count. The backup file from before is kept\nUnit B (10.0.0.2)")));
        report.Add(failure);
        proxy.Receive(report);
        Tick();
        CDialogMessage* message = Question();
        ASSERT_NE(nullptr, message);
        EXPECT_EQ(0, Close());
        EXPECT_EQ(message, screen->GetDialog());
        if (workEnds)
            Work(0, SERVICE_IDLE);
        KeyEvent(SDLK_RETURN);
        Tick();
        if (workEnds)
        {
            EXPECT_EQ(nullptr, screen->GetDialog());
            EXPECT_EQ(2, HandleQueued());
            ResetEventState();
            continue;
        }
        ASSERT_NE(nullptr, Question());
        EXPECT_EQ("QUIT?", Question()->GetCaptionBar()->GetText());
        EXPECT_EQ("Restoring: Unit A (10.0.0.1)", Question()->GetLinkLabel()->GetText());
        KeyEvent(SDLK_ESCAPE);
        Tick();
    }
}

// A caught Ctrl+C or kill ends the program through the same quit event without a question.
TEST_F(AreaTarvoQuitTest, AQuitSignalQuitsWithoutAsking)
{
    // The child runs the test again from its start: no fork of a process with threads.
    const std::string style = ::testing::FLAGS_gtest_death_test_style;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    Work(0, SERVICE_RESTORE);
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            ::raise(SIGTERM);
            ::_exit(Close() == 2 && screen->GetDialog() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::testing::FLAGS_gtest_death_test_style = style;
    // Without the signal the same close asks.
    EXPECT_EQ(0, Close());
    EXPECT_NE(nullptr, Question());
}

// The confirmed close has written the log before the quit event ends the loop.
TEST_F(AreaTarvoQuitTest, AConfirmedCloseSavesTheLogFirst)
{
    CTempDir data;
    const CScopedValue<boost::filesystem::path> dataDirectory(gDataDirectory, boost::filesystem::path(data.Path()));
    // The writes outlive the logger, whose last save may still write; the global is put back
    // first, whatever ends the test.
    std::mutex mutex;
    std::vector<std::vector<std::string>> writes;
    const std::unique_ptr<CLogger> logger(new CLogger(2, [&](const std::string&, const std::vector<std::string>& lines) {
        std::lock_guard<std::mutex> lock(mutex);
        writes.push_back(lines);
        return true;
    }));
    const CScopedValue<CLogger*> globalLogger(gLogger, logger.get());

    Work(1, SERVICE_BACKUP);
    EXPECT_EQ(0, Close());
    ASSERT_NE(nullptr, Question());
    KeyEvent(SDLK_RETURN);
    Tick();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(writes.empty());
        const std::vector<std::string>& saved = writes.back();
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [](const std::string& line) {
            return line.find("Quit confirmed while units are at work") != std::string::npos;
        }));
    }
    EXPECT_EQ(2, HandleQueued());
}
}  // namespace
