/*
 * Describes a DVCPRO stream to the toolkit as text, feeds it compressed frames and moves the
 * pictures it returns into the caller's memory. The first decode() after open() or close() builds
 * both descriptions and creates the stream; later calls reuse them. During a toolkit call the
 * thread-local pointer leads copyPicture() to the decoder, and place() either repacks or copies
 * the picture. The result travels back through the copied flag in m_target, because the callback
 * itself reports nothing.
 */
#include "decode/TessarayAMTDVDecoder.h"

#include "base/TessarayDbg.h"
#include "decode/Split10BitRepack.h"
#include "sdk/amt/AmtDescription.h"
#include "utils/FastMemcpy.h"
#include "utils/FrameGeometry.h"

#include <mutex>

namespace {

// Guards gSlotCounter, which decoders opening on different threads share.
std::mutex gSlotMutex;
int32_t gSlotCounter = 0;

// The decoder whose toolkit call runs on this thread.
thread_local TessarayAMTDVDecoder* tDecoding = nullptr;

// The members default to empty strings rather than null pointers, so an unknown resolution still
// gives valid text and the test of bufferFieldOrder may read its first character.
struct Raster {
    const char* signalStandard = "";
    const char* storedHeight = "";
    const char* storedWidth = "";
    const char* bufferFieldOrder = "";
    const char* colorSpace = "CS_YCbCr_709";
};

// For interlaced rasters the stored height is that of one field, half the picture: 486 lines give
// "243", 576 give "288" and 1080 give "540".
Raster rasterOf(TessarayResolution_t resolution, bool interlaced)
{
    switch (resolution) {
    case TsyResolution::NTSC:
    case TsyResolution::NTSCp:
        return {interlaced ? "SS_525_60_I" : "SS_525_60_P", interlaced ? "243" : "486", "720",
                interlaced ? "BFO_Merged_F2_First" : "BFO_Progressive", "CS_YCbCr_601"};
    case TsyResolution::PAL:
    case TsyResolution::PALp:
        return {interlaced ? "SS_625_50_I" : "SS_625_50_P", interlaced ? "288" : "576", "720",
                interlaced ? "BFO_Merged_F1_First" : "BFO_Progressive", "CS_YCbCr_601"};
    case TsyResolution::HD720p: return {"SS_296M_P", "720", "1280", "BFO_Progressive"};
    case TsyResolution::HD1080i: return {"SS_274M_I", "540", "1920", "BFO_Merged_F1_First"};
    case TsyResolution::HD1080p: return {"SS_274M_P", "1080", "1920", ""};
    default: return {};
    }
}

} // namespace

TessarayAMTDVDecoder::TessarayAMTDVDecoder(int32_t width, int32_t height, TessarayFramerate_t frameRate,
                                           TessarayPixelFormat_t pixelFormat)
    : TessarayVideoDecoder(width, height, pixelFormat), m_frameRate(frameRate)
{
}

// The qualified name states that this class's close() runs, whatever a derived class overrides;
// the derived part is already gone by now.
TessarayAMTDVDecoder::~TessarayAMTDVDecoder()
{
    TessarayAMTDVDecoder::close();
}

TessarayResult TessarayAMTDVDecoder::open()
{
    std::lock_guard lock(gSlotMutex);
    // Slots run from 0 to 31. After 31 has been given out the counter stands at 32 and wraps here,
    // whether or not slot 0 is still in use.
    if (gSlotCounter == kSlotCount)
        gSlotCounter = 0;
    m_slot = gSlotCounter++;
    return TSY_OK;
}

TessarayResult TessarayAMTDVDecoder::close()
{
    // The test is on the stream's id and not on m_streamCreated, so a stream that received an id
    // although its creation reported an error is closed too.
    if (m_stream.id != 0)
        CloseAmtFile(&m_stream);
    m_uncompressedDescription.clear();
    m_compressedDescription.clear();
    m_streamCreated = false;
    return TSY_OK;
}

// Both descriptions share the signal standard and the root attributes; only the format part
// differs. frameSize matters just for the compression type, which is written into the compressed
// description alone.
std::string TessarayAMTDVDecoder::buildAmtMediaAttributes(bool compressed, uint64_t frameSize) const
{
    // The scan type is derived from the width alone: 1280 is progressive, any other width
    // interlaced. The frame-rate text below relies on the same rule.
    const bool interlaced = m_width != 1280;
    const Raster raster = rasterOf(getResolutionCode(m_width, m_height, interlaced), interlaced);
    const bool tenBit = m_pixelFormat == TsyPixelFormat::YUV10;
    // A 10-bit pixel format selects DVCPRO 100 whatever the frame size. For the others the limit
    // is exclusive: a frame of 144000 bytes is still DVCPRO 25, one of 240000 is DVCPRO 50.
    const char* compressionType = tenBit ? "Avid::DVCPRO::100"
                                  : frameSize > 144000 ? "Avid::DVCPRO::50"
                                                       : "Avid::DVCPRO::25";
    AmtDescriptionText text;
    text.format = {{"mediaFormat", compressed ? "Compressed" : "Uncompressed"}, {"signalStandard", raster.signalStandard}};
    if (compressed) {
        text.format.insert(text.format.end(), {{"dropFrame", "kAVXFalse"}, {"compressionType", compressionType}});
    } else {
        text.format.insert(text.format.end(), {{"colorSpace", raster.colorSpace},
                                               {"colorComponentOrder", "CCO_CbYCrY_NoA"},
                                               {"chromaSubSampling", "CSS_4220"},
                                               {"resolution", "RS_FULL"},
                                               {"componentDataFormat", tenBit ? "CT_10Bit_2_8" : "CT_UCHAR"},
                                               {"crtRange", "CRT_VideoRange"}});
        // An empty field order means the attribute is left out altogether, as for 1080p.
        if (*raster.bufferFieldOrder)
            text.format.emplace_back("bufferFieldOrder", raster.bufferFieldOrder);
        text.format.insert(text.format.end(), {{"bufferLineOrientation", "BLO_Top_Bot"},
                                               {"rasterGeometry", "RGT_SignalStandard"},
                                               {"isAlphaPresent", "kAVXFalse"},
                                               {"alignment", "16"},
                                               {"isAlpha0Transparent", "kAVXBool_Max"}});
    }
    text.root = {{"timecode", "00:00:00:00"},
                 {"bitRateMode", "CONSTANT BIT RATE"},
                 {"framesPerSecond", amtFramesPerSecond(m_frameRate, m_width != 1280)},
                 {"storedHeight", raster.storedHeight},
                 {"storedWidth", raster.storedWidth},
                 {"audioTracks", "0"},
                 {"audioBits", "24"},
                 {"audioBitRate", "48000"},
                 {"audioCompressionType", "Avid::WAVE::Uncompressed"},
                 {"extendedAttributes", ""}};
    return writeAmtDescription(text);
}

TessarayResult TessarayAMTDVDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    // The toolkit takes the size as a signed 32-bit number, so a larger one is refused before the
    // cast below could change it.
    if (!data || !destination || size == 0 || size > uint64_t(INT32_MAX))
        return TSY_E_FAIL;
    // Creation waits for the first frame because the compression type depends on its size. That
    // choice then holds for later frames until close() clears it.
    if (!m_streamCreated) {
        m_uncompressedDescription = buildAmtMediaAttributes(false, size);
        m_compressedDescription = buildAmtMediaAttributes(true, size);
        const int32_t result =
            CreateAmtDataStream(&m_stream, m_uncompressedDescription.c_str(), m_compressedDescription.c_str());
        // m_streamCreated stays false here, so the next decode() tries again with fresh
        // descriptions.
        if (result != 0) {
            TSY_LOG("Error creating AMT Data Stream on thread%d Error:%d %s\n", 0, result, GetAmtErrorString(result));
            return TSY_E_FAIL;
        }
        m_streamCreated = true;
        TSY_LOG("Created AMT instance %d\n", 0);
    }
    // Pictures wider than 720 pixels are taken to arrive in the split layout. The copied flag
    // starts false for every frame, so an earlier success cannot count for this one.
    m_target = {destination, m_width > 720, false};
    // Must be set before the toolkit call and cleared after it: the callback finds its target only
    // through this pointer, and only on this thread.
    tDecoding = this;
    const int32_t result = ProcessAmtTrackSample(m_stream, 0, data, int32_t(size), &copyPicture);
    tDecoding = nullptr;
    // Read before the reset on the next line, which drops the caller's pointer and the flag with
    // it.
    const bool copied = m_target.copied;
    m_target = {};
    // A picture that never reached the destination is a failure, whatever the toolkit says.
    return result == 0 && copied ? TSY_OK : TSY_E_FAIL;
}

// Returns 0 even when the picture is refused; decode() learns of that from the copied flag. If the
// toolkit calls back more than once for a frame, the last accepted call decides the flag.
int TessarayAMTDVDecoder::copyPicture(const void* data, int32_t size)
{
    TessarayAMTDVDecoder* decoder = tDecoding;
    if (!decoder || !decoder->m_target.destination || !data || size <= 0)
        return 0;
    decoder->m_target.copied = decoder->place(static_cast<const uint8_t*>(data), size_t(size), decoder->m_target);
    return 0;
}

bool TessarayAMTDVDecoder::place(const uint8_t* data, size_t size, const CopyTarget& target) const
{
    if (target.splitTenBit) {
        // The repack reads the whole split picture: it must be exactly this decoder's.
        if (size != size_t(m_width) * size_t(m_height) * 5 / 2)
            return false;
        // For 1920x1080 the checked size is 5184000 bytes: 1036800 of low bits followed by 4147200
        // of high bits.
        convertSplit10BitToV210(target.destination, data, m_width, m_height, int32_t(m_pitch));
        return true;
    }
    // A picture with more lines than the destination (NTSC's 486 for a 480-line frame) gives its
    // bottom lines: the toolkit puts the surplus at the top.
    if (size < m_frameSize)
        return false;
    // With 1440-byte lines, 486 lines are 699840 bytes and 480 are 691200, so the copy starts 8640
    // bytes in, which is six lines down.
    fastMemcpy(target.destination, data + (size - m_frameSize), m_frameSize);
    return true;
}
