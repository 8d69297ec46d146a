#include "encode/AmtToolkitEncoder.h"

#include "base/TessarayDbg.h"
#include "sdk/amt/AmtDescription.h"
#include "utils/FrameGeometry.h"

AmtToolkitEncoder::AmtToolkitEncoder(const TessarayEncoderParams& params, AmtSlots& slotTable, const char* logName)
    : TessarayVideoEncoder(params.effectiveResolution(), params.pixelFormat, params.quality),
      m_params(params),
      m_slots(slotTable),
      m_logName(logName)
{
    getFrameGeometryForRate(params.frameRate, m_rasterWidth, m_rasterHeight, m_rasterInterlaced,
                            params.effectiveResolution());
    m_frameBytes = m_rasterWidth * m_rasterHeight * 2;
    m_slot = m_slots.acquire();
    if (m_slot < 0)
        TSY_LOG("%s Encoder: all %d toolkit slots are in use\n", m_logName, m_slots.slotCount());
}

AmtToolkitEncoder::~AmtToolkitEncoder()
{
    AmtToolkitEncoder::close();
    if (hasStream())
        CloseAmtFile(&m_stream);
    m_slots.release(m_slot);
}

bool AmtToolkitEncoder::open(bool async)
{
    if (async)
        return false;
    // Without its stream (no free slot, or description files that could not be read) the
    // encoder has nothing to code with: the take must fail here, not frame by frame.
    if (!hasStream()) {
        TSY_LOG("%s Encoder: cannot open without its toolkit stream\n", m_logName);
        return false;
    }
    m_opened = true;
    return true;
}

void AmtToolkitEncoder::close()
{
    if (!m_opened)
        return;
    if (hasStream())
        if (const int32_t result = CloseAmtFile(&m_stream))
            TSY_LOG("Error closing AMT fake file %d\n", result);
    m_scratch = {};
    m_opened = false;
}

void AmtToolkitEncoder::createStream()
{
    if (m_slot < 0)
        return;
    if (m_compressedXml.empty() || m_uncompressedXml.empty()) {
        TSY_LOG("%s Encoder: compressed or uncompressed params are NULL!!\n", m_logName);
        return;
    }
    const int32_t result = CreateAmtDataStream(&m_stream, m_compressedXml.c_str(), m_uncompressedXml.c_str());
    if (result == 0)
        TSY_LOG("Created AMT instance %d\n", m_slot);
    else
        TSY_LOG("Error creating AMT Data Stream on thread%d Error:%d %s\n", m_slot, result, GetAmtErrorString(result));
}

bool AmtToolkitEncoder::processSample(const void* data, int32_t size, TessarayFrameBuffer& output,
                                      int32_t frameNumber, const char* failureFormat)
{
    m_slots.setOutput(m_slot, &output);
    const int32_t result = ProcessAmtTrackSample(m_stream, 0, data, size, m_slots.writeFunction(m_slot));
    // A buffer still registered got no sample: its old contents must not pass for this frame.
    const bool missing = m_slots.isOutputPending(m_slot);
    m_slots.setOutput(m_slot, nullptr);
    if (result != 0) {
        TSY_LOG(failureFormat, frameNumber, uint32_t(result), GetAmtErrorString(result));
        return false;
    }
    if (missing) {
        TSY_LOG("%s encoder: no coded sample for frame %d\n", m_logName, frameNumber);
        return false;
    }
    return true;
}

std::string AmtToolkitEncoder::describe(bool compressed, const Raster& raster) const
{
    AmtDescriptionText text;
    text.format.emplace_back("mediaFormat", compressed ? "Compressed" : "Uncompressed");
    text.format.emplace_back("signalStandard", raster.signalStandard);
    if (compressed) {
        text.format.emplace_back("dropFrame", m_params.dropFrame ? "kAVXTrue" : "kAVXFalse");
        text.format.emplace_back("compressionType", raster.compressionType);
    } else {
        text.format.emplace_back("colorSpace", raster.colorSpace);
        text.format.emplace_back("colorComponentOrder", "CCO_CbYCrY_NoA");
        text.format.emplace_back("chromaSubSampling", "CSS_4220");
        text.format.emplace_back("resolution", "RS_FULL");
        text.format.emplace_back("componentDataFormat", raster.componentDataFormat);
        text.format.emplace_back("crtRange", "CRT_VideoRange");
        if (!raster.bufferFieldOrder.empty())
            text.format.emplace_back("bufferFieldOrder", raster.bufferFieldOrder);
        text.format.emplace_back("bufferLineOrientation", "BLO_Top_Bot");
        text.format.emplace_back("rasterGeometry", raster.rasterGeometry);
        text.format.emplace_back("isAlphaPresent", "kAVXFalse");
        text.format.emplace_back("alignment", "16");
        text.format.emplace_back("isAlpha0Transparent", "kAVXBool_Max");
    }
    text.root = {
        {"timecode", m_params.dropFrame ? "00:00:00;00" : "00:00:00:00"},
        {"bitRateMode", "CONSTANT BIT RATE"},
        {"framesPerSecond", amtFramesPerSecond(m_params.frameRate, m_rasterInterlaced)},
        {"storedHeight", raster.storedHeight},
        {"storedWidth", raster.storedWidth},
        {"audioTracks", std::to_string(m_params.audioRouting.size())},
        {"audioBits", "24"},
        {"audioBitRate", "48000"},
        {"audioCompressionType", "Avid::WAVE::Uncompressed"},
        {"extendedAttributes", ""},
    };
    return writeAmtDescription(text);
}
