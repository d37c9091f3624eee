// Holder of one SDL mutex, owned by the object whose shared data it guards.
#include "shared/foundation/MutexCell.h"

#include <cstdio>

CMutexCell* CreateMutexCell()
{
    SDL_mutex* handle = SDL_CreateMutex();
    if (handle == nullptr)
    {
        std::fprintf(stderr, "SDL_CreateMutex failed, data will not be locked: %s\n", SDL_GetError());
    }
    return new CMutexCell(handle);
}

void DestroyMutexCell(CMutexCell*& cell)
{
    if (cell == nullptr)
    {
        return;
    }
    if (cell->GetHandle() != nullptr)
    {
        SDL_DestroyMutex(cell->GetHandle());
        cell->SetHandle(nullptr);
    }
    delete cell;
    cell = nullptr;
}
