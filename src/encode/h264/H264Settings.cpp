#include "encode/h264/H264Settings.h"

#include "base/TessarayDbg.h"
#include "encode/TakeColour.h"
#include "utils/FrameGeometry.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

enum class Family { S, D, Pronology };
enum class OutSize { Fixed, Source, Half, Quarter, AvidSd, Avid2000 };
enum class Aspect { KeepShape, Display4x3, Display16x9 };
constexpr int kFps = -1; // key-frame interval: whole frames per second
constexpr int kG = -2; // key-frame interval: 15 at 30000/1001 or 30 fps, else 12

struct PresetRow {
    int32_t first, last;
    OutSize size;
    int32_t width, height; // OutSize::Fixed only
    int32_t threads;
    int32_t keyintMax, keyintMin;
    int32_t bframes;
    bool cabac;
    int32_t level; // level_idc, 0 automatic
    int32_t qp;
    std::array<int32_t, 13> bitrates; // kbit/s, one per code from `first`
    Family family;
    Aspect aspect = Aspect::KeepShape;
    bool highDetail = false; // 8x8 transform on, and the source's scan kept
};

// clang-format off
const PresetRow kPresets[] = {
    {1400, 1400, OutSize::Fixed, 320, 180, 8, 32, 15, 0, false, 13, 32, {350}, Family::S},
    {1401, 1401, OutSize::Fixed, 640, 360, 12, 36, 15, 0, false, 13, 32, {900}, Family::S},
    {1402, 1402, OutSize::Fixed, 576, 320, 12, 32, 15, 0, false, 13, 32, {350}, Family::S},
    {1403, 1403, OutSize::Fixed, 640, 360, 16, kFps, 15, 0, true, 0, 32, {800}, Family::D},
    {1404, 1406, OutSize::Source, 0, 0, 16, kFps, 15, 0, false, 0, 32, {1500, 3500, 6000}, Family::D, Aspect::Display4x3},
    {1407, 1409, OutSize::Source, 0, 0, 16, kFps, 15, 0, false, 0, 32, {1500, 3500, 6000}, Family::D, Aspect::Display16x9},
    {1410, 1410, OutSize::Fixed, 640, 360, 16, kFps, 15, 0, true, 0, 32, {2800}, Family::D},
    {1411, 1411, OutSize::Fixed, 1280, 720, 16, kFps, 15, 0, true, 0, 32, {1000}, Family::D},
    {1412, 1412, OutSize::Fixed, 640, 360, 16, 50, 26, 0, false, 0, 23, {1500}, Family::Pronology},
    {1413, 1413, OutSize::Fixed, 852, 480, 20, kFps, 15, 3, true, 0, 36, {1200}, Family::D},
    {1414, 1414, OutSize::Fixed, 640, 360, 4, 36, 15, 0, false, 13, 32, {1000}, Family::S},
    {1415, 1415, OutSize::Fixed, 640, 360, 4, 36, 15, 0, false, 13, 32, {400}, Family::S},
    {1416, 1416, OutSize::Fixed, 720, 404, 4, 36, 15, 0, false, 13, 32, {2500}, Family::S},
    {1417, 1417, OutSize::Fixed, 480, 272, 4, 36, 15, 0, false, 13, 32, {1800}, Family::S},
    {1418, 1418, OutSize::Fixed, 720, 486, 4, 36, 15, 0, false, 13, 32, {2500}, Family::S},
    {1419, 1419, OutSize::Fixed, 864, 486, 4, 36, 15, 0, false, 13, 32, {2000}, Family::S},
    {1420, 1420, OutSize::Fixed, 480, 360, 4, 36, 15, 0, false, 13, 32, {1000}, Family::S},
    {1421, 1421, OutSize::Fixed, 854, 480, 4, 36, 15, 0, false, 13, 32, {2000}, Family::S},
    {1430, 1434, OutSize::Half, 0, 0, 4, kFps, 15, 3, true, 0, 36, {1000, 2000, 3000, 4000, 5000}, Family::D},
    {1435, 1435, OutSize::Fixed, 960, 540, 12, 36, 15, 0, false, 13, 36, {900}, Family::S},
    {1436, 1436, OutSize::Half, 0, 0, 4, 1, 1, 3, true, 0, 36, {6000}, Family::D},
    {1440, 1452, OutSize::Source, 0, 0, 12, kFps, 15, 2, true, 0, 32,
     {4000, 5000, 6000, 7000, 8000, 9000, 10000, 13000, 15000, 20000, 25000, 30000, 40000}, Family::D,
     Aspect::KeepShape, true},
    {1455, 1456, OutSize::Fixed, 1280, 720, 20, 15, 15, 2, false, 0, 26, {2500, 5000}, Family::D},
    {1460, 1461, OutSize::Fixed, 1280, 720, 20, 15, 15, 2, false, 0, 26, {2500, 2500}, Family::D},
    {1462, 1471, OutSize::Fixed, 1280, 720, 10, 15, 15, 2, false, 0, 26,
     {3300, 4000, 5000, 6000, 7600, 9000, 10000, 15000, 20000, 25000}, Family::D},
    {1472, 1473, OutSize::Quarter, 0, 0, 2, kG, kG, 0, false, 30, 32, {800, 800}, Family::S},
    {1474, 1474, OutSize::AvidSd, 0, 0, 2, kG, kG, 0, false, 30, 32, {800}, Family::S},
    {1475, 1476, OutSize::Avid2000, 0, 0, 2, kG, kG, 0, false, 30, 32, {2000, 2000}, Family::S},
    {1477, 1477, OutSize::AvidSd, 0, 0, 2, kG, kG, 0, false, 30, 32, {1500}, Family::S},
};
// clang-format on

const PresetRow* findPreset(int32_t quality)
{
    for (const PresetRow& row : kPresets)
        if (quality >= row.first && quality <= row.last)
            return &row;
    return nullptr;
}

struct LevelLimits {
    int level;
    int64_t macroblocksPerSecond, frameMacroblocks, bitrateKbps, bufferKbit, dpbMacroblocks;
};

// ITU-T H.264 Table A-1 (bit rates and buffers in units of 1000 bits, as for the Baseline and
// Main profiles).
constexpr LevelLimits kLevels[] = {
    {10, 1485, 99, 64, 175, 396},         {11, 3000, 396, 192, 500, 900},
    {12, 6000, 396, 384, 1000, 2376},     {13, 11880, 396, 768, 2000, 2376},
    {20, 11880, 396, 2000, 2000, 2376},   {21, 19800, 792, 4000, 4000, 4752},
    {22, 20250, 1620, 4000, 4000, 8100},  {30, 40500, 1620, 10000, 10000, 8100},
    {31, 108000, 3600, 14000, 14000, 18000}, {32, 216000, 5120, 20000, 20000, 20480},
    {40, 245760, 8192, 20000, 25000, 32768}, {41, 245760, 8192, 50000, 62500, 32768},
    {42, 522240, 8704, 50000, 62500, 34816}, {50, 589824, 22080, 135000, 135000, 110400},
    {51, 983040, 36864, 240000, 240000, 184320}, {52, 2073600, 36864, 240000, 240000, 184320},
};

// Reduced display-shape ratio; 1:1 when either side is 0.
void setAspect(x264_param_t& settings, int64_t width, int64_t height)
{
    const int64_t divisor = std::gcd(width, height);
    settings.vui.i_sar_width = divisor > 0 ? int(width / divisor) : 1;
    settings.vui.i_sar_height = divisor > 0 ? int(height / divisor) : 1;
}

void applyFamily(x264_param_t& settings, Family family)
{
    if (family == Family::S) {
        settings.i_bframe = 0;
        settings.b_cabac = 0;
    } else if (family == Family::D) {
        settings.i_bframe_pyramid = X264_B_PYRAMID_NONE;
        settings.analyse.b_mixed_references = 0;
        settings.b_deblocking_filter = 1;
    }
}

void applyPronology(x264_param_t& settings)
{
    settings.b_sliced_threads = 1;
    settings.i_slice_count = 4;
    settings.i_frame_reference = 2;
    settings.i_scenecut_threshold = 0;
    settings.b_cabac = 0;
    settings.i_bframe = 0;
    settings.analyse.intra = X264_ANALYSE_I4x4;
    settings.analyse.inter = X264_ANALYSE_I4x4 | X264_ANALYSE_PSUB16x16 | X264_ANALYSE_BSUB16x16;
    settings.analyse.b_transform_8x8 = 0;
    settings.analyse.i_subpel_refine = 6;
    settings.analyse.i_chroma_qp_offset = -2;
    settings.analyse.i_weighted_pred = X264_WEIGHTP_SMART;
    settings.rc.i_rc_method = X264_RC_ABR;
    settings.rc.i_aq_mode = X264_AQ_VARIANCE;
    settings.rc.b_mb_tree = 0;
    settings.rc.i_lookahead = 0;
    settings.b_interlaced = 0;
}

int32_t evenDown(int32_t value)
{
    return value & ~1;
}

void outputSize(const PresetRow& row, int32_t sourceWidth, int32_t sourceHeight, bool interlaced, int32_t& width,
                int32_t& height)
{
    switch (row.size) {
    case OutSize::Fixed: width = row.width, height = row.height; break;
    case OutSize::Source: width = sourceWidth, height = sourceHeight; break;
    case OutSize::Half: width = sourceWidth / 2, height = sourceHeight / 2; break;
    case OutSize::Quarter: width = sourceWidth / 4, height = sourceHeight / 4; break;
    case OutSize::AvidSd: width = 352, height = sourceHeight / 2 / 16 * 16; break;
    case OutSize::Avid2000: width = sourceWidth / 4, height = interlaced ? sourceHeight / 4 : sourceHeight / 2; break;
    }
    // 4:2:0 pictures have whole chroma samples only.
    width = evenDown(width);
    height = evenDown(height);
}

void applyPreset(x264_param_t& settings, const PresetRow& row, int32_t quality, int32_t sourceWidth,
                 int32_t sourceHeight, bool sourceInterlaced)
{
    outputSize(row, sourceWidth, sourceHeight, sourceInterlaced, settings.i_width, settings.i_height);
    const int32_t fps = int32_t(settings.i_fps_num / settings.i_fps_den);
    const int32_t g = settings.i_fps_num == 30000 || settings.i_fps_num == 30 ? 15 : 12;
    const auto interval = [&](int32_t value) { return value == kFps ? fps : value == kG ? g : value; };
    settings.i_threads = row.threads;
    settings.i_keyint_max = interval(row.keyintMax);
    settings.i_keyint_min = interval(row.keyintMin);
    settings.i_bframe = row.bframes;
    settings.b_cabac = row.cabac;
    settings.i_frame_reference = 1;
    settings.analyse.i_subpel_refine = 5;
    settings.analyse.b_transform_8x8 = row.highDetail;
    settings.analyse.i_weighted_pred = X264_WEIGHTP_NONE;
    if (!row.highDetail)
        settings.b_interlaced = 0;

    // A preset is named by its bit rate, and codes at it: the average bit rate, bounded through
    // the VBV (maximum rate and a buffer of one second). Constant QP would leave the rate
    // unbounded, and a constant rate factor at the preset's QP codes far below it (a tenth of
    // the rate for the smallest pictures). The QP column stays in its field, unused by this mode.
    const int32_t bitrate = row.bitrates[size_t(quality - row.first)];
    settings.rc.i_rc_method = X264_RC_ABR;
    settings.rc.i_qp_constant = row.qp;
    settings.rc.i_bitrate = bitrate;
    settings.rc.i_vbv_max_bitrate = bitrate;
    settings.rc.i_vbv_buffer_size = bitrate;
    applyFamily(settings, row.family);
    if (row.family == Family::Pronology)
        applyPronology(settings);

    const int64_t outW = settings.i_width, outH = settings.i_height;
    switch (row.aspect) {
    case Aspect::KeepShape: setAspect(settings, int64_t(sourceWidth) * outH, int64_t(sourceHeight) * outW); break;
    case Aspect::Display4x3: setAspect(settings, 4 * int64_t(sourceHeight), 3 * int64_t(sourceWidth)); break;
    case Aspect::Display16x9: setAspect(settings, 16 * int64_t(sourceHeight), 9 * int64_t(sourceWidth)); break;
    }

    // A preset's fixed level is kept only where the stream fits it; otherwise the lowest level
    // that holds the stream is written, so the stream never claims less than it needs.
    if (row.level > 0) {
        const double rate = double(settings.i_fps_num) / settings.i_fps_den;
        settings.i_level_idc = std::max(row.level, lowestH264Level(settings.i_width, settings.i_height, rate, bitrate,
                                                                   bitrate, settings.i_frame_reference));
    }
}

} // namespace

bool isAvidH264Quality(int32_t quality)
{
    return quality >= 1472;
}

int lowestH264Level(int32_t width, int32_t height, double fps, int32_t maxKbps, int32_t bufferKbit, int32_t refs)
{
    const int64_t mbWidth = (width + 15) / 16, mbHeight = (height + 15) / 16;
    const int64_t frame = mbWidth * mbHeight;
    for (const LevelLimits& limits : kLevels) {
        const bool fits = frame <= limits.frameMacroblocks && mbWidth * mbWidth <= 8 * limits.frameMacroblocks
                          && mbHeight * mbHeight <= 8 * limits.frameMacroblocks
                          && double(frame) * fps <= double(limits.macroblocksPerSecond)
                          && maxKbps <= limits.bitrateKbps && bufferKbit <= limits.bufferKbit
                          && frame * refs <= limits.dpbMacroblocks;
        if (fits)
            return limits.level;
    }
    return kLevels[std::size(kLevels) - 1].level;
}

void getFrameRateFraction(bool interlaced, int32_t& numerator, int32_t& denominator, TessarayFramerate_t rate)
{
    struct Fraction {
        int32_t numerator, denominator, interlacedNumerator;
    };
    static constexpr Fraction kRates[] = {{24000, 1001, 24000}, {24000, 1000, 24000}, {25000, 1000, 25000},
                                          {30000, 1001, 30000}, {30000, 1000, 30000}, {50000, 1000, 25000},
                                          {60000, 1001, 30000}, {60000, 1000, 30000}};
    const Fraction& fraction = rate >= 0 && rate < int32_t(std::size(kRates)) ? kRates[rate] : kRates[0];
    numerator = interlaced ? fraction.interlacedNumerator : fraction.numerator;
    denominator = fraction.denominator;
}

bool buildH264Settings(const TessarayEncoderParams& params, x264_param_t& settings)
{
    const TessarayResolution_t resolution = params.effectiveResolution();
    int32_t sourceWidth = 0, sourceHeight = 0;
    bool interlaced = false;
    if (resolution >= 0 && resolution <= 16)
        getFrameGeometry(sourceWidth, sourceHeight, interlaced, resolution);
    if (sourceWidth <= 0 || sourceHeight <= 0 || params.frameRate < 0 || params.frameRate > TsyRate::Fps60) {
        TSY_LOG("TessarayH264Encoder: no H.264 form for resolution %d at frame rate %d\n", resolution,
                params.frameRate);
        return false;
    }

    x264_param_default(&settings);
    settings.i_width = sourceWidth;
    settings.i_height = sourceHeight;
    settings.i_threads = 4;
    settings.analyse.b_psnr = 0;
    settings.analyse.b_ssim = 0;
    settings.i_log_level = X264_LOG_WARNING; // warnings and errors reach the system log
    settings.rc.i_aq_mode = X264_AQ_NONE;
    settings.b_pulldown = 0;
    settings.b_interlaced = interlaced;
    int32_t numerator = 0, denominator = 0;
    getFrameRateFraction(interlaced, numerator, denominator, params.frameRate);
    settings.i_fps_num = uint32_t(numerator);
    settings.i_fps_den = uint32_t(denominator);

    // A smaller picture of a preset is scaled without re-coding its colours: it keeps the
    // source's.
    const PictureColour colour = takeColour(params, sourceHeight);
    settings.vui.i_colorprim = colour.primaries;
    settings.vui.i_transfer = colour.transfer;
    settings.vui.i_colmatrix = colour.matrix;

    if (const PresetRow* row = findPreset(params.quality))
        applyPreset(settings, *row, params.quality, sourceWidth, sourceHeight, interlaced);
    else
        setAspect(settings, 1, 1);

    // Interlaced coding works on pairs of macroblock rows: the one or two lines beyond a multiple
    // of four (NTSC's 486) are cropped at the bottom, without changing the aspect.
    if (settings.b_interlaced)
        settings.i_height &= ~3;

    settings.i_nal_hrd = X264_NAL_HRD_NONE;
    settings.b_aud = 0;
    // Avid proxy streams are stored as Annex B with the parameter sets in every key frame; all
    // other streams as length-prefixed units with the sets in the decoder configuration record.
    const bool avid = isAvidH264Quality(params.quality);
    settings.b_repeat_headers = avid;
    settings.b_annexb = avid;
    // Time stamps count 1 / i_fps_num seconds, i_fps_den of them per frame: rate control must
    // use that time base, or it sees every frame last i_fps_den times too long.
    settings.b_vfr_input = 1;
    settings.i_timebase_num = 1;
    settings.i_timebase_den = settings.i_fps_num;
    return true;
}
