/*
 * Maps the description of a clip's picture file to numeric codes for codec, quality, pixel format,
 * resolution and frame rate. The functions keep no state between calls, so their order does not
 * matter. The essence type picks the codec; the coding label refines DNxHR and ProRes, and
 * avcIntraQuality takes a ResolutionID to settle the quality that the AVC-Intra case leaves open.
 * A code of -1 means the description did not settle it.
 */
#include "readers/OPAtomMediaCodes.h"

#include "mxf/MxfPictureCodingLabels.h"
#include "readers/AvidEssenceType.h"
#include "utils/FrameRate.h"

namespace {

// Sets the quality, and the pixel format where the row has one, of a DNxHR coding label.
struct Vc3Row {
    uint8_t compression;
    TessarayQuality quality;
    TessarayPixelFormat_t pixelFormat;
};
constexpr Vc3Row kDnxhrCodings[] = {
    {0x26, 1025, TsyPixelFormat::YUV8},  // HQ
    {0x27, 1024, TsyPixelFormat::YUV8},  // SQ
    {0x28, 1023, TsyPixelFormat::YUV8},  // LB
    {0x25, 1026, TsyPixelFormat::YUV10}, // HQX
};

void dnxhrCodes(const mxf::Ul& coding, OPAtomPictureCodes& codes)
{
    // The label is rebuilt around its own byte 13, so this compares the rest of it and leaves that
    // byte to the table.
    if (coding != mxf::codingVc3(0x0d, coding.bytes[13]))
        return;
    // A byte without a row leaves both codes as the caller set them.
    for (const Vc3Row& row : kDnxhrCodings) {
        if (row.compression == coding.bytes[13]) {
            codes.quality = row.quality;
            codes.pixelFormat = row.pixelFormat;
        }
    }
}

} // namespace

std::optional<OPAtomPictureCodes> opAtomPictureCodes(const AvidMXFInfo& info)
{
    using namespace TsyCodec;
    using namespace TsyPixelFormat;
    switch (info.essenceType) {
    // The sum needs the three enumerators to be consecutive: D10_50, two above D10_30, gives 1502.
    case kAvidEssenceD10_30:
    case kAvidEssenceD10_40:
    case kAvidEssenceD10_50:
        // 30, 40 and 50 Mb/s: the qualities 1500 to 1502.
        return OPAtomPictureCodes{MpegIMX, 1500 + info.essenceType - kAvidEssenceD10_30, YUV8};
    case kAvidEssenceDV100:
        return OPAtomPictureCodes{DV, 1302, YUV10};
    case kAvidEssenceUncompressed:
        return OPAtomPictureCodes{Uncompressed, kUncompressedQuality, YUV8};
    case kAvidEssenceDNxHD8BitHigh:
    case kAvidEssenceDNxHD8BitMid:
    case kAvidEssenceDNxHD36:
        return OPAtomPictureCodes{DNxHD, -1, YUV8};
    case kAvidEssenceDNxHD10Bit1080p:
    case kAvidEssenceDNxHD10Bit:
        return OPAtomPictureCodes{DNxHD, -1, YUV10};
    case kAvidEssenceDNxHD444:
        return OPAtomPictureCodes{DNxHD, -1, RGB10};
    case kAvidEssenceMpegLongGop:
        return OPAtomPictureCodes{XDCAM, 1141, YUV8};
    case kAvidEssenceAvcClip:
        return OPAtomPictureCodes{AVCIntra, -1, YUV10};
    case kAvidEssenceUncompressed10Bit:
        return OPAtomPictureCodes{Uncompressed, kUncompressedQuality, YUV10};
    case kAvidEssenceUncompressedRgb:
        return OPAtomPictureCodes{Uncompressed, kUncompressedQuality, RGB10};
    case kAvidEssenceVc3Clip: {
        // Starting from -1, an unknown label still answers DNxHR, only without quality and pixel
        // format.
        OPAtomPictureCodes codes{DNxHR, -1, -1};
        dnxhrCodes(info.pictureEssenceCoding, codes);
        return codes;
    }
    case kAvidEssenceH264:
        return OPAtomPictureCodes{H264Cpu, -1, YUV8};
    case kAvidEssenceProRes: {
        // Avid's ProRes codings of the profiles n = 1 to 5: the toolkit's profiles 100 to 104.
        const uint8_t n = info.pictureEssenceCoding.bytes[14];
        // n = 3 gives 102; 0 or 6 gives -1 but still reports ProRes.
        return OPAtomPictureCodes{ProRes, n >= 1 && n <= 5 ? 99 + n : -1, -1};
    }
    default:
        return std::nullopt;
    }
}

TessarayResolution_t opAtomResolution(const AvidMXFInfo& info, bool interlaced)
{
    const uint32_t width = info.displayWidth ? info.displayWidth : info.storedWidth;
    // An interlaced height is taken as one field's: 243 becomes 486, which is NTSC at width 720.
    // The other widths ignore the height.
    const uint32_t height = info.displayHeight * (interlaced ? 2 : 1);
    switch (width) {
    case 720:
        if (height == 480)
            return TsyResolution::NTSCp;
        if (height == 486)
            return TsyResolution::NTSC;
        if (height == 576)
            return interlaced ? TsyResolution::PAL : TsyResolution::PALp;
        return -1;
    case 960:
    case 1280:
        return TsyResolution::HD720p;
    case 1440:
    case 1920:
        return interlaced ? TsyResolution::HD1080i : TsyResolution::HD1080p;
    case 2048:
        return TsyResolution::DCI2K;
    case 3840:
        return TsyResolution::UHD;
    case 4096:
        return TsyResolution::DCI4K;
    default:
        return -1;
    }
}

TessarayFramerate_t opAtomFrameRate(const mxf::Rational& editRate, bool interlaced)
{
    if (editRate.denominator == 0)
        return 0;
    // Both parts are converted before dividing, as integer division would turn 30000/1001 into 29
    // instead of about 29.97.
    return fpsToFrameRateCode(float(editRate.numerator) / float(editRate.denominator), interlaced);
}

TessarayQuality avcIntraQuality(int32_t resolutionId, TessarayQuality quality)
{
    // IDs between the single value and the range, such as 3402, match neither test and keep
    // `quality`.
    if (resolutionId == 3400 || (resolutionId >= 3404 && resolutionId <= 3409))
        return 1200;
    if (resolutionId == 3410 || (resolutionId >= 3414 && resolutionId <= 3419))
        return 1201;
    return quality;
}
