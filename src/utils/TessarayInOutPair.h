#pragma once
// An in point and an out point, as a value that queued connections can carry.

#include "utils/TessarayTimecode.h"

struct TessarayInOutPair {
    TessarayTimecodeValue in;
    TessarayTimecodeValue out;
};
