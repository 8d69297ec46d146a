#include "sdk/amt/AmtCompressionNames.h"

#include "sdk/amt/AmtDescription.h"
#include "utils/MediaCodes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

using namespace TsyCodec;

constexpr AmtCompressionName kCompressionNames[] = {
    {DNxHR, 1022, "Avid::DNxHR 444", "10", false, false},
    {DNxHR, 1023, "Avid::DNxHR LB", "8", false, false},
    {DNxHR, 1024, "Avid::DNxHR SQ", "8", false, false},
    {DNxHR, 1025, "Avid::DNxHR HQ", "8", false, false},
    {DNxHR, 1026, "Avid::DNxHR HQX", "10", false, false},
    {JFIF, 200, "Avid::JFIF::Meridien::10_1m", "", false, false},
    {JFIF, 201, "Avid::JFIF::Meridien::15_1s", "", false, false},
    {JFIF, 202, "Avid::JFIF::Meridien::2_1p", "", true, false},
    {JFIF, 202, "Avid::JFIF::Meridien::2_1", "", false, false},
    {JFIF, 203, "Avid::JFIF::Meridien::8_1m", "", false, false},
    {JFIF, 204, "Avid::JFIF::Meridien::14_1", "", false, false},
    {JFIF, 205, "Avid::JFIF::Meridien::20_1", "", false, false},
    {JFIF, 206, "Avid::JFIF::Meridien::10_1", "", false, false},
    {AVCIntra, 1200, "Avid::AVCIntra50", "", false, false},
    {AVCIntra, 1201, "Avid::AVCIntra100", "", false, true},
    {DV, 1302, "Avid::DVCPRO::100", "", false, true},
    {MpegIMX, 1500, "Avid::MPEG2::30", "", false, true},
    {MpegIMX, 1501, "Avid::MPEG2::40", "", false, false},
    {MpegIMX, 1502, "Avid::MPEG2::50", "", false, false},
};

constexpr AmtRaster kRasters[] = {
    {0, "SS_525_60_P", "SS_525_60_I", 496, 248, 720},    {2, "SS_525_60_P", "SS_525_60_I", 496, 248, 720},
    {1, "SS_625_50_P", "SS_625_50_I", 592, 288, 720},    {8, "SS_625_50_P", "SS_625_50_I", 592, 288, 720},
    {3, "SS_296M_P", "SS_296M_P", 720, 720, 1280},       {4, "SS_274M_P", "SS_274M_I", 1080, 540, 1920},
    {5, "SS_274M_P", "SS_274M_P", 1080, 1080, 1920},     {6, "SS_274M_P", "SS_274M_P", 1080, 1080, 2048},
    {7, "SS_274M_P", "SS_274M_P", 2160, 2160, 4096},     {16, "SS_274M_P", "SS_274M_P", 2160, 2160, 3840},
};

constexpr int32_t kLastRateCode = 7;

bool isProgressiveOnly(const AmtRaster& raster)
{
    return std::string_view(raster.progressiveStandard) == raster.interlacedStandard;
}

} // namespace

const AmtCompressionName* amtCompressionOfQuality(int32_t codec, int32_t quality, bool filmRate)
{
    const AmtCompressionName* other = nullptr;
    for (const AmtCompressionName& row : kCompressionNames) {
        if (row.codec != codec)
            continue;
        if (row.quality == quality && (filmRate || !row.filmRatesOnly))
            return &row;
        if (row.otherQualities)
            other = &row;
    }
    return other;
}

const AmtCompressionName* amtCompressionNamed(const std::string& name)
{
    const auto* row = std::find_if(std::begin(kCompressionNames), std::end(kCompressionNames),
                                   [&](const AmtCompressionName& r) { return name == r.name; });
    return row == std::end(kCompressionNames) ? nullptr : row;
}

const AmtRaster* amtRasterOf(int32_t resolution)
{
    const auto* row = std::find_if(std::begin(kRasters), std::end(kRasters),
                                   [resolution](const AmtRaster& r) { return r.resolution == resolution; });
    return row == std::end(kRasters) ? nullptr : row;
}

int32_t amtResolutionOf(const std::string& signalStandard, int32_t storedWidth, int32_t storedHeight)
{
    const AmtRaster* found = nullptr;
    for (const AmtRaster& row : kRasters) {
        const bool interlaced = signalStandard == row.interlacedStandard && storedHeight == row.interlacedHeight;
        const bool progressive = signalStandard == row.progressiveStandard && storedHeight == row.progressiveHeight;
        if (row.width != storedWidth || !(interlaced || progressive))
            continue;
        if (interlaced || isProgressiveOnly(row))
            return row.resolution;
        if (!found)
            found = &row;
    }
    return found ? found->resolution : -1;
}

int32_t amtRateCodeOf(const std::string& framesPerSecond, bool interlaced)
{
    // Interlaced pictures name the rate of their field pairs: the field-rate codes, the higher
    // ones, come first.
    for (int32_t code = kLastRateCode; code >= 0; --code) {
        if (amtFramesPerSecond(code, interlaced) == framesPerSecond)
            return code;
    }
    return -1;
}
