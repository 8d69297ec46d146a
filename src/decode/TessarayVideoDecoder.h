#pragma once
// The one interface through which a compressed picture, as a media reader delivered it, becomes
// a picture of one of the system's pixel formats in memory the caller supplies. The decoder
// threads of a playback clip and the thumbnail maker make one decoder per codec id, open it,
// decode frame after frame and close it; one thread uses a decoder at a time.
//
// Every operation answers 0 for success and a negative code for failure. A picture that fails
// to decode is reported with its code, never as a good picture: the destination then holds
// nothing the caller may show.

#include "base/TessarayResult.h"
#include "buffers/TessarayFrameBuffer.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <string>

constexpr TessarayResult TSY_E_DECODER_OPEN = tsyCode(0xE0008700); // the codec could not be opened or prepared
constexpr TessarayResult TSY_E_DECODER_NOT_OPEN = tsyCode(0xE0008702);
constexpr TessarayResult TSY_E_DECODER_METADATA_READ = tsyCode(0xE0008703);
constexpr TessarayResult TSY_E_DECODER_METADATA_TYPE = tsyCode(0xE0008704); // unknown metadata type
constexpr TessarayResult TSY_E_DECODER_NO_METADATA = tsyCode(0xE0008705); // not in the sample, or not offered
constexpr TessarayResult TSY_E_DECODER_METADATA_KIND = tsyCode(0xE0008706); // a text asked as a number or the reverse
constexpr TessarayResult TSY_E_DECODER_COMPRESSION_ID = tsyCode(0xE0008708);
constexpr TessarayResult TSY_E_DECODER_DECODE = tsyCode(0xE0008709);
constexpr TessarayResult TSY_E_DECODER_PIXEL_FORMAT = tsyCode(0xE000870B);

// What a sample may carry besides its picture (CineForm samples only).
enum TessarayDecoderMetadata : int32_t {
    kDecoderMetadataTimecode = 1, // text
    kDecoderMetadataLongitude = 2, // IEEE single-precision bits
    kDecoderMetadataLatitude = 3,
    kDecoderMetadataAltitude = 4,
};

class TessarayVideoDecoder {
public:
    // Stores the picture geometry; never fails. Codec resources are taken by `open`.
    TessarayVideoDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat);
    virtual ~TessarayVideoDecoder();
    TessarayVideoDecoder(const TessarayVideoDecoder&) = delete;
    TessarayVideoDecoder& operator=(const TessarayVideoDecoder&) = delete;

    virtual TessarayResult open() { return TSY_OK; }
    // Safe on a decoder that is not open.
    virtual TessarayResult close() { return TSY_OK; }
    // The picture of `source` (its data and size) into the memory of `destination`.
    virtual TessarayResult decodeFrame(const TessarayFrameBuffer& source, TessarayVideoFrameBuffer& destination);
    // `size` bytes of one compressed frame into `destination`: height() lines of pitch() bytes.
    virtual TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) = 0;
    // Pictures (eyes) one compressed frame carries.
    virtual int32_t getNumChannels() { return 1; }
    virtual TessarayResult getStringMetadata(int32_t type, std::string& out);
    virtual TessarayResult getIntMetadata(int32_t type, uint32_t& out);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    TessarayPixelFormat_t pixelFormat() const { return m_pixelFormat; }
    uint32_t pitch() const { return m_pitch; }
    uint64_t frameSize() const { return m_frameSize; }

protected:
    int32_t m_width;
    int32_t m_height;
    TessarayPixelFormat_t m_pixelFormat;
    uint32_t m_pitch;
    uint64_t m_frameSize;
};

// The deleter of owners that keep a decoder in a shared pointer: closes it, then deletes it.
struct CloseAndDestroyHelper {
    void operator()(TessarayVideoDecoder* decoder) const
    {
        if (decoder) {
            decoder->close();
            delete decoder;
        }
    }
};
