/*
 * Decodes CineForm samples through the CineForm SDK and reads the metadata recorded in them.
 * open() creates the SDK's decoder and metadata handles; the first decode() then runs prepare(),
 * which settles the output format, pitch and frame size from that sample. Later samples only
 * refresh the metadata before they are decoded, so the metadata getters answer for the sample last
 * given to decode(). close() returns everything to the unopened state.
 */
#include "decode/TessarayCFHDDecoder.h"

#include "codec/CfhdDecodeSetup.h"
#include "codec/CfhdSystemTags.h"

#include "base/TessarayDbg.h"
#include "utils/FrameGeometry.h"

#include <cstring>

namespace {

// The format code prepareCfhdDecode takes (1 '2vuy', 2 'v210', 3 'r210') for the pixel format the
// sample was recorded in. A stereo sample recorded in YUV10 is decoded to 2vuy.
int32_t outputFormatCode(uint8_t recordedFormat, int32_t channels)
{
    if (recordedFormat == TsyPixelFormat::RGB10)
        return 3;
    return recordedFormat == TsyPixelFormat::YUV10 && channels < 2 ? 2 : 1;
}

} // namespace

// An eye other than 2 or 3 is taken as 1.
TessarayCFHDDecoder::TessarayCFHDDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat,
                                         int32_t eye)
    : TessarayVideoDecoder(width, height, pixelFormat)
    , m_videoSelect(eye == 2 || eye == 3 ? eye : 1)
{
}

TessarayCFHDDecoder::~TessarayCFHDDecoder()
{
    close();
}

TessarayResult TessarayCFHDDecoder::open()
{
    CFHD_Error error = CFHD_OpenDecoder(&m_decoder);
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: OpenDecoder failed, error = %d\n", int(error));
        // close() is virtual, so for a derived decoder its override runs here, and it must cope
        // with a decoder that is only partly open.
        close();
        return TSY_E_DECODER_OPEN;
    }
    error = CFHD_OpenMetadata(&m_metadata);
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: OpenMetadata failed, error = %d\n", int(error));
        close();
        return TSY_E_DECODER_OPEN;
    }
    m_channels = 1;
    m_isOpen = true;
    return TSY_OK;
}

// Can be called at any stage: handles are released only if present and then set to null, so a
// second call releases nothing twice. Clearing m_isPrepared makes the first sample after a new
// open() go through prepare() again.
TessarayResult TessarayCFHDDecoder::close()
{
    if (m_metadata)
        CFHD_CloseMetadata(m_metadata);
    if (m_decoder)
        CFHD_CloseDecoder(m_decoder);
    m_metadata = nullptr;
    m_decoder = nullptr;
    m_isOpen = m_isPrepared = false;
    m_framesDecoded = 0;
    m_decodePitch = m_actualWidth = m_actualHeight = 0;
    m_actualFormat = 0;
    m_channels = 0;
    return TSY_OK;
}

TessarayResult TessarayCFHDDecoder::readSampleMetadata(const uint8_t* data, uint64_t size)
{
    const CFHD_Error error = CFHD_InitSampleMetadata(m_metadata, data, size_t(size));
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: InitSampleMetadata failed, error = %d\n", int(error));
        return TSY_E_DECODER_METADATA_READ;
    }
    return TSY_OK;
}

// Returns null when the tag is absent or no metadata handle exists. The result points at data this
// class does not own, so the getters copy it out at once; length is in bytes.
const uint8_t* TessarayCFHDDecoder::findTag(uint32_t tag, uint32_t& length) const
{
    const void* value = nullptr;
    length = 0;
    if (!m_metadata || CFHD_FindMetadata(m_metadata, tag, &value, nullptr, &length) != CFHD_ERROR_OKAY)
        return nullptr;
    return static_cast<const uint8_t*>(value);
}

// Runs until it has succeeded once per open(). m_isPrepared is set only at the very end, so after
// any failure the next decode() starts the whole preparation over.
TessarayResult TessarayCFHDDecoder::prepare(const uint8_t* data, uint64_t size)
{
    if (const TessarayResult result = readSampleMetadata(data, size); result != TSY_OK)
        return result;
    // If the query fails, m_channels keeps the 1 that open() gave it and the sample is treated as
    // having one eye.
    int32_t channels = 0;
    if (CFHD_GetSampleInfo(m_decoder, data, size_t(size), CFHD_SAMPLE_INFO_CHANNELS, &channels, sizeof channels)
        == CFHD_ERROR_OKAY)
        m_channels = channels < 1 ? 1 : channels;
    uint32_t length = 0;
    const uint8_t* recorded = findTag(cfhd::kRecordedFormatTag, length);
    // A missing tag is logged but is no error: the format code is then chosen from 0 in place of a
    // recorded format.
    if (!recorded || length == 0) {
        TSY_LOG("CFHD: file not recorded here, missing metadata to drive the capture card\n");
        recorded = nullptr;
    }
    const int32_t formatCode = outputFormatCode(recorded ? recorded[0] : 0, m_channels);
    // Fills in the actual width, height and format, which the checks and the pitch below depend
    // on.
    CFHD_Error error = CFHD_Error(prepareCfhdDecode(m_decoder, data, size_t(size), &m_actualWidth, &m_actualHeight,
                                                    &m_actualFormat, formatCode, nullptr));
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: PrepareToDecode failed, error = %d\n", int(error));
        return TSY_E_DECODER_OPEN;
    }
    // The picture is written into memory sized for the decoder's own width and height.
    if (m_actualWidth > m_width || m_actualHeight > m_height) {
        TSY_LOG("CFHD: the sample's %dx%d picture is larger than the decoder's %dx%d\n", m_actualWidth,
                m_actualHeight, m_width, m_height);
        return TSY_E_DECODER_OPEN;
    }
    // Rounded up to a multiple of 16 bytes: a 2556-byte line gives 2571 / 16 * 16 = 2560. decode()
    // hands this pitch to the SDK.
    m_decodePitch = (getPitch(CineFormPixelFormat(m_actualFormat), m_actualWidth) + 15) / 16 * 16;

    uint32_t pixelSize = 0, imageSize = 0;
    int32_t imagePitch = 0;
    if ((error = CFHD_GetPixelSize(m_actualFormat, &pixelSize)) != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: GetPixelSize failed, error = %d\n", int(error));
        return TSY_E_DECODER_DECODE;
    }
    if ((error = CFHD_GetImagePitch(m_width, m_actualFormat, &imagePitch)) != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: GetImagePitch failed, error = %d\n", int(error));
        return TSY_E_DECODER_DECODE;
    }
    // Asks for the size at the decoder's own dimensions, then compares it in 64 bits with the
    // height times m_pitch. With a pitch of 3840 and 1080 lines the limit is 4147200 bytes, so a
    // v210 picture of 5529600 bytes is refused before anything is written.
    if (CFHD_GetImageSize(m_width, m_height, m_actualFormat, m_videoSelect, m_stereoMix, &imageSize)
        != CFHD_ERROR_OKAY)
        return TSY_E_DECODER_DECODE;
    // Callers size the picture memory for the decoder's own pixel format.
    if (imageSize > uint64_t(uint32_t(m_height)) * m_pitch) {
        TSY_LOG("CFHD: the sample's pictures do not fit the decoder's pixel format %d\n", m_pixelFormat);
        return TSY_E_DECODER_PIXEL_FORMAT;
    }
    // From here on the frame size follows the sample's output format, and may be smaller than the
    // memory the caller provides.
    m_frameSize = imageSize;

    // Only samples with two or more channels need an eye chosen. The values are passed by address
    // as 4-byte unsigned integers, hence the local copies.
    if (m_channels >= 2) {
        const uint32_t noMix = 0;
        const uint32_t eye = uint32_t(m_videoSelect), mix = uint32_t(m_stereoMix);
        for (const auto& [tag, value] : {std::pair{CFHD_TAG_ACTIVE_CHANNEL, &eye}, std::pair{CFHD_TAG_STEREO_MIX, &mix},
                                         std::pair{CFHD_TAG_MIX_VALUE, &noMix}})
            if (CFHD_SetActiveMetadata(m_decoder, m_metadata, tag, CFHD_METADATA_TYPE_UINT32, value, 4)
                != CFHD_ERROR_OKAY)
                return TSY_E_DECODER_OPEN;
    }
    m_isPrepared = true;
    return TSY_OK;
}

// A null destination is allowed: the sample is prepared or its metadata read, and the call returns
// without decoding or counting a frame. That lets a caller read metadata alone.
TessarayResult TessarayCFHDDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (!m_isOpen)
        return TSY_E_DECODER_NOT_OPEN;
    if (!data || size == 0)
        return TSY_E_FAIL;
    const TessarayResult prepared = m_isPrepared ? readSampleMetadata(data, size) : prepare(data, size);
    if (prepared != TSY_OK || !destination)
        return prepared;
    const CFHD_Error error = CFHD_DecodeSample(m_decoder, data, size_t(size), destination, m_decodePitch);
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("CFHD: DecodeSample failed, cf error = %d\n", int(error));
        return TSY_E_DECODER_DECODE;
    }
    ++m_framesDecoded;
    return TSY_OK;
}

// The errors tell three cases apart: a known type that is a number, an unknown type, and a tag the
// current sample does not carry. out changes only on success.
TessarayResult TessarayCFHDDecoder::getStringMetadata(int32_t type, std::string& out)
{
    if (type == kDecoderMetadataLongitude || type == kDecoderMetadataLatitude || type == kDecoderMetadataAltitude)
        return TSY_E_DECODER_METADATA_KIND;
    if (type != kDecoderMetadataTimecode)
        return TSY_E_DECODER_METADATA_TYPE;
    uint32_t length = 0;
    const uint8_t* text = findTag(cfhd::kTimecodeTag, length);
    if (!text)
        return TSY_E_DECODER_NO_METADATA;
    // The text may fill its field without a terminator, so the search for one stops at length: a
    // 16-byte field holding "01:00:00:00" and zeros gives 11 characters.
    out.assign(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), length));
    return TSY_OK;
}

// The counterpart for numbers: here the timecode is the type of the wrong kind.
TessarayResult TessarayCFHDDecoder::getIntMetadata(int32_t type, uint32_t& out)
{
    uint32_t tag = 0;
    switch (type) {
    case kDecoderMetadataTimecode: return TSY_E_DECODER_METADATA_KIND;
    case kDecoderMetadataLongitude: tag = cfhd::kLongitudeTag; break;
    case kDecoderMetadataLatitude: tag = cfhd::kLatitudeTag; break;
    case kDecoderMetadataAltitude: tag = cfhd::kAltitudeTag; break;
    default: return TSY_E_DECODER_METADATA_TYPE;
    }
    uint32_t length = 0;
    const uint8_t* value = findTag(tag, length);
    // The copy below reads four bytes, so a shorter value counts as missing.
    if (!value || length < 4)
        return TSY_E_DECODER_NO_METADATA;
    // Copied bytewise because the value's address need not be aligned for a 32-bit read; the bits
    // are passed on unconverted.
    std::memcpy(&out, value, 4);
    return TSY_OK;
}
