// The record an observer keeps of the mirrors it observes: a capacity and the observed subjects.
#pragma once

#include <cstdint>
#include <set>

class CSubject;

struct TObservedSet
{
    // At most this many subjects are observed.
    std::uint32_t capacity = 4096;
    std::set<CSubject*> subjects;
};
