#pragma once
// What the emulated deck tells a controller about one clip: its start and duration, how it was
// recorded, and the named user data stored with it.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>
#include <vector>

struct ClipInfoRecord {
    uint64_t reserved[2] = {0, 0};
    TessarayTimecodeValue startTimecode;
    TessarayTimecodeValue duration; // from 00:00:00:00
    int32_t codecCode = 0;
    int32_t videoFormatCode = 0;
    uint8_t byteA = 0;
    uint8_t audioChannels = 0;
    uint8_t byteB = 0;
    uint8_t byteC = 0;
    uint8_t reserved2[3] = {0, 0, 0};
    uint8_t flags = 0; // kDropFrameFlag
    static constexpr uint8_t kDropFrameFlag = 0x10;
};

// One named value of a clip's user data.
struct ClipUserDataItem {
    std::string name;
    std::vector<uint8_t> value;
};
