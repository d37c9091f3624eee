// Observer of the observer pattern: watches subjects and hears their notification codes.
#pragma once

#include <set>

class CSubject;

// Keeps the set of subjects it watches; whichever side dies first undoes the
// link. A copy starts watching nothing; assignment keeps the target's subjects.
class CObserver
{
public:
    CObserver();
    CObserver(const CObserver& other);
    CObserver& operator=(const CObserver& other);
    // Stops observing every subject.
    virtual ~CObserver();

    // Called by a subject for every code it delivers; does nothing here.
    virtual void Update(CSubject* subject, int code);

    // Attaches to the subject, also when already observing it (every code then
    // arrives twice); null is ignored.
    void Observe(CSubject* subject);
    // Detaches from the subject (every attachment) when observing it.
    void Unobserve(CSubject* subject);
    void UnobserveAll();
    bool IsObserving(CSubject* subject) const;

private:
    std::set<CSubject*> mSubjects;
};
