// Opens a web link with the desktop's default handler.
#pragma once

#include <string>

// True for a target that starts with "http://" or "https://" (scheme in any case).
bool IsWebLink(const std::string& target);

// Starts xdg-open with the target as its only argument (found on PATH, no shell) and
// reaps it in the background, so the caller does not wait for it. Only web links are
// opened: anything else is refused. Returns false with the reason in error when the
// target is refused or the handler could not be started.
bool OpenWithDesktopHandler(const std::string& target, std::string& error);
