// Subject of the observer pattern: tells its observers what changed with a notification code.
#include "shared/foundation/Subject.h"

#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Observer.h"

#include <algorithm>

CSubject::CSubject()
    : mModified(true)
    , mDigest()
    , mDeliveries(nullptr)
{
}

CSubject::CSubject(const CSubject&)
    : CSubject()
{
}

CSubject& CSubject::operator=(const CSubject&)
{
    return *this;
}

CSubject::~CSubject()
{
    Deliver(NOTIFY_RELEASE);
    CSubject::SetModified(NOTIFY_RELEASE);
    // Observers that left on NOTIFY_RELEASE are gone from the list already.
    const std::vector<CObserver*> remaining = mObservers;
    for (auto it = remaining.rbegin(); it != remaining.rend(); ++it)
    {
        (*it)->Unobserve(this);
    }
}

void CSubject::Attach(CObserver* observer)
{
    if (observer != nullptr)
    {
        mObservers.push_back(observer);
    }
}

void CSubject::Detach(CObserver* observer)
{
    if (observer == nullptr)
    {
        return;
    }
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
    for (SDelivery* delivery = mDeliveries; delivery != nullptr; delivery = delivery->outer)
    {
        std::replace(delivery->pending.begin(), delivery->pending.end(), observer,
                     static_cast<CObserver*>(nullptr));
    }
}

void CSubject::Notify(int code)
{
    Deliver(code);
    SetModified(code);
}

void CSubject::SetModified(int)
{
    mModified = true;
}

CDigest CSubject::CalculateDigest()
{
    return CDigest();
}

CDigest CSubject::GetDigest()
{
    if (mModified)
    {
        mDigest = CalculateDigest();
        mModified = false;
    }
    return mDigest;
}

void CSubject::Deliver(int code)
{
    SDelivery delivery{mObservers, mDeliveries};
    mDeliveries = &delivery;
    // Unlinked also when an observer throws: the subject must not keep a
    // pointer to this finished frame.
    struct SUnlink
    {
        SDelivery*& deliveries;
        SDelivery* outer;
        ~SUnlink() { deliveries = outer; }
    } unlink{mDeliveries, delivery.outer};
    // The list may change under each call; the snapshot only loses entries.
    for (size_t i = delivery.pending.size(); i-- > 0;)
    {
        CObserver* observer = delivery.pending[i];
        if (observer != nullptr)
        {
            observer->Update(this, code);
        }
    }
}
