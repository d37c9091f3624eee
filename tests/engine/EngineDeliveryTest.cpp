// Engine: delivery of the outbound queue to the front end runs outside the queue's lock.
#include "engine/Engine.h"

#include "engine/MacroReceiver.h"
#include "tests/engine/EngineProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// A message told apart from the others by its second index.
CMacro TaggedMacro(std::int32_t tag)
{
    CMessage message(TModuleId::VindManager, TMessageId::GetCount);
    message.SetIndex2(tag);
    CMacro macro;
    macro.Add(message);
    return macro;
}

// A receiver that records the tags it gets; it can be made to stop inside Receive until
// released, or to throw at one tag.
class CGateReceiver : public CMacroReceiver
{
public:
    void Receive(const CMacro& macro) override
    {
        const std::int32_t tag = macro.GetMessageAt(0).GetIndex2();
        std::unique_lock<std::mutex> lock(mMutex);
        if (tag == mThrowAt)
        {
            mThrowAt = -1;
            throw std::runtime_error("receiver failed");
        }
        mTags.push_back(tag);
        mEntered = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return !mHold; });
    }

    void Hold() { std::lock_guard<std::mutex> lock(mMutex); mHold = true; }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHold = false;
        mChanged.notify_all();
    }
    void ThrowAt(std::int32_t tag) { std::lock_guard<std::mutex> lock(mMutex); mThrowAt = tag; }
    bool WaitEntered()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20), [this] { return mEntered; });
    }
    std::vector<std::int32_t> Tags() const { std::lock_guard<std::mutex> lock(mMutex); return mTags; }

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    bool mHold = false;
    bool mEntered = false;
    std::int32_t mThrowAt = -1;
    std::vector<std::int32_t> mTags;
};

// The queues alone: the engine thread is refused, so only the test touches them.
class EngineDeliveryTest : public ::testing::Test
{
protected:
    EngineDeliveryTest()
    {
        CEngineSettings settings;
        settings.startThread = RefuseThread("EngineThread");
        testing::internal::CaptureStderr();
        mEngine.reset(new CEngine(settings));
        testing::internal::GetCapturedStderr();
        mEngine->SetProxy(&mReceiver);
    }

    CGateReceiver mReceiver;
    std::unique_ptr<CEngine> mEngine;
};
}

TEST_F(EngineDeliveryTest, ANotifyingThreadDoesNotWaitForTheReceiver)
{
    mEngine->SendToProxy(TaggedMacro(1));
    mReceiver.Hold();
    std::thread gui([this] { mEngine->DeliverToProxy(); });
    ASSERT_TRUE(mReceiver.WaitEntered());

    // While the front end is busy with macro 1, a transport thread notifies.
    std::atomic<bool> queued(false);
    std::thread transport([this, &queued] {
        mEngine->NotifyProxy(TaggedMacro(2).GetMessageAt(0));
        queued.store(true);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!queued.load() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(queued.load()) << "the notification waited for the receiver";

    mReceiver.Release();
    gui.join();
    transport.join();
    // The macro queued during the delivery comes with the next one, after the earlier ones.
    EXPECT_EQ((std::vector<std::int32_t>{1}), mReceiver.Tags());
    mEngine->DeliverToProxy();
    EXPECT_EQ((std::vector<std::int32_t>{1, 2}), mReceiver.Tags());
}

TEST_F(EngineDeliveryTest, MacrosAReceiverDidNotTakeStayQueuedInOrder)
{
    for (std::int32_t tag = 1; tag <= 4; ++tag)
    {
        mEngine->SendToProxy(TaggedMacro(tag));
    }
    mReceiver.ThrowAt(2);
    EXPECT_THROW(mEngine->DeliverToProxy(), std::runtime_error);
    mEngine->SendToProxy(TaggedMacro(5));
    mEngine->DeliverToProxy();
    // The macro that failed is gone, as before; the rest keep their order.
    EXPECT_EQ((std::vector<std::int32_t>{1, 3, 4, 5}), mReceiver.Tags());
}
