#include "encode/TessarayDVCEncoder.h"

#include "base/TessarayDbg.h"
#include "utils/CodecTables.h"

namespace {

struct DvcSlotsTag;
using DvcSlots = AmtSlotTable<DvcSlotsTag, TessarayDVCEncoder::kSlots>;

const char* compressionType(int32_t quality)
{
    switch (quality) {
    case 1300: return "Avid::DVCPRO::25";
    case 1301: return "Avid::DVCPRO::50";
    case 1302: return "Avid::DVCPRO::100";
    default: return "";
    }
}

} // namespace

TessarayDVCEncoder::TessarayDVCEncoder(const TessarayEncoderParams& params)
    : AmtToolkitEncoder(params, DvcSlots::instance(), "DVC")
{
    using namespace TsyResolution;
    const bool tenBit = pixelFormat() == TsyPixelFormat::YUV10;
    Raster raster{.colorSpace = "CS_YCbCr_709",
                  .componentDataFormat = tenBit ? "CT_10Bit_2_8" : "CT_UCHAR",
                  .rasterGeometry = "RGT_SignalStandard",
                  .compressionType = compressionType(quality())};
    const bool i = m_rasterInterlaced;
    switch (resolution()) {
    case NTSC:
    case NTSCp:
        raster.signalStandard = i ? "SS_525_60_I" : "SS_525_60_P";
        raster.storedHeight = i ? "243" : "486";
        raster.storedWidth = "720";
        raster.bufferFieldOrder = i ? "BFO_Merged_F2_First" : "BFO_Progressive";
        raster.colorSpace = "CS_YCbCr_601";
        break;
    case PAL:
    case PALp:
        raster.signalStandard = i ? "SS_625_50_I" : "SS_625_50_P";
        raster.storedHeight = i ? "288" : "576";
        raster.storedWidth = "720";
        raster.bufferFieldOrder = i ? "BFO_Merged_F1_First" : "BFO_Progressive";
        raster.colorSpace = "CS_YCbCr_601";
        break;
    case HD720p:
        raster.signalStandard = "SS_296M_P", raster.storedHeight = "720", raster.storedWidth = "1280";
        raster.bufferFieldOrder = "BFO_Progressive";
        break;
    case HD1080i:
        raster.signalStandard = "SS_274M_I", raster.storedHeight = "540", raster.storedWidth = "1920";
        raster.bufferFieldOrder = "BFO_Merged_F1_First";
        break;
    case HD1080p:
        raster.signalStandard = "SS_274M_P", raster.storedHeight = "1080", raster.storedWidth = "1920";
        break;
    default: break;
    }
    m_compressedXml = describe(true, raster);
    m_uncompressedXml = describe(false, raster);
    if (tenBit)
        m_scratch.resize(size_t(m_rasterWidth) * 20 / 8 * size_t(m_rasterHeight) + 4096);
    createStream();
}

int TessarayDVCEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                  int32_t frameNumber, const std::string& /*timecodeText*/, int64_t /*captureTime*/)
{
    if (!m_opened || !data)
        return 0;
    const uint8_t* sample = data;
    int32_t size = m_frameBytes;
    if (pixelFormat() == TsyPixelFormat::YUV10) {
        splitV210To8Plus2(data, m_scratch.data(), m_rasterWidth, m_rasterHeight);
        sample = m_scratch.data();
        size = m_rasterWidth * m_rasterHeight * 20 / 8;
    } else if (pixelFormat() != TsyPixelFormat::YUV8) {
        TSY_LOG("Unsupported pixel format in encoder %d\n", pixelFormat());
        return 0;
    }
    if (!processSample(sample, size, output, frameNumber,
                       "DVC encoder: failed to process AMT sample %d, hr =  0x%08X %s\n"))
        return 0;

    // DVCPRO HD stores 1080-line pictures 1440 wide at the 25 Hz rates and 1280 wide at the
    // 29.97 Hz ones, and 720-line pictures 960 wide.
    using namespace TsyResolution;
    const TessarayResolution_t source = m_params.resolution;
    if (source == HD720p)
        m_codedPicture = {960, 720, 4, 3};
    else if (source == NTSC || source == NTSCp)
        m_codedPicture = {720, 486, 4, 3};
    else if (source == PAL || source == PALp)
        m_codedPicture = {720, 576, 4, 3};
    else if (m_params.frameRate == TsyRate::Fps50 || m_params.frameRate == TsyRate::Fps25)
        m_codedPicture = {1440, 1080, 4, 3};
    else
        m_codedPicture = {1280, 1080, 3, 2};
    encodedSize = uint32_t(output.usedLength());
    return 1;
}
