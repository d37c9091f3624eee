// The signals that ask the program to end (Ctrl+C, kill, a closed terminal), caught so that it ends through its own quit path.
#pragma once

// Catches SIGINT, SIGTERM and SIGHUP for the whole process (system calls they
// interrupt are restarted). Call once, before any other thread starts. A SIGINT or
// SIGTERM after one of them was caught ends the process at once with the status
// 128 + the signal, as the shell reports a process ended by that signal.
void InstallQuitSignals();

// The last of those signals caught, 0 while none was.
int GetQuitSignal();

// "SIGINT", "SIGTERM", "SIGHUP", or the number as text.
const char* QuitSignalName(int signal);
