// Holder of one SDL mutex, owned by the object whose shared data it guards.
#include "shared/foundation/MutexCell.h"

#include "shared/foundation/Logger.h"

#include <cstdio>
#include <string>

CMutexCell* CreateMutexCell()
{
    return CreateMutexCell(SDL_CreateMutex());
}

CMutexCell* CreateMutexCell(SDL_mutex* handle)
{
    if (handle == nullptr)
    {
        const std::string text = std::string("SDL_CreateMutex failed, data will not be locked: ") + SDL_GetError();
        std::fprintf(stderr, "%s\n", text.c_str());
        // No lock is held here: the logger's lock and the clock's are taken afresh.
        if (gLogger)
            gLogger->Log("Utilities", text, 1);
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
