// Scoped lock and mutex cell on one thread: cells without a mutex, cell lifetime.
#include "shared/foundation/Lock.h"

#include <gtest/gtest.h>

TEST(Lock, CellWithoutMutexLocksNothing)
{
    CMutexCell empty(nullptr);
    CMutexCell* none = nullptr;
    {
        CLock a(none);
        CLock b(&empty);
    }
    EXPECT_EQ(empty.GetHandle(), nullptr);
}

TEST(Lock, DestroyingACellClearsItsOwnersPointer)
{
    CMutexCell* cell = CreateMutexCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->GetHandle(), nullptr);
    {
        CLock lock(cell);
    }
    DestroyMutexCell(cell);
    EXPECT_EQ(cell, nullptr);
    DestroyMutexCell(cell);
    EXPECT_EQ(cell, nullptr);
}
