// Subject that any thread may notify; the codes reach the observers when it is flushed.
#include "shared/foundation/SubjectThreaded.h"

#include "shared/foundation/Lock.h"
#include "shared/foundation/names/Notify.h"

#include <algorithm>

CSubjectThreaded::CSubjectThreaded()
    : mMutex(CreateMutexCell())
{
}

CSubjectThreaded::CSubjectThreaded(const CSubjectThreaded& other)
    : CSubject(other)
    , mMutex(CreateMutexCell())
{
}

CSubjectThreaded& CSubjectThreaded::operator=(const CSubjectThreaded&)
{
    return *this;
}

CSubjectThreaded::~CSubjectThreaded()
{
    CSubject::Notify(NOTIFY_RELEASE);
    {
        CLock lock(mMutex);
        mQueue.clear();
    }
    DestroyMutexCell(mMutex);
}

void CSubjectThreaded::Notify(int code)
{
    CLock lock(mMutex);
    if (std::find(mQueue.begin(), mQueue.end(), code) == mQueue.end())
    {
        mQueue.push_back(code);
    }
}

void CSubjectThreaded::Flush()
{
    CLock lock(mMutex);
    // Observers may queue more codes meanwhile, so the length is read anew.
    for (size_t k = 0; k < mQueue.size(); ++k)
    {
        const int code = mQueue[k];
        Deliver(code);
    }
    mQueue.clear();
}

void CSubjectThreaded::NotifyNow(int code)
{
    CSubject::Notify(code);
}
