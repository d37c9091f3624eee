// Subject that any thread may notify; the codes reach the observers when it is flushed.
#pragma once

#include "shared/foundation/MutexCell.h"
#include "shared/foundation/Subject.h"

#include <vector>

// Notify only queues the code (each distinct code once until the next flush);
// Flush delivers the queue in order on the calling thread. Attach and detach
// observers, and flush, on one thread only.
class CSubjectThreaded : public CSubject
{
public:
    CSubjectThreaded();
    // A copy gets its own mutex and an empty queue.
    CSubjectThreaded(const CSubjectThreaded& other);
    // Leaves the target's observers, queue and mutex alone.
    CSubjectThreaded& operator=(const CSubjectThreaded& other);
    // Delivers NOTIFY_RELEASE at once and drops the queued codes; the subject
    // part then delivers NOTIFY_RELEASE a second time.
    ~CSubjectThreaded() override;

    // Queues the code unless it is queued already. Any thread.
    void Notify(int code) override;
    // Delivers every queued code, in queue order, then empties the queue. Holds
    // the mutex throughout: other threads' notifications wait and go to the
    // next flush; codes queued by the observers themselves are delivered now
    // unless already in the queue.
    virtual void Flush();
    // Delivers the code at once on the calling thread, bypassing the queue.
    void NotifyNow(int code);

protected:
    // The mutex guarding the queue; derived classes guard their data with it.
    CMutexCell* GetMutex() const { return mMutex; }

private:
    std::vector<int> mQueue;
    CMutexCell* mMutex;
};
