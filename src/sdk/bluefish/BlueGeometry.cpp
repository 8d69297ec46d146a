// The picture size, rate and memory footprint of the card's video modes and memory formats.

#include "sdk/bluefish/BlueVelvet.h"

#include <array>

namespace {

// num / den counts whole frames per second, also for interlaced modes: 30000/1001 with interlaced
// set is about 29.97 frames, or 59.94 fields. No row sets both interlaced and psf.
struct ModeRow {
    int width;
    int height;
    int64_t num;
    int64_t den;
    bool interlaced;
    bool psf;
};

// By mode id; a zero width marks a mode without a picture.
constexpr std::array<ModeRow, kBlueModeCount> kModes{{
    {720, 576, 25, 1, true, false},           // 0 PAL
    {720, 486, 30000, 1001, true, false},     // 1 NTSC
    {1280, 720, 60000, 1001, false, false},   // 2
    {1280, 720, 60, 1, false, false},         // 3
    {1920, 1080, 24000, 1001, false, true},   // 4
    {1920, 1080, 24, 1, false, true},         // 5
    {1920, 1080, 24000, 1001, false, false},  // 6
    {1920, 1080, 24, 1, false, false},        // 7
    {1920, 1080, 25, 1, true, false},         // 8 50i
    {1920, 1080, 30000, 1001, true, false},   // 9 59.94i
    {1920, 1080, 30, 1, true, false},         // 10 60i
    {1920, 1080, 25, 1, false, false},        // 11
    {1920, 1080, 30000, 1001, false, false},  // 12
    {1920, 1080, 30, 1, false, false},        // 13
    {2048, 1556, 15, 1, false, true},         // 14
    {2048, 1556, 15, 1, false, true},         // 15
    {1280, 720, 50, 1, false, false},         // 16
    {1280, 720, 24000, 1001, false, false},   // 17
    {1280, 720, 24, 1, false, false},         // 18
    {2048, 1080, 24000, 1001, false, true},   // 19
    {2048, 1080, 24, 1, false, true},         // 20
    {2048, 1080, 24000, 1001, false, false},  // 21
    {2048, 1080, 24, 1, false, false},        // 22
    {1920, 1080, 25, 1, false, true},         // 23
    {1920, 1080, 30000, 1001, false, true},   // 24
    {1920, 1080, 30, 1, false, true},         // 25
    {1920, 1080, 50, 1, false, false},        // 26
    {1920, 1080, 60000, 1001, false, false},  // 27
    {1920, 1080, 60, 1, false, false},        // 28
    {1280, 720, 25, 1, false, false},         // 29
    {1280, 720, 30000, 1001, false, false},   // 30
    {1280, 720, 30, 1, false, false},         // 31
    {0, 0, 25, 1, false, false},              // 32 DVB ASI
    {2048, 1080, 25, 1, false, true},         // 33
    {2048, 1080, 30000, 1001, false, true},   // 34
    {2048, 1080, 30, 1, false, true},         // 35
    {2048, 1080, 25, 1, false, false},        // 36
    {2048, 1080, 30000, 1001, false, false},  // 37
    {2048, 1080, 30, 1, false, false},        // 38
    {2048, 1080, 50, 1, false, false},        // 39
    {2048, 1080, 60000, 1001, false, false},  // 40
    {2048, 1080, 60, 1, false, false},        // 41
}};

// The mode id is the index into the table, so rows must keep their order. An id past the end and a
// row of zero width both give null, which callers treat as a mode without a picture.
const ModeRow* modeRow(uint32_t mode)
{
    if (mode >= kModes.size() || kModes[mode].width == 0)
        return nullptr;
    return &kModes[mode];
}

// Counted for a whole frame; a single field takes half, 15 lines.
constexpr uint32_t kVancLines = 30;

} // namespace

uint32_t BlueVelvetLinePixels(uint32_t videoMode)
{
    const auto* row = modeRow(videoMode);
    return row ? static_cast<uint32_t>(row->width) : 0;
}

uint32_t BlueVelvetFrameLines(uint32_t videoMode, uint32_t updateFormat)
{
    const auto* row = modeRow(videoMode);
    if (!row)
        return 0;
    const auto lines = static_cast<uint32_t>(row->height);
    // Only a field update of an interlaced mode is halved: 1080 lines become 540 and 486 become
    // 243. A progressive or psf mode keeps its full height even with bufField.
    return updateFormat == bufField && row->interlaced ? (lines + 1) / 2 : lines;
}

// An unknown mode has width 0, and each formula below turns that into 0 bytes, as does an unknown
// memory format. The zero carries on into the frame and golden sizes, so a result of 0 means there
// is no such picture.
uint32_t BlueVelvetLineBytes(uint32_t videoMode, uint32_t memoryFormat)
{
    const auto width = BlueVelvetLinePixels(videoMode);
    switch (memoryFormat) {
    case bmfYuv422_8:
    case bmfYuv422_8Alt:
        return width * 2;
    case bmfV210:
        // Lines are filled up to whole groups of 48 pixels in 128 bytes: 1920 pixels are 40 groups
        // or 5120 bytes, while 1280 pixels need 27 groups or 3456 bytes.
        return (width + 47) / 48 * 128;
    case bmfRgb10:
        return width * 4;
    case bmfRgb12:
        // Eight pixels take 36 bytes, so 1920 pixels give 240 groups or 8640 bytes.
        return (width + 7) / 8 * 36;
    case bmfArriRaw:
        return width * 3;
    default:
        return 0;
    }
}

uint32_t BlueVelvetFrameBytes(uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat)
{
    return BlueVelvetLineBytes(videoMode, memoryFormat) * BlueVelvetFrameLines(videoMode, updateFormat);
}

uint32_t BlueVelvetGolden(uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat)
{
    // Rounds the frame up to a multiple of 4096 bytes. An 8-bit 4:2:2 frame of 1920x1080 has 3840
    // * 1080 = 4147200 bytes, which is 1012.5 blocks, and so becomes 1013 blocks or 4149248 bytes.
    return (BlueVelvetFrameBytes(videoMode, memoryFormat, updateFormat) + 4095) / 4096 * 4096;
}

uint32_t BlueVelvetVANCGoldenValue(uint32_t, uint32_t videoMode, uint32_t, bool field)
{
    // Ancillary lines travel as 10-bit 4:2:2 whatever the picture's format.
    const auto lines = field ? kVancLines / 2 : kVancLines;
    // For a mode 1920 pixels wide this is 5120 * 30 = 153600 bytes a frame and 76800 a field;
    // there is no rounding to 4096 here.
    return BlueVelvetLineBytes(videoMode, bmfV210) * lines;
}

bool BlueVelvetModeFormat(uint32_t videoMode, int& width, int& height, int64_t& rateNum, int64_t& rateDen,
                          bool& interlaced, bool& psf)
{
    const auto* row = modeRow(videoMode);
    // On false the output arguments are left as the caller had them.
    if (!row)
        return false;
    width = row->width;
    height = row->height;
    rateNum = row->num;
    rateDen = row->den;
    interlaced = row->interlaced;
    psf = row->psf;
    return true;
}
