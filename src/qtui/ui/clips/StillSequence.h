#pragma once
// The numbered still images of a folder that make one still-sequence asset: the takes named
// after the folder, a run of decimal digits, "." and jpg, jpeg or png in any letter case
// ("shot0001.jpg" in the folder shot). The first such name in byte order fixes the number of
// digits and the extension of the others.

#include "utils/TYDbTakeInfo.h"

#include <string>
#include <vector>

struct StillSequence {
    std::vector<TYDbTakeInfo> takes; // in name order
    // The takes count every number from the first to the last once; false when none matched.
    bool continuous = false;
};

StillSequence findStillSequence(const std::string& baseName, std::vector<TYDbTakeInfo> takes);
