// Helpers of the unit-object tests: waiting for a condition, a test logger, message builders.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shared/foundation/Logger.h"
#include "shared/values/Argument.h"
#include "shared/values/Message.h"

// Tests the condition every few milliseconds until it holds or the generous deadline passes.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Installs a logger of its own as gLogger for the lifetime of the object (make it before any
// unit and destroy it after the last), so that tests can read what was logged.
class CTestLogger
{
public:
    CTestLogger() : mSaved(gLogger), mLogger(std::make_unique<CLogger>(2)) { gLogger = mLogger.get(); }
    ~CTestLogger() { gLogger = mSaved; }
    CTestLogger(const CTestLogger&) = delete;
    CTestLogger& operator=(const CTestLogger&) = delete;

    // Texts of the lines of one sender that contain the fragment.
    std::vector<std::string> Find(const std::string& sender, const std::string& fragment) const
    {
        std::vector<std::string> found;
        for (const CLogLine& line : mLogger->GetLines())
        {
            if (line.GetSender() == sender && line.GetText().find(fragment) != std::string::npos)
            {
                found.push_back(line.GetText());
            }
        }
        return found;
    }

private:
    CLogger* mSaved;
    std::unique_ptr<CLogger> mLogger;
};

// A module-90 request for unit `index` with its first argument.
inline CMessage MakeUnitRequest(TMessageId id, const CArgument& argument = CArgument(), int index = 0)
{
    CMessage message(TModuleId::Vind, id);
    message.SetIndex1(index);
    message.SetArgument1(argument);
    return message;
}
