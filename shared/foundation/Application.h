// Identities of the product family's programs: names, brands, web addresses, and the
// identity this program takes from its executable's name.
#pragma once

#include <string>

#include <boost/filesystem/path.hpp>

enum TApplication : int
{
    APPLICATION_ARVANE = 0,
    APPLICATION_BELMOR = 1,
    APPLICATION_CRESSA = 2,
    APPLICATION_DOVREL = 3,
    APPLICATION_EMMIK = 4,
    APPLICATION_FJOLNA = 5,
    APPLICATION_GARVO = 6,
    APPLICATION_HELVEN = 7,
    APPLICATION_ISLEN = 8,
    APPLICATION_JARVEL = 9,
    APPLICATION_KORRIN = 10,
    APPLICATION_LAVREK = 11,
    APPLICATION_MIRVO = 12,
    APPLICATION_NALDEN = 13,
    APPLICATION_ORVEL = 14,
    APPLICATION_TARVO = 15,
    APPLICATION_HOVRIK = 16,
    APPLICATION_UNKNOWN = 17
};

// The identity's name ("Tarvo", "Hovrik", "Unknown", ...); "" above 17.
std::string GetApplicationName(TApplication application);
// The first of 0 to 16 whose name matches ignoring case; APPLICATION_UNKNOWN when none does.
TApplication GetApplicationFromName(const std::string& name);
// The brand that names the identity's brand folder: the maker's name, Feldrune, unless
// the identity has a brand of its own; an empty path above 17.
boost::filesystem::path GetCompanyName(TApplication application);
// The identity's web address; "" above 17.
std::string GetWebAddress(TApplication application);

// The executable's file name without its extension: the last element of the path
// ('/' and '\' both separate elements) less the part from its last '.'.
std::string GetExecutableStem(const std::string& executablePath);
// APPLICATION_HOVRIK when the executable's stem is "hovrik" in any case, else APPLICATION_TARVO.
TApplication GetApplicationFromExecutable(const std::string& executablePath);
