// What the engine is told at construction, and the two seams read through it.
#include "engine/EngineSettings.h"

#include "shared/foundation/SteadyClock.h"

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
    return std::thread(std::move(body));
}
