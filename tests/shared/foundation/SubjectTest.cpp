// Observer pattern on one thread: delivery order, changes of the observer list during delivery, release.
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Observer.h"
#include "shared/foundation/Subject.h"
#include "shared/foundation/SubjectThreaded.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

typedef std::vector<std::string> TLog;

// Log entries read like "B:1"; CLoggingSubject uses the same format for its own "modified:code"
// entries.
std::string Entry(const std::string& name, int code)
{
    return name + ":" + std::to_string(code);
}

// Logs every code it hears as "name:code" and runs an optional action after.
class CRecorder : public CObserver
{
public:
    CRecorder(const std::string& name, TLog& log) : mName(name), mLog(log) {}

    // The entry is logged before mOnUpdate runs, so anything the action triggers appears after
    // this observer's own entry.
    void Update(CSubject* subject, int code) override
    {
        mLog.push_back(Entry(mName, code));
        mSubjects.push_back(subject);
        if (mOnUpdate)
        {
            mOnUpdate(subject, code);
        }
    }

    // Stops observing a subject as soon as it hears that the subject goes away.
    void LeaveOnRelease()
    {
        // The lambda captures this, so it is valid only while the recorder lives.
        mOnUpdate = [this](CSubject* subject, int code) {
            if (code == NOTIFY_RELEASE)
            {
                Unobserve(subject);
            }
        };
    }

    // Public so that each test can give an observer its own action; an empty function means Update
    // only records.
    std::function<void(CSubject*, int)> mOnUpdate;
    // Holds one pointer per Update call, in call order.
    std::vector<CSubject*> mSubjects;

private:
    std::string mName;
    TLog& mLog;
};

// Logs its SetModified calls and counts detaches and digest calculations.
class CLoggingSubject : public CSubject
{
public:
    explicit CLoggingSubject(TLog& log) : mLog(log) {}

    void SetModified(int code) override
    {
        mLog.push_back(Entry("modified", code));
        // The expected logs always put this entry after every observer's entry, so Notify reaches
        // SetModified only once delivery has finished.
        CSubject::SetModified(code);
    }
    void Detach(CObserver* observer) override
    {
        // Counts only the Detach calls that reach the subject;
        // UnobservingAnUnwatchedSubjectDoesNotDetach relies on this.
        ++mDetaches;
        CSubject::Detach(observer);
    }
    CDigest CalculateDigest() override
    {
        // Lets DigestIsCalculatedOnlyAfterAChange tell a cached digest from a fresh calculation.
        ++mCalculations;
        return CSubject::CalculateDigest();
    }

    int mDetaches = 0;
    int mCalculations = 0;

private:
    TLog& mLog;
};

class SubjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A, B and C are attached in this order, and the last one attached is called first, so
        // every full delivery runs C, B, A.
        for (const char* name : {"A", "B", "C"})
        {
            // The unique_ptr owns each recorder, so a reset or clear destroys it mid-test, and a
            // destroyed observer leaves the subject.
            mObservers.emplace_back(new CRecorder(name, mLog));
            mObservers.back()->Observe(&mSubject);
        }
    }
    // Index 0 is A, 1 is B and 2 is C.
    CRecorder& Observer(size_t i) { return *mObservers[i]; }

    TLog mLog;
    // mLog is declared first, so the subject's reference binds to a constructed log. mObservers is
    // declared last, so the recorders are destroyed before the subject and the log they point to.
    CLoggingSubject mSubject{mLog};
    std::vector<std::unique_ptr<CRecorder>> mObservers;
};

} // namespace

TEST(Subject, WithoutObserversOnlySetsModified)
{
    TLog log;
    CLoggingSubject subject(log);
    // With no observers, Notify still calls SetModified exactly once.
    subject.Notify(4);
    EXPECT_EQ(log, TLog({"modified:4"}));
}

TEST_F(SubjectTest, LastAttachedHearsFirstThenModifiedOnce)
{
    mSubject.Notify(1);
    EXPECT_EQ(mLog, TLog({"C:1", "B:1", "A:1", "modified:1"}));
    EXPECT_EQ(Observer(0).mSubjects, std::vector<CSubject*>({&mSubject}));
}

// Observers leave during a delivery in every way: themselves, one already
// called, one not yet called, or all of them. Nobody hears the code twice and
// nobody who left before their turn hears it.
TEST_F(SubjectTest, DetachingDuringDeliveryNeitherRepeatsNorSkipsWrongly)
{
    struct SCase
    {
        const char* what;
        size_t actor; // 0 A, 1 B, 2 C
        std::vector<size_t> leaving;
        TLog first;
        TLog second;
    };
    // Trace of "C detaches B, then itself": C logs C:1 and removes B before B's turn, then removes
    // itself after its own call; A still hears 1. On code 2 only A is left.
    const SCase cases[] = {
        {"C leaves itself", 2, {2}, {"C:1", "B:1", "A:1"}, {"B:2", "A:2"}},
        {"B leaves itself", 1, {1}, {"C:1", "B:1", "A:1"}, {"C:2", "A:2"}},
        {"B detaches C, already called", 1, {2}, {"C:1", "B:1", "A:1"}, {"B:2", "A:2"}},
        {"B detaches A, not yet called", 1, {0}, {"C:1", "B:1"}, {"C:2", "B:2"}},
        {"C detaches A and B", 2, {0, 1}, {"C:1"}, {"C:2"}},
        {"C detaches B, then itself", 2, {1, 2}, {"C:1", "A:1"}, {"A:2"}},
        {"A detaches everyone", 0, {0, 1, 2}, {"C:1", "B:1", "A:1"}, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clearing destroys the old recorders, which removes them from the subject. SetUp then
        // attaches a fresh A, B and C in the usual order.
        mObservers.clear();
        mLog.clear();
        SetUp();
        // The lambda captures this vector by reference; it stays alive through both Notify calls.
        std::vector<CRecorder*> leaving;
        for (size_t i : c.leaving)
        {
            leaving.push_back(&Observer(i));
        }
        Observer(c.actor).mOnUpdate = [&](CSubject* subject, int code) {
            // Acting on code 1 only means the second Notify shows the lasting result without any
            // further change.
            if (code == 1)
            {
                for (CRecorder* observer : leaving)
                {
                    observer->Unobserve(subject);
                }
            }
        };
        mSubject.Notify(1);
        TLog expected = c.first;
        expected.push_back("modified:1");
        EXPECT_EQ(mLog, expected);
        mLog.clear();
        mSubject.Notify(2);
        expected = c.second;
        expected.push_back("modified:2");
        EXPECT_EQ(mLog, expected);
    }
}

TEST_F(SubjectTest, ObserverDestroyedDuringDeliveryIsNotCalled)
{
    // B destroys A during its own turn, before A is called; the log ends with B and "modified".
    Observer(1).mOnUpdate = [&](CSubject*, int) { mObservers[0].reset(); };
    mSubject.Notify(1);
    EXPECT_EQ(mLog, TLog({"C:1", "B:1", "modified:1"}));
    mLog.clear();
    // Clearing the action stops the second delivery from resetting A's slot again.
    Observer(1).mOnUpdate = nullptr;
    mSubject.Notify(2);
    EXPECT_EQ(mLog, TLog({"C:2", "B:2", "modified:2"}));
}

TEST_F(SubjectTest, ObserverAttachedDuringDeliveryHearsFromTheNextCode)
{
    CRecorder late("D", mLog);
    // D is attached during C's call on code 1. It misses that code, and as the newest attachment
    // it hears code 2 first.
    Observer(2).mOnUpdate = [&](CSubject* subject, int code) {
        if (code == 1)
        {
            late.Observe(subject);
        }
    };
    mSubject.Notify(1);
    mSubject.Notify(2);
    EXPECT_EQ(mLog, TLog({"C:1", "B:1", "A:1", "modified:1", "D:2", "C:2", "B:2", "A:2", "modified:2"}));
}

// An observer that notifies the subject again inside Update, and leaves in the
// inner delivery: the outer delivery does not call it again.
TEST_F(SubjectTest, NestedNotificationAndDetachKeepTheOuterDeliveryRight)
{
    Observer(2).mOnUpdate = [&](CSubject* subject, int code) {
        if (code == 1)
        {
            subject->Notify(9);
        }
    };
    Observer(1).mOnUpdate = [&](CSubject* subject, int code) {
        if (code == 9)
        {
            Observer(0).Unobserve(subject);
        }
    };
    mSubject.Notify(1);
    // Trace: C hears 1 and notifies 9 inside its call. The inner delivery runs C:9, then B:9,
    // where B removes A, then modified:9. The outer delivery resumes at B:1, skips the removed A,
    // and ends with modified:1.
    EXPECT_EQ(mLog, TLog({"C:1", "C:9", "B:9", "modified:9", "B:1", "modified:1"}));
}

TEST_F(SubjectTest, ObservingTwiceDeliversTwiceAndOneUnobserveEndsBoth)
{
    // A is now attached twice; the second attachment is the newest, so A hears first and again in
    // its old place.
    Observer(0).Observe(&mSubject);
    mSubject.Notify(1);
    EXPECT_EQ(mLog, TLog({"A:1", "C:1", "B:1", "A:1", "modified:1"}));
    mLog.clear();
    // A single Unobserve removes both attachments.
    Observer(0).Unobserve(&mSubject);
    EXPECT_FALSE(Observer(0).IsObserving(&mSubject));
    mSubject.Notify(2);
    EXPECT_EQ(mLog, TLog({"C:2", "B:2", "modified:2"}));
}

TEST_F(SubjectTest, UnobservingAnUnwatchedSubjectDoesNotDetach)
{
    TLog otherLog;
    CLoggingSubject other(otherLog);
    // A never observed other, so the call does not reach other's Detach.
    Observer(0).Unobserve(&other);
    EXPECT_EQ(other.mDetaches, 0);
    Observer(0).Unobserve(&mSubject);
    EXPECT_EQ(mSubject.mDetaches, 1);
}

TEST_F(SubjectTest, NullObserversAndSubjectsAreIgnored)
{
    // Each null call is ignored, and the next delivery is unchanged.
    mSubject.Attach(nullptr);
    mSubject.Detach(nullptr);
    Observer(0).Observe(nullptr);
    Observer(0).Unobserve(nullptr);
    mSubject.Notify(1);
    EXPECT_EQ(mLog, TLog({"C:1", "B:1", "A:1", "modified:1"}));
}

TEST_F(SubjectTest, DestroyedObserverLeavesTheSubject)
{
    // Destroying B removes it, so the delivery skips straight from C to A.
    mObservers[1].reset();
    mSubject.Notify(1);
    EXPECT_EQ(mLog, TLog({"C:1", "A:1", "modified:1"}));
}

TEST(Subject, DestroyedSubjectReleasesItsObservers)
{
    TLog log;
    CRecorder stays("stays", log);
    CRecorder twice("twice", log);
    CRecorder leaves("leaves", log);
    leaves.LeaveOnRelease();
    std::unique_ptr<CSubject> subject(new CSubject);
    // The raw address is kept only to ask the recorders afterwards; it is never dereferenced once
    // the subject is gone.
    CSubject* address = subject.get();
    stays.Observe(address);
    twice.Observe(address);
    twice.Observe(address);
    leaves.Observe(address);
    subject.reset();
    // Release goes newest first, and "twice" hears it once per attachment. Every recorder reports
    // no longer observing, even "stays", which never calls Unobserve.
    EXPECT_EQ(log, TLog({"leaves:6", "twice:6", "twice:6", "stays:6"}));
    for (CRecorder* observer : {&stays, &twice, &leaves})
    {
        EXPECT_FALSE(observer->IsObserving(address));
    }
}

TEST(Subject, CopiesStartWithoutObserversAndAssignmentKeepsThem)
{
    TLog log;
    CRecorder observer("O", log);
    CSubject original;
    observer.Observe(&original);
    // A copy starts with no observers, so notifying it reaches nobody.
    CSubject copy(original);
    copy.Notify(1);
    EXPECT_TRUE(log.empty());
    CSubject other;
    // Assignment from a subject with no observers keeps the original's observer, which then hears
    // 2.
    original = other;
    original.Notify(2);
    EXPECT_EQ(log, TLog({"O:2"}));
}

TEST(Subject, DigestIsCalculatedOnlyAfterAChange)
{
    TLog log;
    CLoggingSubject subject(log);
    subject.GetDigest();
    subject.GetDigest();
    // Two GetDigest calls without a change in between compute only once; the Notify that follows
    // forces one new calculation.
    EXPECT_EQ(subject.mCalculations, 1);
    subject.Notify(1);
    subject.GetDigest();
    EXPECT_EQ(subject.mCalculations, 2);
}

// The threaded subject's queue, driven from one thread.
TEST(SubjectThreadedQueue, FlushDeliversEachQueuedCodeOnceInOrder)
{
    TLog log;
    CRecorder a("A", log);
    CRecorder b("B", log);
    CSubjectThreaded subject;
    a.Observe(&subject);
    b.Observe(&subject);
    // On the threaded subject Notify only queues. Code 5, queued twice, is delivered once, in
    // first-queued order, with B before A because B was attached last.
    subject.Notify(5);
    subject.Notify(7);
    subject.Notify(5);
    EXPECT_TRUE(log.empty());
    subject.Flush();
    EXPECT_EQ(log, TLog({"B:5", "A:5", "B:7", "A:7"}));
    log.clear();
    // A second Flush with an empty queue delivers nothing.
    subject.Flush();
    EXPECT_TRUE(log.empty());
}

TEST(SubjectThreadedQueue, CodesQueuedByObserversDuringAFlush)
{
    TLog log;
    CRecorder a("A", log);
    CSubjectThreaded subject;
    a.Observe(&subject);
    a.mOnUpdate = [&](CSubject* s, int code) {
        if (code == 1)
        {
            s->Notify(1); // still in the queue: dropped
            s->Notify(2); // new: delivered in this flush
        }
    };
    subject.Notify(1);
    subject.Flush();
    EXPECT_EQ(log, TLog({"A:1", "A:2"}));
    log.clear();
    subject.Flush();
    EXPECT_TRUE(log.empty());
}

TEST(SubjectThreadedQueue, NotifyNowBypassesTheQueue)
{
    TLog log;
    CRecorder a("A", log);
    CSubjectThreaded subject;
    a.Observe(&subject);
    // NotifyNow delivers at once and leaves nothing in the queue for Flush.
    subject.NotifyNow(3);
    EXPECT_EQ(log, TLog({"A:3"}));
    subject.Flush();
    EXPECT_EQ(log, TLog({"A:3"}));
}

TEST(SubjectThreadedQueue, DestructionDropsQueuedCodesAndReleasesTwice)
{
    TLog log;
    CRecorder stays("stays", log);
    CRecorder leaves("leaves", log);
    leaves.LeaveOnRelease();
    std::unique_ptr<CSubjectThreaded> subject(new CSubjectThreaded);
    CSubject* address = subject.get();
    stays.Observe(address);
    leaves.Observe(address);
    subject->Notify(1);
    // The queued 1 is never delivered. "stays" hears the release twice and "leaves" once, because
    // it leaves on the first release.
    subject.reset();
    EXPECT_EQ(log, TLog({"leaves:6", "stays:6", "stays:6"}));
    EXPECT_FALSE(stays.IsObserving(address));
}

TEST(SubjectThreadedQueue, CopiesHaveTheirOwnQueue)
{
    TLog log;
    CRecorder a("A", log);
    CSubjectThreaded original;
    a.Observe(&original);
    original.Notify(1);
    // The copy gets its own empty queue, so its Flush delivers nothing.
    CSubjectThreaded copy(original);
    copy.Flush();
    EXPECT_TRUE(log.empty());
    CSubjectThreaded other;
    other.Notify(2);
    // Assignment leaves the original's own queue and observer in place: it still delivers its
    // queued 1, and never the 2 queued on other.
    original = other;
    original.Flush();
    EXPECT_EQ(log, TLog({"A:1"}));
}

// An observer that throws ends the delivery with its exception; the subject
// then delivers and detaches as before, with no trace of the broken delivery.
TEST_F(SubjectTest, ObserverThatThrowsLeavesTheSubjectUsable)
{
    struct Case
    {
        const char* name;
        bool nested; // thrown from a delivery inside another one
    };
    // In the nested case C notifies 7 from inside its call on 1, and B throws on 7. In the plain
    // case B throws on 1 directly.
    for (const Case& c : {Case{"plain delivery", false}, Case{"nested delivery", true}})
    {
        SCOPED_TRACE(c.name);
        Observer(2).mOnUpdate = [&](CSubject* subject, int code) {
            if (c.nested && code == 1)
            {
                subject->Notify(7);
            }
        };
        Observer(1).mOnUpdate = [&](CSubject*, int code) {
            if (code == (c.nested ? 7 : 1))
            {
                throw std::runtime_error("observer failed");
            }
        };
        // The observer's exception propagates out of the outer Notify.
        EXPECT_THROW(mSubject.Notify(1), std::runtime_error);
        Observer(1).mOnUpdate = nullptr;
        Observer(2).mOnUpdate = nullptr;

        // Leaving and notifying afterwards touch only live deliveries.
        mLog.clear();
        // After the throw, Unobserve and a fresh delivery behave normally, with no leftover from
        // the broken delivery.
        Observer(0).Unobserve(&mSubject);
        mSubject.Notify(2);
        EXPECT_EQ(mLog, TLog({"C:2", "B:2", "modified:2"}));
        // Re-attaching A makes it the newest observer. This changes the next case's order, but
        // that case checks the log only after A has left again.
        Observer(0).Observe(&mSubject);
    }
}
