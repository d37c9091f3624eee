// Observer of the observer pattern: watches subjects and hears their notification codes.
#include "shared/foundation/Observer.h"

#include "shared/foundation/Subject.h"

CObserver::CObserver()
{
}

CObserver::CObserver(const CObserver&)
{
}

CObserver& CObserver::operator=(const CObserver&)
{
    return *this;
}

CObserver::~CObserver()
{
    UnobserveAll();
}

void CObserver::Update(CSubject*, int)
{
}

void CObserver::Observe(CSubject* subject)
{
    if (subject == nullptr)
    {
        return;
    }
    mSubjects.insert(subject);
    subject->Attach(this);
}

void CObserver::Unobserve(CSubject* subject)
{
    const auto found = mSubjects.find(subject);
    if (found == mSubjects.end())
    {
        return;
    }
    try
    {
        subject->Detach(this);
    }
    catch (...)
    {
        // The link ends on this side all the same.
    }
    mSubjects.erase(subject);
}

void CObserver::UnobserveAll()
{
    const std::set<CSubject*> subjects = mSubjects;
    for (CSubject* subject : subjects)
    {
        try
        {
            subject->Detach(this);
        }
        catch (...)
        {
            // The link ends on this side all the same.
        }
    }
    mSubjects.clear();
}

bool CObserver::IsObserving(CSubject* subject) const
{
    return mSubjects.count(subject) != 0;
}
