/*
 * Maps what a track states about its timing, pixel layout and DNx compression ID to numeric media
 * codes. A frame rate passes through movRate and then movFrameRateCode, whose code, with one from
 * movPixelFormat, has the type movDnxCodecQuality takes for its DNxHD lookup. The functions share
 * no state; an input without a code gives an empty optional or a quality of -1.
 */
#include "mp4/MovVideoCodes.h"

#include "utils/CodecTables.h"

#include <cmath>
#include <iterator>

MovRate movRate(float framesPerSecond)
{
    MovRate rate;
    // Keeps NaN and huge values out of the cast to int32_t. The zero rate returned here matches no
    // case in movFrameRateCode.
    if (!std::isfinite(framesPerSecond) || framesPerSecond < 0 || framesPerSecond > 1000)
        return rate;
    rate.rounded = int32_t(framesPerSecond + 0.5f);
    // 29.97 + 0.5 truncates to 30, and 29.97 < 30 sets the flag; 25.0 gives 25 without it.
    rate.fractional = framesPerSecond < float(rate.rounded);
    return rate;
}

std::optional<TessarayFramerate_t> movFrameRateCode(MovRate rate, bool interlaced)
{
    // 30 fractional interlaced becomes 60 and keeps its flag, so it gives Fps59_94.
    switch (interlaced ? rate.rounded * 2 : rate.rounded) {
    case 24:
        return rate.fractional ? TsyRate::Fps23_98 : TsyRate::Fps24;
    case 25:
        return TsyRate::Fps25;
    case 30:
        return rate.fractional ? TsyRate::Fps29_97 : TsyRate::Fps30;
    case 50:
        return TsyRate::Fps50;
    case 60:
        return rate.fractional ? TsyRate::Fps59_94 : TsyRate::Fps60;
    default:
        return std::nullopt;
    }
}

std::optional<TessarayPixelFormat_t> movPixelFormat(int32_t pixelFormatIndex)
{
    constexpr TessarayPixelFormat_t kFormats[] = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10,
                                                   TsyPixelFormat::RGB12};
    if (pixelFormatIndex < 0 || pixelFormatIndex >= int32_t(std::size(kFormats)))
        return std::nullopt;
    return kFormats[pixelFormatIndex];
}

std::pair<TessarayCodec, TessarayQuality> movDnxCodecQuality(int compressionId, TessarayResolution_t resolution,
                                                             TessarayFramerate_t rate,
                                                             TessarayPixelFormat_t pixelFormat)
{
    // dnx444, dnxhqx, dnxhq, dnxsq, dnxlb for the IDs 1270 to 1274.
    constexpr TessarayQuality kDnxHrQualities[] = {1022, 1026, 1025, 1024, 1023};
    constexpr int kFirstDnxHrId = 1270;
    if (compressionId < kFirstDnxHrId) {
        int quality = -1;
        if (!getDNxQualityForCompressionId(quality, compressionId, resolution, rate, pixelFormat))
            quality = -1;
        return {TsyCodec::DNxHD, quality};
    }
    const size_t profile = size_t(compressionId - kFirstDnxHrId);
    // 1271 is profile 1 and gives 1026; 1275 is profile 5, past the table, and gives -1.
    return {TsyCodec::DNxHR, profile < std::size(kDnxHrQualities) ? kDnxHrQualities[profile] : -1};
}
