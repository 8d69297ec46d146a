/*
 * Works out the line layout of an ancillary-data record from resolution and sample kind, and fills
 * its data with black. Both functions choose by the same kind values, so pitch, format code and
 * black pattern agree.
 */
#include "utils/AncDataInit.h"

#include "utils/FrameGeometry.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kAncLines = 30;
constexpr int32_t kFormat8Bit = 1, kFormatV210 = 3;

// Cb Y Cr Y at black.
constexpr uint8_t kBlack8[4] = {0x80, 0x10, 0x80, 0x10};
// One v210 block of black (Cb = Cr = 512, Y = 64): the words 0x20010200, 0x04080040 twice.
constexpr uint8_t kBlackV210[16] = {0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04,
                                    0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04};

} // namespace

bool ancLineLayout(TessarayResolution_t resolution, int kind, AncLineLayout& layout)
{
    // Refused before `layout` is touched, so the caller's values survive an unknown kind.
    if (kind != kAncKind8Bit && kind != kAncKind10Bit)
        return false;
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, resolution);
    layout.lineFormat = kind == kAncKind10Bit ? kFormatV210 : kFormat8Bit;
    layout.lineBytes = getPitch(kind == kAncKind10Bit ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8, width);
    layout.lineCount = kAncLines;
    return true;
}

void fillAncBlack(uint8_t* data, size_t size, int kind)
{
    // Unlike the layout, this does not reject an unknown kind: anything but the 10-bit kind gets
    // the 8-bit pattern.
    const uint8_t* group = kind == kAncKind10Bit ? kBlackV210 : kBlack8;
    const size_t groupBytes = kind == kAncKind10Bit ? sizeof kBlackV210 : sizeof kBlack8;
    // With 10 bytes of the 8-bit kind, groups start at 0, 4 and 8, and the last one copies only 2
    // bytes.
    for (size_t at = 0; at < size; at += groupBytes)
        memcpy(data + at, group, std::min(groupBytes, size - at));
}
