/*
 * Answers questions of size, scan and pitch from constant tables and switches. Resolution codes
 * index kGeometry, which also supplies the raster sizes that getHoldingResolutionCode tries. The
 * way back, getResolutionCode, is a hand-written list that accepts more sizes than the table
 * holds. The getPitch overloads share v210Pitch, and the two for fourCC formats also share
 * findFourCC and pitchOf.
 */
#include "utils/FrameGeometry.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

struct Geometry {
    int32_t width;
    int32_t height;
    bool interlaced;
};

// Indexed by resolution code 0 to 16.
constexpr Geometry kGeometry[] = {
    {720, 486, true},    {720, 576, true},   {720, 486, false},   {1280, 720, false}, {1920, 1080, true},
    {1920, 1080, false}, {2048, 1080, false}, {4096, 2160, false}, {720, 576, false}, {0, 0, false},
    {0, 0, false},       {0, 0, false},      {720, 486, false},   {720, 486, true},   {720, 576, false},
    {720, 576, true},    {3840, 2160, false},
};
constexpr int32_t kGeometryCount = int32_t(std::size(kGeometry));

// v210 packs 48 pixels into 128 bytes.
constexpr int32_t v210Pitch(int32_t width)
{
    // Rounds up to whole groups of 48 pixels: 1920 makes 40 groups and 5120 bytes, while 1280
    // needs 27 groups and 3456 bytes, the last group being partly filled.
    return (width + 47) / 48 * 128;
}

struct FourCCPitchRow {
    uint32_t fourCC;
    int32_t bytesPerPixel; // 0: v210
};

constexpr FourCCPitchRow kCineFormPitches[] = {
    {fourCC("2vuy"), 2}, {fourCC("BYR2"), 2}, {fourCC("YUY2"), 2}, {fourCC("AB10"), 4},
    {fourCC("AR10"), 4}, {fourCC("BGRA"), 4}, {fourCC("DPX0"), 4}, {fourCC("RG30"), 4},
    {fourCC("YU64"), 4}, {fourCC("r210"), 4}, {fourCC("RG48"), 6}, {fourCC("WP13"), 6},
    {fourCC("W13A"), 8}, {fourCC("b64a"), 8}, {fourCC("v210"), 0},
};

constexpr FourCCPitchRow kDeckLinkPitches[] = {{fourCC("2vuy"), 2}, {fourCC("r210"), 4}, {fourCC("v210"), 0}};

// The result points into the constant table, so it stays valid; null means the code is not listed.
template <typename Rows>
const FourCCPitchRow* findFourCC(const Rows& rows, uint32_t code)
{
    const auto* row = std::find_if(std::begin(rows), std::end(rows), [code](const auto& r) { return r.fourCC == code; });
    return row == std::end(rows) ? nullptr : row;
}

int32_t pitchOf(const FourCCPitchRow& row, int32_t width)
{
    // At 1920 pixels an RG48 row gives 11520 bytes and a v210 row 5120.
    return row.bytesPerPixel == 0 ? v210Pitch(width) : width * row.bytesPerPixel;
}

} // namespace

void getFrameGeometry(int32_t& width, int32_t& height, bool& interlaced, TessarayResolution_t resolution)
{
    // The range test must come before the indexing. Geometry{} is all zero, so the outputs are set
    // for a code such as -1 too.
    const Geometry geometry = resolution >= 0 && resolution < kGeometryCount ? kGeometry[resolution] : Geometry{};
    width = geometry.width;
    height = geometry.height;
    interlaced = geometry.interlaced;
}

void getFrameGeometryForRate(TessarayFramerate_t rate, int32_t& width, int32_t& height, bool& interlaced,
                             TessarayResolution_t resolution)
{
    // Codes 12 to 15 do have sizes in the table; replacing them with -1 is what makes them 0x0
    // here.
    const bool further = resolution >= 9 && resolution <= 15;
    getFrameGeometry(width, height, interlaced, further ? -1 : resolution);
    // The table holds one scan and one height for each code, so the rate-dependent scan and the
    // 480 lines are patched in after the lookup.
    if (resolution == TsyResolution::NTSC)
        interlaced = isInterlacedFormat(resolution, rate);
    else if (resolution == TsyResolution::NTSCp)
        height = 480;
}

// Sizes must match exactly, but several share a code: 1440 x 1080 gives the same one as 1920 x
// 1080. The scan chooses between two codes for the SD and 1080-line sizes; for 2K, 720 lines, UHD
// and 4K the flag has no effect.
TessarayResolution_t getResolutionCode(int32_t width, int32_t height, bool interlaced)
{
    const auto oneOf = [](int32_t value, std::initializer_list<int32_t> values) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    const bool sdWidth = oneOf(width, {288, 352, 720});
    if (width == 2048 && oneOf(height, {1080, 1152}))
        return TsyResolution::DCI2K;
    if (sdWidth && oneOf(height, {240, 243, 248, 480, 486, 496}))
        return interlaced ? TsyResolution::NTSC : TsyResolution::NTSCp;
    if (sdWidth && oneOf(height, {288, 296, 576, 592}))
        return interlaced ? TsyResolution::PAL : TsyResolution::PALp;
    if (height == 720 && oneOf(width, {960, 1280}))
        return TsyResolution::HD720p;
    if (height == 1080 && oneOf(width, {1280, 1440, 1920}))
        return interlaced ? TsyResolution::HD1080i : TsyResolution::HD1080p;
    if (height == 2160 && width == 4096)
        return TsyResolution::DCI4K;
    if (height == 2160 && width == 3840)
        return TsyResolution::UHD;
    return -1;
}

TessarayResolution_t getHoldingResolutionCode(int32_t width, int32_t height, bool interlaced)
{
    // The exact list goes first because it can differ from the raster search: 2048 x 1152 is 2K
    // there, but it is too tall for the 2K raster and would end up as UHD.
    const TessarayResolution_t listed = getResolutionCode(width, height, interlaced);
    // A zero or negative size would fit the smallest raster, so it leaves here with -1.
    if (listed != -1 || width <= 0 || height <= 0)
        return listed;
    // The rasters from the smallest up, each with its code for either scan.
    constexpr struct {
        TessarayResolution_t progressive, interlaced;
    } kRasters[] = {
        {TsyResolution::NTSCp, TsyResolution::NTSC},      {TsyResolution::PALp, TsyResolution::PAL},
        {TsyResolution::HD720p, TsyResolution::HD720p},   {TsyResolution::HD1080p, TsyResolution::HD1080i},
        {TsyResolution::DCI2K, TsyResolution::DCI2K},     {TsyResolution::UHD, TsyResolution::UHD},
        {TsyResolution::DCI4K, TsyResolution::DCI4K},
    };
    // The first fit wins, so the rasters must stay in ascending order. Both dimensions count: 1920
    // x 1200 is too tall for 1080 lines and for 2K and gets UHD, while 640 x 480 gets an NTSC
    // code.
    for (const auto& raster : kRasters) {
        const Geometry& geometry = kGeometry[raster.progressive];
        if (width <= geometry.width && height <= geometry.height)
            return interlaced ? raster.interlaced : raster.progressive;
    }
    return -1;
}

bool isInterlacedFormat(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    // Only NTSC depends on the rate; the other codes have a fixed scan.
    switch (resolution) {
    case TsyResolution::NTSC:
        return rate != TsyRate::Fps23_98 && rate != TsyRate::Fps24;
    case TsyResolution::PAL:
    case TsyResolution::HD1080i:
        return true;
    default:
        return false;
    }
}

// Not a way to size a packed line: 1920 pixels of YUV10 count 5760 bytes at 3 each, but take 5120
// as v210, which getPitch returns by default.
int32_t getBytesPerPixel(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV8:
        return 2;
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::YUV10Unpacked:
    case TsyPixelFormat::ARRIRAW:
        return 3;
    case TsyPixelFormat::RGB10:
    case 4: // the 8-bit 4:4:4:4 layout
        return 4;
    case TsyPixelFormat::RGB12:
        return 8;
    default:
        return 0;
    }
}

int32_t getPitch(TessarayPixelFormat_t format, int32_t width, bool unpacked)
{
    switch (format) {
    case TsyPixelFormat::YUV8:
        return width * 2;
    case TsyPixelFormat::YUV10:
        return unpacked ? width * 3 : v210Pitch(width);
    case TsyPixelFormat::ARRIRAW:
        return v210Pitch(width);
    case TsyPixelFormat::RGB10:
        return width * 4;
    case TsyPixelFormat::RGB12:
        return width * 8;
    default:
        TSY_LOG("getPitch - invalid tessaray pixel format %d passed, setting YUV8", format);
        return width * 2;
    }
}

int32_t getPitch(CineFormPixelFormat format, int32_t width)
{
    // The enum's value is itself the fourCC, so the cast alone gives the search key.
    if (const FourCCPitchRow* row = findFourCC(kCineFormPitches, uint32_t(format)))
        return pitchOf(*row, width);
    TSY_LOG("getPitch: invalid CFHD pixel fmt");
    return 0;
}

int32_t getPitch(DeckLinkPixelFormat format, int32_t width)
{
    if (const FourCCPitchRow* row = findFourCC(kDeckLinkPitches, uint32_t(format)))
        return pitchOf(*row, width);
    TSY_LOG("getPitch - invalid BMD pixel format %d passed", int(format));
    return width * 2;
}
