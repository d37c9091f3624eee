// What the engine is told at construction, and the two seams read through it.
#include "engine/EngineSettings.h"

#include "shared/foundation/SteadyClock.h"

#include <pthread.h>

#include <utility>

std::int64_t CEngineSettings::GetSteadyMilliseconds() const
{
    return steadyMilliseconds ? steadyMilliseconds() : ::GetSteadyMilliseconds();
}

std::thread CEngineSettings::StartThread(const std::string& name, std::function<void()> body) const
{
    if (startThread)
    {
        return startThread(name, std::move(body));
    }
    // The thread names itself first, so that top -H and a debugger tell the threads apart.
    const std::string shortName = name.substr(0, kMaxThreadNameLength);
    return std::thread([shortName, body = std::move(body)]() {
        ::pthread_setname_np(::pthread_self(), shortName.c_str());
        body();
    });
}
