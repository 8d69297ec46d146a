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

// The raster values of the descriptions by effective resolution, interlaced or progressive.
struct DvcRaster {
    TessarayResolution_t resolutions[2];
    const char* signalStandard[2]; // interlaced, progressive
    const char* storedHeight[2];
    const char* storedWidth;
    const char* bufferFieldOrder[2];
    const char* colorSpace;
};

constexpr DvcRaster kDvcRasters[] = {
    {{TsyResolution::NTSC, TsyResolution::NTSCp}, {"SS_525_60_I", "SS_525_60_P"}, {"243", "486"}, "720",
     {"BFO_Merged_F2_First", "BFO_Progressive"}, "CS_YCbCr_601"},
    {{TsyResolution::PAL, TsyResolution::PALp}, {"SS_625_50_I", "SS_625_50_P"}, {"288", "576"}, "720",
     {"BFO_Merged_F1_First", "BFO_Progressive"}, "CS_YCbCr_601"},
    {{TsyResolution::HD720p, TsyResolution::HD720p}, {"SS_296M_P", "SS_296M_P"}, {"720", "720"}, "1280",
     {"BFO_Progressive", "BFO_Progressive"}, "CS_YCbCr_709"},
    {{TsyResolution::HD1080i, TsyResolution::HD1080i}, {"SS_274M_I", "SS_274M_I"}, {"540", "540"}, "1920",
     {"BFO_Merged_F1_First", "BFO_Merged_F1_First"}, "CS_YCbCr_709"},
    {{TsyResolution::HD1080p, TsyResolution::HD1080p}, {"SS_274M_P", "SS_274M_P"}, {"1080", "1080"}, "1920",
     {"", ""}, "CS_YCbCr_709"},
};

} // namespace

TessarayDVCEncoder::TessarayDVCEncoder(const TessarayEncoderParams& params)
    : AmtToolkitEncoder(params, DvcSlots::instance(), "DVC")
{
    const bool tenBit = pixelFormat() == TsyPixelFormat::YUV10;
    Raster raster{.colorSpace = "CS_YCbCr_709",
                  .componentDataFormat = tenBit ? "CT_10Bit_2_8" : "CT_UCHAR",
                  .rasterGeometry = "RGT_SignalStandard",
                  .compressionType = compressionType(quality())};
    const int scan = m_rasterInterlaced ? 0 : 1;
    for (const DvcRaster& row : kDvcRasters)
        if (row.resolutions[0] == resolution() || row.resolutions[1] == resolution()) {
            raster.signalStandard = row.signalStandard[scan];
            raster.storedHeight = row.storedHeight[scan];
            raster.storedWidth = row.storedWidth;
            raster.bufferFieldOrder = row.bufferFieldOrder[scan];
            raster.colorSpace = row.colorSpace;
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
    EncodedPictureInfo& info = output.encodedInfo();
    const auto store = [&info](int32_t width, int32_t height, int32_t ratioWidth, int32_t ratioHeight) {
        info.codedWidth = width;
        info.codedHeight = height;
        info.sarWidth = ratioWidth;
        info.sarHeight = ratioHeight;
    };
    if (source == HD720p)
        store(960, 720, 4, 3);
    else if (source == NTSC || source == NTSCp)
        store(720, 486, 4, 3);
    else if (source == PAL || source == PALp)
        store(720, 576, 4, 3);
    else if (m_params.frameRate == TsyRate::Fps50 || m_params.frameRate == TsyRate::Fps25)
        store(1440, 1080, 4, 3);
    else
        store(1280, 1080, 3, 2);
    encodedSize = uint32_t(output.usedLength());
    return 1;
}
