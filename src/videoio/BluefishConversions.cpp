#include "videoio/BluefishConversions.h"

#include "base/TessarayDbg.h"
#include "videoio/BluefishVideoModes.h"

#include <array>

namespace {

// Pixel formats and the card's memory formats; a row serves one way or both, since two memory
// formats read as 8-bit 4:2:2 and ARRIRAW is written but never read back as a pixel format.
struct BluefishMemoryFormatRow {
    TessarayPixelFormat_t pixelFormat;
    uint32_t memoryFormat;
    bool toCard;
    bool fromCard;
};

constexpr BluefishMemoryFormatRow kBluefishMemoryFormats[] = {
    {TsyPixelFormat::YUV8, 8, true, true},    {TsyPixelFormat::YUV8, 2, false, true},
    {TsyPixelFormat::YUV10, 3, true, true},   {TsyPixelFormat::RGB10, 5, true, true},
    {TsyPixelFormat::ARRIRAW, 15, true, false}, {TsyPixelFormat::RGB12, 11, true, true},
};

struct BluefishChannelIds {
    uint32_t inputChannel;
    uint32_t outputChannel;
    uint32_t sdiInputElement;
    uint32_t sdiOutputElement;
    uint32_t outputMemElement;
    uint32_t inputMemElement;
    uint32_t secondLinkInputElement;
    uint32_t secondLinkOutputElement;
    uint32_t inputConnector;
    uint32_t outputConnector;
};

constexpr std::array<BluefishChannelIds, 4> kBluefishChannels = {{
    {2, 0, 5, 9, 13, 15, 26, 30, 202, 200},
    {3, 1, 6, 10, 14, 16, 27, 31, 203, 201},
    {4, 6, 7, 11, 24, 22, 28, 32, 303, 205},
    {5, 7, 8, 12, 25, 23, 29, 33, 304, 206},
}};

const BluefishChannelIds& channelIds(int32_t channel)
{
    return kBluefishChannels[channel >= 0 && channel < int32_t(kBluefishChannels.size()) ? channel : 0];
}

} // namespace

uint32_t getBluefishVideoMode(TessarayResolution_t resolution, TessarayFramerate_t rate, bool psf)
{
    switch (resolution) {
    case TsyResolution::NTSC:
    case TsyResolution::NTSCp:
        return 1;
    case TsyResolution::PAL:
    case TsyResolution::PALp:
        return 0;
    default:
        break;
    }
    // The rows without our codes hold -1, which must not match a caller's -1.
    if (resolution < 0 || rate < TsyRate::Fps23_98 || rate > TsyRate::Fps60)
        return kBluefishNoVideoMode;
    const BluefishVideoModeRow* progressive = nullptr;
    for (const BluefishVideoModeRow& row : bluefishVideoModes()) {
        if (row.resolution != resolution || row.rate != rate)
            continue;
        if (row.segmented == psf)
            return row.id;
        if (!row.segmented)
            progressive = &row;
    }
    // Above 30 frames a second there is no segmented mode, so psf falls back to progressive.
    return psf && progressive ? progressive->id : kBluefishNoVideoMode;
}

TessarayResolution_t getResolutionFromBluefishVideoMode(uint32_t mode)
{
    const BluefishVideoModeRow* row = findBluefishVideoMode(mode);
    return row ? row->resolution : -1;
}

TessarayFramerate_t getFramerateFromBluefishVideoMode(uint32_t mode)
{
    const BluefishVideoModeRow* row = findBluefishVideoMode(mode);
    return row ? row->rate : -1;
}

uint32_t getBluefishMemoryFormat(TessarayPixelFormat_t pixelFormat)
{
    for (const BluefishMemoryFormatRow& row : kBluefishMemoryFormats) {
        if (row.toCard && row.pixelFormat == pixelFormat)
            return row.memoryFormat;
    }
    return kBluefishNoMemoryFormat;
}

TessarayPixelFormat_t getPixelFormatFromBluefishMemoryFormat(uint32_t memoryFormat)
{
    for (const BluefishMemoryFormatRow& row : kBluefishMemoryFormats) {
        if (row.fromCard && row.memoryFormat == memoryFormat)
            return row.pixelFormat;
    }
    return -1;
}

uint32_t getBluefishInputChannel(int32_t channel) { return channelIds(channel).inputChannel; }
uint32_t getBluefishOutputChannel(int32_t channel) { return channelIds(channel).outputChannel; }
uint32_t getBluefishSdiInputElement(int32_t channel) { return channelIds(channel).sdiInputElement; }
uint32_t getBluefishSdiOutputElement(int32_t channel) { return channelIds(channel).sdiOutputElement; }
uint32_t getBluefishOutputMemElement(int32_t channel) { return channelIds(channel).outputMemElement; }
uint32_t getBluefishInputMemElement(int32_t channel) { return channelIds(channel).inputMemElement; }
uint32_t getBluefishSecondLinkInputElement(int32_t channel) { return channelIds(channel).secondLinkInputElement; }
uint32_t getBluefishSecondLinkOutputElement(int32_t channel) { return channelIds(channel).secondLinkOutputElement; }
uint32_t getBluefishInputConnector(int32_t channel) { return channelIds(channel).inputConnector; }
uint32_t getBluefishOutputConnector(int32_t channel) { return channelIds(channel).outputConnector; }

uint32_t getBluefishGenlockSource(TessaraySyncSource syncSource)
{
    switch (syncSource) {
    case 1: // genlock
        return 0;
    case 2: // sdi_a
        return 0x20000;
    case 3: // sdi_b
        return 0x10000;
    case 4: // self
        return 0x80000;
    default:
        TSY_LOG("Bluefish444: unknown sync source: %d", syncSource);
        return 0;
    }
}
