// What the list mirrors share: the record an observer keeps of the mirrors it observes, refilling it, and routing a module pair.
#pragma once

#include <cstdint>
#include <set>

#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/Observer.h"
#include "shared/values/Message.h"

class CSubject;

struct TObservedSet
{
    // At most this many subjects are observed.
    std::uint32_t capacity = 4096;
    std::set<CSubject*> subjects;
};

// Makes the observer watch the list's mirrors (at most the set's capacity) and no
// others of the set; without an observer the set is only emptied. Returns the list's
// count; a null set or list does nothing and gives 0. TList has GetCount() and
// GetItem(index) through the getter.
template <typename TList, typename TGetter>
std::uint32_t ObserveMirrors(CObserver* observer, TObservedSet* set, TList* list, TGetter getItem)
{
    if (set == nullptr || list == nullptr)
        return 0;
    if (observer != nullptr)
    {
        for (CSubject* subject : set->subjects)
            observer->Unobserve(subject);
    }
    set->subjects.clear();
    const std::uint32_t count = list->GetCount();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        CSubject* mirror = (list->*getItem)(i);
        if (observer != nullptr && mirror != nullptr && set->subjects.size() < set->capacity &&
            set->subjects.count(mirror) == 0)
        {
            set->subjects.insert(mirror);
            observer->Observe(mirror);
        }
    }
    return count;
}

// A list mirror's module pair: the list module goes to the list's ReceiveList, the
// item module to the Receive of the mirror at the first index; an index that is
// negative or names no mirror drops the message, as does any other module.
template <typename TList, typename TGetter>
void RouteModulePair(TList& list, const CMessage& message, TModuleId listModule, TModuleId itemModule,
    TGetter getItem)
{
    if (message.GetModule() == listModule)
    {
        list.ReceiveList(message);
        return;
    }
    if (message.GetModule() != itemModule)
        return;
    const std::int32_t index = message.GetIndex1();
    if (index < 0)
        return;
    if (auto* mirror = (list.*getItem)(static_cast<std::uint32_t>(index)))
        mirror->Receive(message);
}
