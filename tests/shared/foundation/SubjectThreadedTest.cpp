// Threaded subject notified from several threads and flushed on another one.
#include "shared/foundation/Observer.h"
#include "shared/foundation/SubjectThreaded.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace
{

// Collects the codes of each flush separately; used on the flushing thread only.
class CFlushRecorder : public CObserver
{
public:
    void Update(CSubject*, int code) override { mFlushes.back().push_back(code); }
    void Flush(CSubjectThreaded& subject)
    {
        mFlushes.emplace_back();
        subject.Flush();
    }
    std::vector<std::vector<int>> mFlushes;
};

// Producers notify from their own threads while a separate thread flushes;
// the recorder is attached and read on the flushing thread only.
void RunProducersAndFlusher(int producers, const std::function<void(CSubjectThreaded&, int)>& produce,
                            CFlushRecorder& recorder)
{
    CSubjectThreaded subject;
    std::atomic<bool> producing(true);
    std::atomic<bool> attached(false);
    std::thread flusher([&] {
        recorder.Observe(&subject);
        attached = true;
        while (producing)
        {
            recorder.Flush(subject);
            std::this_thread::yield();
        }
        recorder.Flush(subject);
        recorder.Unobserve(&subject);
    });
    if (!WaitFor(attached))
    {
        producing = false;
        flusher.join();
        FAIL() << "the flushing thread did not start";
    }
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back([&, p] { produce(subject, p); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    producing = false;
    flusher.join();
}

} // namespace

TEST(SubjectThreaded, EveryCodeFromEveryThreadArrivesOnceInItsThreadsOrder)
{
    const int kProducers = 4;
    const int kCodesEach = 2000;
    CFlushRecorder recorder;
    RunProducersAndFlusher(
        kProducers,
        [&](CSubjectThreaded& subject, int p) {
            for (int i = 0; i < kCodesEach; ++i)
            {
                subject.Notify(p * kCodesEach + i);
            }
        },
        recorder);

    std::map<int, int> lastPerProducer;
    std::set<int> seen;
    for (const std::vector<int>& flush : recorder.mFlushes)
    {
        for (int code : flush)
        {
            EXPECT_TRUE(seen.insert(code).second) << "code " << code << " delivered twice";
            const int producer = code / kCodesEach;
            auto last = lastPerProducer.find(producer);
            if (last != lastPerProducer.end())
            {
                EXPECT_GT(code, last->second) << "out of order";
            }
            lastPerProducer[producer] = code;
        }
    }
    EXPECT_EQ(seen.size(), size_t(kProducers * kCodesEach));
}

TEST(SubjectThreaded, RepeatedCodesArriveAtMostOncePerFlushAndNoneIsLost)
{
    const int kProducers = 4;
    const int kRounds = 3000;
    const int kCodes = 6;
    CFlushRecorder recorder;
    RunProducersAndFlusher(
        kProducers,
        [&](CSubjectThreaded& subject, int p) {
            for (int i = 0; i < kRounds; ++i)
            {
                subject.Notify((p + i) % kCodes);
            }
        },
        recorder);

    std::set<int> everything;
    for (const std::vector<int>& flush : recorder.mFlushes)
    {
        const std::set<int> distinct(flush.begin(), flush.end());
        EXPECT_EQ(distinct.size(), flush.size()) << "a code arrived twice in one flush";
        everything.insert(flush.begin(), flush.end());
    }
    // The last flush runs after every producer has finished.
    EXPECT_EQ(everything.size(), size_t(kCodes));
}

// A notification from another thread while a flush runs waits for the flush to
// end, is not dropped when the queue is emptied, and goes to the next flush.
TEST(SubjectThreaded, NotificationDuringAFlushWaitsForTheNextOne)
{
    CSubjectThreaded subject;
    CFlushRecorder recorder;
    recorder.Observe(&subject);
    std::atomic<bool> inFlush(false);
    std::atomic<bool> leavingFlush(false);
    std::atomic<bool> notifyReturnedAfterFlush(false);
    std::thread other([&] {
        WaitFor(inFlush);
        subject.Notify(9);
        notifyReturnedAfterFlush = leavingFlush.load();
    });

    class CSlowObserver : public CObserver
    {
    public:
        CSlowObserver(std::atomic<bool>& in, std::atomic<bool>& leaving) : mIn(in), mLeaving(leaving) {}
        void Update(CSubject*, int) override
        {
            mIn = true;
            // Leave the other thread time to reach the mutex.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            mLeaving = true;
        }

    private:
        std::atomic<bool>& mIn;
        std::atomic<bool>& mLeaving;
    } slow(inFlush, leavingFlush);
    slow.Observe(&subject);

    subject.Notify(1);
    recorder.Flush(subject);
    other.join();
    slow.Unobserve(&subject);
    recorder.Flush(subject);

    EXPECT_TRUE(notifyReturnedAfterFlush);
    ASSERT_EQ(recorder.mFlushes.size(), 2u);
    EXPECT_EQ(recorder.mFlushes[0], std::vector<int>({1}));
    EXPECT_EQ(recorder.mFlushes[1], std::vector<int>({9}));
}
