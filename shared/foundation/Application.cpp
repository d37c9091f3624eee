// Identities of the product family's programs: names, brands, web addresses.
#include "shared/foundation/Application.h"

#include <boost/algorithm/string/predicate.hpp>

#include "shared/foundation/FileHelpers.h"

// Several identities share a brand and web address, so the rows point at these shared strings
// instead of repeating them.
static const char* const kMakerBrand = "Feldrune";
static const char* const kMakerWeb = "https://www.feldrune.example";
static const char* const kStageWeb = "https://stage.feldrune.example";
static const char* const kNordhalmBrand = "Nordhalm";
static const char* const kNordhalmWeb = "https://www.nordhalm.example";
static const char* const kVelkaraBrand = "Velkara";
static const char* const kVelkaraWeb = "https://www.velkara.example";

// Name, brand and web address of each identity, by value.
static const char* const kIdentities[][3] = {
    {"Arvane", kMakerBrand, kMakerWeb},
    {"Belmor", kMakerBrand, kMakerWeb},
    {"Cressa", kMakerBrand, kStageWeb},
    {"Dovrel", kMakerBrand, kStageWeb},
    {"Emmik", kVelkaraBrand, kVelkaraWeb},
    {"Fjolna", kMakerBrand, kMakerWeb},
    {"Garvo", kMakerBrand, kMakerWeb},
    {"Helven", kNordhalmBrand, kNordhalmWeb},
    {"Islen", kMakerBrand, kMakerWeb},
    {"Jarvel", kMakerBrand, kMakerWeb},
    {"Korrin", kVelkaraBrand, kVelkaraWeb},
    {"Lavrek", kMakerBrand, kMakerWeb},
    {"Mirvo", kMakerBrand, kMakerWeb},
    {"Nalden", kMakerBrand, kMakerWeb},
    {"Orvel", kMakerBrand, kMakerWeb},
    {"Tarvo", kMakerBrand, kMakerWeb},
    {"Hovrik", kNordhalmBrand, kNordhalmWeb},
    {"Unknown", kMakerBrand, kMakerWeb},
};
// Column indices into a row of kIdentities.
static const int kName = 0;
static const int kBrand = 1;
static const int kWeb = 2;

// The identity's row, or null outside the table.
static const char* const* FindIdentity(TApplication application)
{
    // The table is indexed by the enum value itself, so row n must be the identity whose value is
    // n, and rows may only be added in the enum's order.
    if (application < APPLICATION_ARVANE || application > APPLICATION_UNKNOWN)
        return nullptr;
    return kIdentities[application];
}

std::string GetApplicationName(TApplication application)
{
    const char* const* identity = FindIdentity(application);
    // Outside the table the result is an empty string, not the Unknown row.
    return identity ? identity[kName] : "";
}

TApplication GetApplicationFromName(const std::string& name)
{
    // Matching ignores case. The loop ends at HOVRIK, so the last row is never matched by its
    // name, and any unmatched name, including an empty one, gives APPLICATION_UNKNOWN.
    for (int a = APPLICATION_ARVANE; a <= APPLICATION_HOVRIK; ++a)
    {
        if (boost::algorithm::iequals(name, kIdentities[a][kName]))
            return static_cast<TApplication>(a);
    }
    return APPLICATION_UNKNOWN;
}

boost::filesystem::path GetCompanyName(TApplication application)
{
    const char* const* identity = FindIdentity(application);
    // An empty path when the value lies outside the table.
    return identity ? boost::filesystem::path(identity[kBrand]) : boost::filesystem::path();
}

std::string GetWebAddress(TApplication application)
{
    const char* const* identity = FindIdentity(application);
    return identity ? identity[kWeb] : "";
}

std::string GetExecutableStem(const std::string& executablePath)
{
    // Combines GetFileName and RemoveExtension; the result is the text
    // GetApplicationFromExecutable compares.
    return RemoveExtension(GetFileName(executablePath, true));
}

// The whole stem must match, so a stem such as "hovrik2" gives APPLICATION_TARVO. No executable
// ever yields APPLICATION_UNKNOWN.
TApplication GetApplicationFromExecutable(const std::string& executablePath)
{
    // Byte-wise comparison: "hovrik" in any mix of ASCII upper and lower case.
    return boost::algorithm::iequals(GetExecutableStem(executablePath), "hovrik") ? APPLICATION_HOVRIK
                                                                                 : APPLICATION_TARVO;
}
