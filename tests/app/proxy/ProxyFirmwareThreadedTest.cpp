// The firmware mirrors against the real engine and a firmware store in a temporary data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "app/AppTestSupport.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxFirmware.h"
#include "app/proxy/PrxFirmwareManager.h"
#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Observer.h"
#include "shared/foundation/names/Notify.h"
#include "support/TempDir.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace fs = boost::filesystem;

namespace
{

// Fills the file with 'x' bytes. Only the byte count matters, because the test later checks each
// mirror's size and size text against these counts.
void WriteFileOfSize(const fs::path& path, std::size_t bytes)
{
    std::ofstream out(path.string(), std::ios::binary);
    out << std::string(bytes, 'x');
}

// Counts only NOTIFY_LIST updates and ignores every other code. The test can then check that the
// list announced itself exactly once.
class CListCounter : public CObserver
{
public:
    void Update(CSubject*, int code) override { lists += code == NOTIFY_LIST ? 1 : 0; }
    int lists = 0;
};

class ProxyFirmwareTest : public ::testing::Test
{
protected:
    // Saves both folder globals, then builds a temporary data folder and application folder with
    // three firmware files. The globals are set before the engine is created. TearDown restores
    // them, so later tests see the original folders.
    void SetUp() override
    {
        mSavedData = gDataDirectory;
        mSavedApplication = gApplicationDirectory;
        const fs::path data = fs::path(mTemp.Path()) / "data";
        const fs::path application = fs::path(mTemp.Path()) / "app";
        fs::create_directories(application / "firmware");
        fs::create_directories(data / "Firmware" / "User");
        // The sizes are chosen to give three size texts. 100 stays "100". 3000 / 1024 = 2.93,
        // which truncates to "2kB". 2000000 / 1048576 = 1.91, which truncates to "1MB".
        WriteFileOfSize(application / "firmware" / "kalvind_1_05.bin", 100);
        WriteFileOfSize(application / "firmware" / "kalvind_1_10.bin", 3000);
        WriteFileOfSize(data / "Firmware" / "User" / "own build.bin", 2000000);
        gDataDirectory = data;
        gApplicationDirectory = application;

        // No units: discovery goes to the empty host's socket on loopback.
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        CEngineSettings settings;
        settings.discoveryTarget = CIpAddress(0x7F000001, mHost.GetDiscoveryPort());
        mEngine.reset(new CEngine(settings));
        mProxy.reset(new CProxy(mEngine.get()));
        // No tap sits in between: the engine's macros go straight to the proxy.
        mEngine->SetProxy(mProxy.get());
    }

    // The mirrors go before the engine, and the fake host stops only after the engine and its
    // threads are gone.
    void TearDown() override
    {
        mProxy.reset();
        mEngine.reset();
        mHost.Stop();
        gDataDirectory = mSavedData;
        gApplicationDirectory = mSavedApplication;
    }

    // Each pass delivers the engine's macros and ends one GUI frame before testing the condition.
    // The deadline is checked only after the condition, so a condition met on the last frame still
    // counts.
    bool RunUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        for (;;)
        {
            mEngine->DeliverToProxy();
            mProxy->Update(0.05f);
            if (condition())
            {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    CTempDir mTemp;
    fs::path mSavedData;
    fs::path mSavedApplication;
    CFakeUnitHost mHost;
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CProxy> mProxy;
};

TEST_F(ProxyFirmwareTest, TheMirrorsListTheStoresFilesWithPathDateAndSize)
{
    const fs::path store = gDataDirectory / "Firmware";
    struct Expected
    {
        fs::path path;
        std::uint32_t size;
        const char* sizeText;
    };
    // Files written to the application's firmware folder are expected under the store's Factory
    // folder. The user file keeps its User folder.
    const std::vector<Expected> expected = {
        {store / "Factory" / "kalvind_1_05.bin", 100, "100"},
        {store / "Factory" / "kalvind_1_10.bin", 3000, "2kB"},
        {store / "User" / "own build.bin", 2000000, "1MB"},
    };
    CPrxFirmwareManager* list = mProxy->GetPrxFirmwareManager();
    CListCounter counter;
    counter.Observe(list);

    // The wait also checks each size, not only the count. This makes sure every mirror's size
    // reply has arrived, and not just its label.
    ASSERT_TRUE(RunUntil([&]() {
        if (list->GetCount() != expected.size())
        {
            return false;
        }
        for (const Expected& file : expected)
        {
            // The lookup uses generic_string, so the names carry forward slashes on every
            // platform.
            const CPrxFirmware* mirror = list->FindByName(file.path.generic_string());
            if (!mirror || mirror->GetSize() != file.size)
            {
                return false;
            }
        }
        return true;
    })) << list->GetCount() << " mirrors";

    for (const Expected& file : expected)
    {
        SCOPED_TRACE(file.path.generic_string());
        const CPrxFirmware* mirror = list->FindByName(file.path.generic_string());
        ASSERT_NE(nullptr, mirror);
        EXPECT_EQ(file.path.generic_string(), mirror->GetLabel());
        EXPECT_EQ(file.path.filename().string(), mirror->GetFileName());
        // The expected date is built from the real file on disk.
        EXPECT_EQ(CDate(file.path), mirror->GetDate());
        EXPECT_EQ(file.sizeText, mirror->GetSizeText());
        EXPECT_EQ(list->IndexOf(mirror), mirror->GetIndex());
    }
    // The counter observed the list before any frame ran, so the three files arrived in one list
    // notification.
    EXPECT_EQ(1, counter.lists);
    // The engine's list answers neither the folder nor the selection.
    EXPECT_EQ("", list->GetPath());
    EXPECT_EQ(-1, list->GetSelection());
}
}
