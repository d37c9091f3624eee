// The parts of the resource generator: each writes one folder of the resource set.
#pragma once

#include <string>

// Each returns false when a file could not be written (the reason is on standard error).
bool WriteDisplayPage(const std::string& folder);
bool WriteDevicePage(const std::string& folder);
bool WriteSkin(const std::string& folder);
bool WriteSounds(const std::string& folder);
