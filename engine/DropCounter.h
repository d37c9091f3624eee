// Counts events that would flood the log one line each and says when to log them: the first
// at once, later ones at most once per period as a count, and the rest at the end.
#pragma once

#include <cstdint>
#include <string>

// Not thread-safe: the owner guards it.
class CDropCounter
{
public:
    // Shortest time between two lines about the same kind of event.
    static constexpr std::int64_t kDefaultPeriodMs = 60000;

    // what: the events, as they follow the count ("datagrams ignored that came from ..."). An
    // empty one makes the lines "<count> <detail>", the detail naming the events itself.
    explicit CDropCounter(std::string what = std::string(), std::int64_t periodMs = kDefaultPeriodMs);

    // Counts one event with its detail. Returns the line to log now, or "" when the event is
    // only counted: "<count> <what> (last: <detail>)".
    std::string Count(const std::string& detail, std::int64_t nowMs);
    // A line for the events counted and not yet logged, or "".
    std::string Flush();
    // Events counted since the start, logged or not.
    std::uint64_t GetTotal() const { return mTotal; }

private:
    std::string Take(std::int64_t nowMs);

    const std::string mWhat;
    const std::int64_t mPeriodMs;
    std::uint64_t mPending = 0;
    std::uint64_t mTotal = 0;
    bool mLogged = false;
    std::int64_t mLastLogMs = 0;
    std::string mLastDetail;
};
