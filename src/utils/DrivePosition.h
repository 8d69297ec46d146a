#pragma once
// A drive's bay position as the drive manager lists it and the drive choice keeps it: the
// position code (a TessarayDriveBay value, 0: none) and the drive letter as a character code
// (0: none). Two positions are equal when both halves are.

#include <cstdint>

struct DrivePosition {
    int32_t position = 0;
    int32_t letter = 0;

    friend bool operator==(const DrivePosition&, const DrivePosition&) = default;
};
