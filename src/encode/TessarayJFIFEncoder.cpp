#include "encode/TessarayJFIFEncoder.h"

#include "base/TessarayDbg.h"
#include "encode/SdDownConversion.h"
#include "utils/FrameGeometry.h"
#include "video/TessarayCSC.h"

#include <algorithm>

namespace {

struct JfifSlotsTag;
using JfifSlots = AmtSlotTable<JfifSlotsTag, TessarayJFIFEncoder::kSlots>;

const char* compressionType(int32_t quality, TessarayFramerate_t rate)
{
    switch (quality) {
    case 200: return "Avid::JFIF::Meridien::10_1m";
    case 201: return "Avid::JFIF::Meridien::15_1s";
    case 202: return rate == 0 || rate == 1 ? "Avid::JFIF::Meridien::2_1p" : "Avid::JFIF::Meridien::2_1";
    case 203: return "Avid::JFIF::Meridien::8_1m";
    case 205: return "Avid::JFIF::Meridien::20_1";
    case 206: return "Avid::JFIF::Meridien::10_1";
    default: return "";
    }
}

bool isStandardDefinition(TessarayResolution_t resolution)
{
    using namespace TsyResolution;
    return resolution == NTSC || resolution == PAL || resolution == NTSCp || resolution == PALp;
}

} // namespace

TessarayJFIFEncoder::TessarayJFIFEncoder(const TessarayEncoderParams& params)
    : AmtToolkitEncoder(params, JfifSlots::instance(), "JFIF")
{
    using namespace TsyResolution;
    // One SD standard for both the descriptions and the conversion: 625 lines at 25 and 50.
    m_sd625 = isStandardDefinition(resolution()) ? (resolution() == PAL || resolution() == PALp)
                                                  : isSd625Rate(params.frameRate);
    m_vbiLines = sdVbiLines(m_sd625);
    const bool i = m_rasterInterlaced;
    Raster raster{.storedWidth = "720",
                  .colorSpace = "CS_YCbCr_601",
                  .componentDataFormat = "CT_UCHAR",
                  .rasterGeometry = "RGT_ComposerCanonical",
                  .compressionType = compressionType(quality(), params.frameRate)};
    if (m_sd625) {
        raster.signalStandard = i ? "SS_625_50_I" : "SS_625_50_P";
        raster.bufferFieldOrder = i ? "BFO_Merged_F1_First" : "BFO_Progressive";
    } else {
        raster.signalStandard = i ? "SS_525_60_I" : "SS_525_60_P";
        raster.bufferFieldOrder = i ? "BFO_Merged_F2_First" : "BFO_Progressive";
    }
    // The compressed raster holds the interval lines; the uncompressed one is the picture's.
    raster.storedHeight = m_sd625 ? (i ? "296" : "592") : (i ? "248" : "496");
    m_compressedXml = describe(true, raster);
    raster.storedHeight = m_sd625 ? "576" : (i ? "243" : "486");
    m_uncompressedXml = describe(false, raster);
    if (pixelFormat() == TsyPixelFormat::YUV10)
        m_uyvy.resize(size_t(m_frameBytes));
    m_scratch.resize(kSdScratchBytes);
    createStream();
}

bool TessarayJFIFEncoder::dropsAlternateFrames() const
{
    const TessarayResolution_t source = m_params.resolution;
    const bool highDefinition = source == 3 || source == 5 || source == 10 || source == 11;
    const bool highRate = m_params.frameRate >= TsyRate::Fps50 && m_params.frameRate <= TsyRate::Fps60;
    return highDefinition && highRate && quality() != 204 && quality() != 207 && !m_params.useHighFPS;
}

int TessarayJFIFEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                   int32_t frameNumber, const std::string& /*timecodeText*/, int64_t /*captureTime*/)
{
    if (!m_opened || !data)
        return 0;
    if (dropsAlternateFrames()) {
        m_skipToggle = !m_skipToggle;
        if (m_skipToggle) {
            encodedSize = 0;
            output.setUsedLength(0);
            return 1;
        }
    }
    if (pixelFormat() == TsyPixelFormat::YUV10) {
        TessarayCSC convert(m_rasterWidth, m_rasterHeight, false, V210, Uyvy8);
        convert.setDestination(m_uyvy.data(), m_rasterWidth * 2);
        convert.convert(data, getPitch(TsyPixelFormat::YUV10, m_rasterWidth));
        data = m_uyvy.data();
    } else if (pixelFormat() != TsyPixelFormat::YUV8) {
        TSY_LOG("Unsupported pixel format in encoder %d\n", pixelFormat());
        return 0;
    }

    uint8_t* picture = m_scratch.data() + size_t(m_vbiLines) * kSdPitch;
    fillVbiLines(m_scratch.data(), m_vbiLines);
    int32_t pictureBytes = sdPictureLines(m_sd625) * kSdPitch;
    if (isStandardDefinition(resolution())) {
        pictureBytes = std::min(m_frameBytes, sdPictureLines(m_sd625) * kSdPitch);
        std::copy(data, data + pictureBytes, picture);
    } else if (!convertHdToSd(data, resolution(), m_sd625, picture)) {
        return 0;
    }
    if (!processSample(m_scratch.data(), m_vbiLines * kSdPitch + pictureBytes, output, frameNumber,
                       "JFIF encoder: failed to process AMT sample %d, hr =  0x%08X %s\n"))
        return 0;
    encodedSize = uint32_t(output.usedLength());
    return 1;
}
