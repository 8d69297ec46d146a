/*
 * Turns a rate, quality, resolution and scan type into one of fourteen static slots, two classes
 * by seven formats, and returns that slot's block. The first request for a slot opens a
 * short-lived libx264 encoder, asks it for its headers alone and copies the two parameter sets to
 * fixed places in the block. One mutex guards the slots, and a slot is not written again after its
 * first attempt, so callers can read the returned bytes without the lock.
 */
#include "codec/AvcIntraHeader.h"

#include "base/TessarayDbg.h"
#include "utils/FrameRate.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include <x264.h> // after <cstdint>, which it needs but does not include

namespace {

constexpr TessarayQuality kClass50 = 1200, kClass100 = 1201;

// The seven picture formats of each class.
enum Format { k1080i25, k1080i29_97, k720p50, k720p59_94, k1080p23_98, k1080p25, k1080p29_97, kFormatCount };

struct FormatRow {
    int height;
    bool interlaced;
    uint32_t fpsNumerator, fpsDenominator; // frames, not fields
};

// In the order of Format.
constexpr FormatRow kFormats[kFormatCount] = {
    {1080, true, 25, 1},       {1080, true, 30000, 1001},  {720, false, 50, 1},       {720, false, 60000, 1001},
    {1080, false, 24000, 1001}, {1080, false, 25, 1},      {1080, false, 30000, 1001},
};

// Interlace is tested first, so an interlaced request gets a 1080 format even at resolution 720p.
// The limits sit just under the nominal rates: 29.97 and 30 both pass 29, while 23.98 and 24 both
// stay below 25.
Format selectFormat(TessarayFramerate_t rate, TessarayResolution_t resolution, bool interlaced)
{
    // Frames per second; an unknown rate code gives 1, which picks the first format of each group.
    const double fps = frameRateToFps(rate, interlaced);
    if (interlaced)
        return fps < 29 ? k1080i25 : k1080i29_97;
    if (resolution == TsyResolution::HD720p)
        return fps < 59 ? k720p50 : k720p59_94;
    if (fps < 25)
        return k1080p23_98;
    return fps < 29 ? k1080p25 : k1080p29_97;
}

// Class 50 codes 4:2:0 pictures of reduced width (1440 for 1080 lines, 960 for 720); class
// 100 codes 4:2:2 pictures of full width.
int codedWidth(int avcClass, int height)
{
    if (avcClass == 50)
        return height == 1080 ? 1440 : 960;
    return height == 1080 ? 1920 : 1280;
}

constexpr uint8_t kAccessUnitDelimiter[] = {0, 0, 0, 1, 0x09, 0x10};
constexpr uint8_t kStartCode[] = {0, 0, 0, 1};
// The first set, with its start code, must fit between the 6-byte delimiter and this offset: 250
// bytes, so a unit of at most 246.
constexpr size_t kPictureParameterSetAt = 256;

constexpr size_t kSizePrefix = 4; // libx264's big-endian unit length when it writes no start codes

// Copies one NAL unit from libx264 to `at` behind a start code; false when it would reach
// past `end`.
bool putNal(const x264_nal_t& nal, uint8_t* at, const uint8_t* end)
{
    // Compared as signed and before the subtraction, which would otherwise wrap to a huge size.
    if (nal.i_payload < static_cast<int>(kSizePrefix))
        return false;
    const size_t size = static_cast<size_t>(nal.i_payload) - kSizePrefix;
    if (sizeof kStartCode + size > static_cast<size_t>(end - at))
        return false;
    memcpy(at, kStartCode, sizeof kStartCode);
    memcpy(at + sizeof kStartCode, nal.p_payload + kSizePrefix, size);
    return true;
}

// Writes only the delimiter and the two units, so the zero padding comes from the caller's zeroed
// block. Units of other types are skipped.
bool layOut(const x264_nal_t* nals, int count, uint8_t* block)
{
    const x264_nal_t* sps = nullptr;
    const x264_nal_t* pps = nullptr;
    for (int i = 0; i < count; ++i) {
        if (nals[i].i_type == NAL_SPS)
            sps = &nals[i];
        else if (nals[i].i_type == NAL_PPS)
            pps = &nals[i];
    }
    if (!sps || !pps)
        return false;
    memcpy(block, kAccessUnitDelimiter, sizeof kAccessUnitDelimiter);
    return putNal(*sps, block + sizeof kAccessUnitDelimiter, block + kPictureParameterSetAt) &&
           putNal(*pps, block + kPictureParameterSetAt, block + kAVCIntraHeaderSize);
}

bool buildBlock(int avcClass, const FormatRow& format, uint8_t* block)
{
    x264_param_t param;
    if (x264_param_default_preset(&param, "ultrafast", nullptr) < 0)
        return false;
    // The preset call fills the whole structure, so these settings have to come after it.
    param.pf_log = logFromX264;
    param.i_log_level = X264_LOG_WARNING;
    param.i_threads = 1;
    param.i_bitdepth = 10;
    param.i_csp = avcClass == 50 ? X264_CSP_I420 : X264_CSP_I422;
    param.i_width = codedWidth(avcClass, format.height);
    param.i_height = format.height;
    param.i_fps_num = format.fpsNumerator;
    param.i_fps_den = format.fpsDenominator;
    param.b_interlaced = format.interlaced;
    param.i_avcintra_class = avcClass;
    param.b_annexb = 0; // length-prefixed units: the block gets its own start codes
    // The units in `nals` belong to the encoder. It is closed only after the return expression has
    // been evaluated, by which time layOut has copied them.
    const std::unique_ptr<x264_t, void (*)(x264_t*)> encoder(x264_encoder_open(&param), x264_encoder_close);
    x264_nal_t* nals = nullptr;
    int count = 0;
    return encoder && x264_encoder_headers(encoder.get(), &nals, &count) >= 0 && layOut(nals, count, block);
}

// `tried` without `built` records a failure, so libx264 is not opened and the failure not logged
// again for that format. The bytes may then be partly written, which is why `built` decides what
// is returned.
struct Slot {
    bool tried = false;
    bool built = false;
    std::array<uint8_t, kAVCIntraHeaderSize> bytes{};
};

} // namespace

void logFromX264(void*, int level, const char* format, va_list args)
{
    // libx264's levels grow as messages get less severe.
    if (level > X264_LOG_WARNING)
        return;
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    // Without a newline, strcspn stops at the terminator and this write changes nothing.
    text[strcspn(text, "\n")] = '\0';
    TSY_LOG("libx264: %s", text);
}

const uint8_t* getAVCIntraHeader(TessarayFramerate_t rate, TessarayQuality quality, TessarayResolution_t resolution,
                                 bool interlaced)
{
    if (quality != kClass50 && quality != kClass100)
        return nullptr;
    const int avcClass = quality == kClass50 ? 50 : 100;
    const Format format = selectFormat(rate, resolution, interlaced);

    static std::mutex mutex;
    static Slot slots[2][kFormatCount];
    const std::lock_guard lock(mutex);
    // The class index relies on the two quality codes being consecutive: 1200 gives 0 and 1201
    // gives 1.
    Slot& slot = slots[quality - kClass50][format];
    if (!slot.tried) {
        slot.tried = true;
        slot.built = buildBlock(avcClass, kFormats[format], slot.bytes.data());
        if (!slot.built)
            TSY_LOG("getAVCIntraHeader: libx264 made no class %d parameter sets for %d lines at %u/%u", avcClass,
                    kFormats[format].height, kFormats[format].fpsNumerator, kFormats[format].fpsDenominator);
    }
    return slot.built ? slot.bytes.data() : nullptr;
}
