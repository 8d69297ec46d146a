#include "encode/TessarayIMXEncoder.h"

#include "base/TessarayDbg.h"
#include "video/Mpeg2StreamAnalysis.h"
#include "encode/SdDownConversion.h"
#include "utils/AmtMediaAttributes.h"
#include "utils/RunTimeFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

struct ImxSlotsTag;
using ImxSlots = AmtSlotTable<ImxSlotsTag, TessarayIMXEncoder::kSlots>;

const char* bitRateName(int32_t quality)
{
    switch (quality) {
    case 1501: return "40";
    case 1502: return "50";
    default: return "30";
    }
}

bool readText(const std::string& path, std::string& text)
{
    char* raw = nullptr;
    if (readAmtMediaAttributes(path, &raw) != 1 || !raw)
        return false;
    text = raw;
    std::free(raw);
    return true;
}

} // namespace

TessarayIMXEncoder::TessarayIMXEncoder(const TessarayEncoderParams& params)
    : TessarayIMXEncoder(params, defaultDescriptionFolder())
{
}

TessarayIMXEncoder::TessarayIMXEncoder(const TessarayEncoderParams& params, const std::string& descriptionFolder)
    : AmtToolkitEncoder(params, ImxSlots::instance(), "IMX")
{
    if (m_slot < 0)
        return;
    if (!readDescriptions(descriptionFolder)) {
        TSY_LOG("IMX Encoder failure. Could not read XML file\n");
        return;
    }
    m_scratch.resize(kSdScratchBytes);
    createStream();
}

std::string TessarayIMXEncoder::defaultDescriptionFolder()
{
    return (std::filesystem::path(programFolder()) / "XML").string();
}

bool TessarayIMXEncoder::readDescriptions(const std::string& folder)
{
    if (m_params.codec != TsyCodec::MpegIMX) {
        TSY_LOG("Error: Input encoder is not IMX\n");
        return false;
    }
    std::string uncompressed, compressed;
    switch (m_params.frameRate) {
    case 0:
    case 1:
        m_vbiLines = 10;
        uncompressed = "UNC_SD_NTSC_P_2A.XML";
        compressed = std::string("IMX") + bitRateName(quality()) + "_NTSC_2A.XML";
        break;
    case 2:
    case 5:
        m_vbiLines = 16;
        uncompressed = "UNC_SD_PAL_2A.XML";
        compressed = std::string("IMX") + bitRateName(quality()) + "_PAL_2A.XML";
        break;
    case 3:
    case 4:
    case 6:
    case 7:
        m_vbiLines = 10;
        uncompressed = "UNC_SD_NTSC_2A.XML";
        compressed = std::string("IMX") + bitRateName(quality()) + "_NTSC_2A.XML";
        break;
    default:
        m_vbiLines = 0;
        uncompressed = "UNC_SD_NTSC_2A.XML";
        compressed = "TESSARAY_QUAL_IMX_30.XML";
        break;
    }
    const std::filesystem::path base(folder);
    if (!readText((base / uncompressed).string(), m_uncompressedXml)) {
        TSY_LOG("Error reading XML uncompressed file %s\n", (base / uncompressed).c_str());
        return false;
    }
    if (!readText((base / compressed).string(), m_compressedXml)) {
        TSY_LOG("Error reading XML compressed file %s\n", (base / compressed).c_str());
        return false;
    }
    return true;
}

int TessarayIMXEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                  int32_t frameNumber, const std::string& /*timecodeText*/, int64_t /*captureTime*/)
{
    if (!m_opened || !data)
        return 0;
    if (pixelFormat() != TsyPixelFormat::YUV8) {
        TSY_LOG("Unsupported pixel format in encoder %d\n", pixelFormat());
        return 0;
    }
    using namespace TsyResolution;
    const void* sample = data;
    int32_t size = m_frameBytes;
    const TessarayResolution_t source = resolution();
    if (source == NTSC || source == PAL || source == NTSCp || source == PALp) {
        if (m_vbiLines != 0) {
            if (size_t(m_vbiLines) * kSdPitch + size_t(m_frameBytes) > m_scratch.size())
                return 0;
            fillVbiLines(m_scratch.data(), m_vbiLines);
            std::copy(data, data + m_frameBytes, m_scratch.data() + size_t(m_vbiLines) * kSdPitch);
            sample = m_scratch.data();
            size = m_vbiLines * kSdPitch + m_frameBytes;
        }
    } else {
        const bool sd625 = isSd625Rate(m_params.frameRate);
        const int32_t vbi = sdVbiLines(sd625);
        fillVbiLines(m_scratch.data(), vbi);
        if (!convertHdToSd(data, source, sd625, m_scratch.data() + size_t(vbi) * kSdPitch))
            return 0;
        sample = m_scratch.data();
        size = (vbi + sdPictureLines(sd625)) * kSdPitch;
    }
    if (!processSample(sample, size, output, frameNumber,
                       "JFIF encoder: failed to process AMT sample %d, hr =  0x%08X %s\n"))
        return 0;
    encodedSize = uint32_t(output.usedLength());
    if (m_params.anamorphic)
        mpeg2ForceAspect16x9(output.data(), uint32_t(output.usedLength()));
    return 1;
}
