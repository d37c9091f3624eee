// Subject of the observer pattern: tells its observers what changed with a notification code.
#pragma once

#include "shared/values/Digest.h"

#include <vector>

class CObserver;

// Not locked: attach, detach and notify on one thread at a time.
// Subjects are never copied with their observers: a copy starts with none, and
// assignment leaves the target's observers, modified flag and digest alone.
// A subject must not be destroyed while it is delivering a code.
class CSubject
{
public:
    CSubject();
    CSubject(const CSubject& other);
    CSubject& operator=(const CSubject& other);
    // Delivers NOTIFY_RELEASE, then detaches every observer still attached.
    virtual ~CSubject();

    // Appends the observer (also when already attached); null is ignored.
    virtual void Attach(CObserver* observer);
    // Removes every occurrence of the observer; null is ignored.
    virtual void Detach(CObserver* observer);
    // Delivers the code to the observers, then calls SetModified once.
    virtual void Notify(int code);
    virtual void SetModified(int code);
    virtual CDigest CalculateDigest();

    // The cached digest, recalculated when the subject was modified.
    CDigest GetDigest();

protected:
    // Calls CObserver::Update on every observer attached when the delivery
    // starts, the last attached first. An observer detached during the
    // delivery (by itself or by another) is not called after that; one
    // attached during it is not called for this code.
    void Deliver(int code);

private:
    struct SDelivery
    {
        std::vector<CObserver*> pending;
        SDelivery* outer;
    };

    std::vector<CObserver*> mObservers;
    bool mModified;
    CDigest mDigest;
    // Deliveries under way, innermost first (observers may notify again).
    SDelivery* mDeliveries;
};
