// Scoped lock on a mutex cell: locked for the lifetime of the object.
#pragma once

#include "shared/foundation/MutexCell.h"

// A null cell, or a cell holding no mutex, locks nothing.
class CLock
{
public:
    explicit CLock(CMutexCell* cell);
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    CMutexCell* mCell;
};
