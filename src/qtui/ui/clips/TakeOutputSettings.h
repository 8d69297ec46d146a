#pragma once
// Whether takes can play one after another in one playlist: each has the picture format, size,
// rate and eye count of the one before it.

#include "utils/TYDbTakeInfo.h"

#include <vector>

bool haveSameOutputSettings(const std::vector<TYDbTakeInfo>& takes);
