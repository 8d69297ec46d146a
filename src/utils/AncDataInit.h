#pragma once
// Prepares an ancillary-data record for the lines of one picture: line format (1: 8-bit
// 4:2:2, 3: 10-bit v210), 30 lines and the line pitch for the picture's width, and fills the
// record's data with black. The record type is the decoders' AncData; any type with the
// members buffer, length, lineFormat, lineCount and lineBytes serves.

#include "utils/MediaCodes.h"

#include <cstddef>
#include <cstdint>

// Sample kinds.
constexpr int kAncKind8Bit = 1;
constexpr int kAncKind10Bit = 2;

struct AncLineLayout {
    int32_t lineFormat = 0;
    int32_t lineCount = 0;
    int32_t lineBytes = 0;
};

// False for a kind other than 1 or 2.
bool ancLineLayout(TessarayResolution_t resolution, int kind, AncLineLayout& layout);
// Repeats the kind's black group over `size` bytes; a partial last group is cut, not overrun.
void fillAncBlack(uint8_t* data, size_t size, int kind);

template <class Record> int32_t initAncData(Record& record, TessarayResolution_t resolution, int kind)
{
    AncLineLayout layout;
    if (!ancLineLayout(resolution, kind, layout))
        return -1;
    record.lineFormat = layout.lineFormat;
    record.lineCount = layout.lineCount;
    record.lineBytes = layout.lineBytes;
    if (record.buffer && record.length > 0)
        fillAncBlack(record.buffer, static_cast<size_t>(record.length), kind);
    return 0;
}
