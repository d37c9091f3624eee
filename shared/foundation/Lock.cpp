// Scoped lock on a mutex cell: locked for the lifetime of the object.
#include "shared/foundation/Lock.h"

#include <cstdio>

CLock::CLock(CMutexCell* cell)
    : mCell(cell)
{
    if (mCell != nullptr && mCell->GetHandle() != nullptr && SDL_mutexP(mCell->GetHandle()) != 0)
    {
        std::fprintf(stderr, "SDL_mutexP failed: %s\n", SDL_GetError());
    }
}

CLock::~CLock()
{
    if (mCell != nullptr && mCell->GetHandle() != nullptr && SDL_mutexV(mCell->GetHandle()) != 0)
    {
        std::fprintf(stderr, "SDL_mutexV failed: %s\n", SDL_GetError());
    }
}
