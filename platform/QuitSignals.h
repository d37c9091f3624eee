// The signals that ask the program to end (Ctrl+C, kill, a closed terminal), caught so that it ends through its own quit path.
#pragma once

// Catches SIGINT, SIGTERM and SIGHUP for the whole process (system calls they
// interrupt are restarted). Call once, before any other thread starts.
void InstallQuitSignals();

// The last of those signals caught, 0 while none was.
int GetQuitSignal();

// "SIGINT", "SIGTERM", "SIGHUP", or the number as text.
const char* QuitSignalName(int signal);
