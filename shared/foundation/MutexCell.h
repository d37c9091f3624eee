// Holder of one SDL mutex, owned by the object whose shared data it guards.
#pragma once

#include <SDL.h>

// SDL 1.2 mutexes are recursive: the thread that holds one may lock it again,
// and each lock is matched by one unlock. A cell holding no mutex (or no cell
// at all) means no locking; CreateMutexCell reports when that happens.
class CMutexCell
{
public:
    explicit CMutexCell(SDL_mutex* handle) : mHandle(handle) {}
    CMutexCell(const CMutexCell&) = delete;
    CMutexCell& operator=(const CMutexCell&) = delete;

    SDL_mutex* GetHandle() const { return mHandle; }
    void SetHandle(SDL_mutex* handle) { mHandle = handle; }

private:
    SDL_mutex* mHandle;
};

// A new cell with a new mutex. A mutex that cannot be made is reported on
// standard error and, while gLogger exists, in the log; the cell then holds none.
CMutexCell* CreateMutexCell();
// A new cell for a mutex just made (by SDL_CreateMutex); a null handle is
// reported as above.
CMutexCell* CreateMutexCell(SDL_mutex* handle);

// Destroys the cell's mutex, frees the cell and clears the pointer. A null
// pointer is left alone.
void DestroyMutexCell(CMutexCell*& cell);
