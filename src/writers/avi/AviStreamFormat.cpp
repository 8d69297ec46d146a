/*
 * Turns recording settings into the values an AVI stream header needs and refuses those that
 * cannot be carried here. For the picture, codec and pixel format give the four-character code;
 * the resolution then gives the size and the scan mode, which decides how the rate code is read.
 * The sound check stands apart and fills in nothing. Both report a refusal as false with a reason
 * text.
 */
#include "writers/avi/AviStreamFormat.h"

#include "base/FourCC.h"
#include "utils/FrameGeometry.h"

#include <iterator>

namespace {

struct AviRate {
    uint32_t numerator, denominator, fps100;
};

// By frame-rate code; interlaced rates 5 to 7 are field rates, recorded as their frame rates.
constexpr AviRate kProgressiveRates[] = {{24000, 1001, 2398}, {24, 1, 2400}, {25, 1, 2500}, {30000, 1001, 2997},
                                         {30, 1, 3000},       {50, 1, 5000}, {60000, 1001, 5994}, {60, 1, 6000}};
constexpr AviRate kInterlacedFieldRates[] = {{25, 1, 2500}, {30000, 1001, 2997}, {30, 1, 3000}};

bool findRate(TessarayFramerate_t code, bool interlaced, AviRate& rate)
{
    if (code < 0 || code >= int32_t(std::size(kProgressiveRates)))
        return false;
    // The range check above covers both tables, since codes 5 to 7 become 0 to 2 in the interlaced
    // one. Code 6 reads 30000/1001 when interlaced and 60000/1001 when progressive.
    rate = interlaced && code >= TsyRate::Fps50 ? kInterlacedFieldRates[code - TsyRate::Fps50] : kProgressiveRates[code];
    return true;
}

// The picture's four-character code; 0 for what AVI cannot carry here.
uint32_t videoFourCC(TessarayCodec codec, TessarayPixelFormat_t pixelFormat)
{
    if (codec == TsyCodec::CineForm || codec == TsyCodec::CineForm3D)
        return fourCC("CFHD");
    if (codec != TsyCodec::Uncompressed)
        return 0;
    switch (pixelFormat) {
    case TsyPixelFormat::YUV8:
        return fourCC("UYVY");
    case TsyPixelFormat::YUV10:
        return fourCC("v210");
    case TsyPixelFormat::RGB10:
        return fourCC("r210");
    default:
        return 0;
    }
}

} // namespace

uint32_t AviAudioStreamInfo::channelMask() const
{
    // The cap at 18 keeps the shift below the width of the type: 2 channels give 0x3, 64 give
    // 0x3FFFF and none gives 0.
    const uint32_t positions = channels < kSpeakerPositions ? channels : kSpeakerPositions;
    return (1u << positions) - 1;
}

bool describeAviVideo(const TessarayEncoderParams& params, AviVideoStreamInfo& video, std::string& reason)
{
    video.fourcc = videoFourCC(params.codec, params.pixelFormat);
    if (video.fourcc == 0) {
        reason = "codec " + std::to_string(params.codec) + " with pixel format " + std::to_string(params.pixelFormat) +
                 " cannot be written to AVI";
        return false;
    }
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, params.effectiveResolution());
    AviRate rate{};
    // On this failure `video` already holds its fourcc but no size or rate, so its content counts
    // only when the result is true.
    if (width <= 0 || height <= 0 || !findRate(params.frameRate, interlaced, rate)) {
        reason = "no picture size or rate for resolution " + std::to_string(params.effectiveResolution()) +
                 " at rate " + std::to_string(params.frameRate);
        return false;
    }
    video.width = uint32_t(width);
    video.height = uint32_t(height);
    video.rateNumerator = rate.numerator;
    video.rateDenominator = rate.denominator;
    video.fps100 = rate.fps100;
    return true;
}

bool checkAviAudio(int32_t channels, uint32_t bytesPerSample, std::string& reason)
{
    // Zero channels passes: it stands for a recording without sound.
    if (channels < 0 || channels > AviAudioStreamInfo::kMaxChannels) {
        reason = std::to_string(channels) + " audio channels: AVI sound takes 0 to " +
                 std::to_string(AviAudioStreamInfo::kMaxChannels);
        return false;
    }
    if (bytesPerSample < 1 || bytesPerSample > 4) {
        reason = "audio samples of " + std::to_string(bytesPerSample) + " bytes: AVI sound takes 1 to 4";
        return false;
    }
    return true;
}
