// How two sources of one channel are merged, and the names of the modes.
#pragma once

#include <string>

enum TMergeMode : int
{
    MERGE_HTP = 0,
    MERGE_LTP = 1,
    MERGE_HTP_BYTE = 2,
    MERGE_UNKNOWN = 3
};

// "LTP", "HTP Byte", "Unknown"; "HTP" for 0 and for any value outside the table.
std::string GetMergeModeName(TMergeMode mode);
// The first of "HTP", "LTP", "HTP Byte" that matches ignoring case; MERGE_UNKNOWN when none does.
TMergeMode GetMergeModeFromName(const std::string& name);
