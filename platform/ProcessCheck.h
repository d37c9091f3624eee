// Whether a process of this machine is still running, asked by its number.
#pragma once

#include <cstdint>

// True when a process with this number runs (also one of another user, which may not be
// signalled); false when none does, and for 0 and numbers no process can have.
bool IsProcessRunning(std::uint64_t process);
