// Bounds how long a backup or restore may wait on its unit: it ends once it has made no progress
// (no item newly read or confirmed) for a while, whatever else the unit answers, and in any case
// once it has run longer than its size allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How long a work may make no progress, and take in all.
struct CProgressLimits
{
    // A work that has read or confirmed nothing new for this long ends.
    static constexpr std::int64_t kStallMs = 30000;
    // The longest a work may take: kBaseMs, and kItemMs for every item it has taken up (a query
    // of a read, a command of a file). The largest restore the bounds allow (about 20,000 items)
    // took minutes at a tenth of the datagrams lost each way; this allows over an hour.
    static constexpr std::int64_t kBaseMs = 120000;
    static constexpr std::int64_t kItemMs = 250;

    std::int64_t stallMs = kStallMs;
    std::int64_t baseMs = kBaseMs;
    std::int64_t itemMs = kItemMs;
};

// No clock of its own: the owner passes the time, on a monotonic clock.
class CProgressWatch
{
public:
    enum TVerdict
    {
        WATCH_GOING,
        WATCH_STALLED,  // no progress for kStallMs
        WATCH_TOO_LONG  // longer than GetLimitMs since Begin
    };

    explicit CProgressWatch(const CProgressLimits& limits = CProgressLimits()) : mLimits(limits) {}

    // A work begins: `progress` and `items` are the owner's counts at this moment.
    void Begin(std::int64_t nowMs, std::size_t progress, std::size_t items);
    // `progress` counts the items read or confirmed so far (any change is progress); `items` the
    // items taken up so far, never fewer than before. A clock that stepped back starts both times
    // afresh (the owner's clock is monotonic: that happens only in tests).
    TVerdict Watch(std::int64_t nowMs, std::size_t progress, std::size_t items);
    std::int64_t GetLimitMs() const { return mLimits.baseMs + mLimits.itemMs * static_cast<std::int64_t>(mItems); }
    std::int64_t GetStallMs() const { return mLimits.stallMs; }
    // A length in the operator's words: "30 seconds", "1 hour and 12 minutes".
    static std::string DescribeMs(std::int64_t ms);

private:
    CProgressLimits mLimits;
    std::int64_t mStartMs = 0;
    std::int64_t mProgressMs = 0;
    std::size_t mProgress = 0;
    std::size_t mItems = 0;
};
