#pragma once
// The one interface through which every video codec is reached. An encode manager makes one
// encoder per enabled encoder of a channel, opens it once, feeds it one picture at a time and
// closes it when the recording ends; one thread uses an instance at a time.
//
// Encoders answer 1 for a finished output buffer and 0 for a failure, whose reason they log.
// Encoders that hold pictures back answer 2 while no buffer is finished yet. Output memory
// always comes from the output buffer's own allocator (TessarayFrameBuffer::allocate).
//
// Encoders that can also run asynchronously report it through getMode: pictures go in with
// submitAsync and come back, oldest first, from getAsyncResult; every result is given back
// with releaseAsync.

#include "buffers/TessarayFrameBuffer.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <memory>
#include <string>

class TessarayVideoEncoder {
public:
    static constexpr int32_t kModeSync = 0;
    static constexpr int32_t kModeAsync = 2;

    virtual ~TessarayVideoEncoder() = default;
    TessarayVideoEncoder(const TessarayVideoEncoder&) = delete;
    TessarayVideoEncoder& operator=(const TessarayVideoEncoder&) = delete;

    // kModeAsync when the encoder can encode asynchronously, else kModeSync.
    virtual void getMode(int32_t* mode) { *mode = kModeSync; }
    // Prepares the codec. Opening an opened encoder changes nothing. An encoder without an
    // asynchronous mode refuses `async`.
    virtual bool open(bool async);
    // Releases the codec; safe when not opened.
    virtual void close() { m_opened = false; }

    // Encodes the picture of `input` into `output`; the input is let go before the answer.
    // ARRIRAW pictures are not encoded here: they answer 0. `timecodeText` may be empty and
    // `captureTime` (calendar seconds) 0 when the caller has none.
    // Encoders whose input is more than one picture (stereo) code it their own way.
    virtual int encode(std::shared_ptr<TessarayFrameBuffer> input, TessarayFrameBuffer& output, uint32_t& encodedSize,
                       int32_t frameNumber, const std::string& timecodeText, int64_t captureTime);
    // The same from raw memory in the input's pixel format and pitch; null data fails.
    virtual int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                          int32_t frameNumber, const std::string& timecodeText, int64_t captureTime) = 0;

    // Queues one picture; false when not supported, not opened asynchronously or full.
    virtual bool submitAsync(const uint8_t* /*data*/, int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                             int64_t /*captureTime*/)
    {
        return false;
    }
    // Pictures that may be in flight; 0 for a synchronous encoder.
    virtual int asyncDepth() const { return 0; }
    // The oldest finished picture: a handle for releaseAsync, its data, its size in bytes and
    // the frame number it was submitted with. False when none is ready (`wait` blocks until
    // one is, as long as one is still coming) or when not supported.
    virtual bool getAsyncResult(void** /*handle*/, const uint8_t** /*data*/, uint32_t* /*size*/,
                                int32_t* /*frameNumber*/, bool /*wait*/)
    {
        return false;
    }
    virtual void releaseAsync(void* /*handle*/) {}
    virtual void setOption(int32_t /*value*/) {}
    // Recomputes bytes per pixel, pitch and frame size, and closes the encoder.
    virtual void computeGeometry();

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t frameSize() const { return m_frameSize; }
    TessarayResolution_t resolution() const { return m_resolution; }
    TessarayPixelFormat_t pixelFormat() const { return m_pixelFormat; }
    int32_t quality() const { return m_quality; }
    int32_t pitch() const { return m_pitch; }
    int32_t bytesPerPixel() const { return m_bytesPerPixel; }
    bool isOpened() const { return m_opened; }
    bool isInterlaced() const { return m_interlaced; }

protected:
    // Width, height and scan come from the resolution code (0x0 outside 0 to 16).
    TessarayVideoEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat, int32_t quality);

    bool m_opened = false;

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_frameSize = 0; // height x pitch
    TessarayResolution_t m_resolution;
    TessarayPixelFormat_t m_pixelFormat;
    int32_t m_quality;
    int32_t m_pitch = 0;
    int32_t m_bytesPerPixel = 0;
    bool m_interlaced = false;
};
