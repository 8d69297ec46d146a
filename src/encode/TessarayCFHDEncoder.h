#pragma once
// CineForm pictures coded by the CineForm library, synchronously or through its encoder pool of
// 4 threads with up to 32 pictures in flight, handed back in the order they were submitted.
// Every coded picture carries the recording's GUID, its frame number, timecode, the clock times
// of coding and capture and, for YUV input, the limited-range mark. A closed encoder forgets its
// settings and is not opened again.

#include "encode/TessarayVideoEncoder.h"
#include "encode/TessarayEncoderParams.h"
#include "sdk/cfhd/CfhdCodec.h"

#include <array>
#include <cstdint>
#include <string>

// What the coded pictures' metadata says of the stream: an interlaced picture, a rate of
// 1000/1001 times the timecode base, drop-frame timecode.
struct CFHDStreamFlags {
    bool interlaced = false;
    bool fractionalRate = false;
    bool dropFrame = false;
};

class TessarayCFHDEncoder : public TessarayVideoEncoder {
public:
    static constexpr int32_t kPoolThreads = 4;
    static constexpr int32_t kAsyncDepth = 32;

    TessarayCFHDEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat, int32_t quality,
                        const TessarayGuid& guid, int32_t timecodeBase, CFHDStreamFlags flags);
    ~TessarayCFHDEncoder() override;

    void getMode(int32_t* mode) override { *mode = kModeAsync; }
    bool open(bool async) override;
    void close() override;
    void computeGeometry() override;

    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;
    // Codes the frame buffer's picture with encodeRaw.
    virtual int encodeBuffer(TessarayFrameBuffer& frame, TessarayFrameBuffer& output, uint32_t& encodedSize,
                             int32_t frameNumber, const std::string& timecodeText, int64_t captureTime);

    bool submitAsync(const uint8_t* data, int32_t frameNumber, const std::string& timecodeText,
                     int64_t captureTime) override;
    int asyncDepth() const override { return m_asyncDepth; }
    bool getAsyncResult(void** handle, const uint8_t** data, uint32_t* size, int32_t* frameNumber,
                        bool wait) override;
    void releaseAsync(void* handle) override;

protected:
    friend class TessarayCFHD3DMuxEncoder; // codes its right eye with a second encoder
    // Codes one picture synchronously, leaving the sample in the library's memory.
    bool encodeToLibrary(const uint8_t* data, int32_t frameNumber, const std::string& timecodeText,
                         int64_t captureTime, const void** sample, size_t* size);

private:
    bool addStreamMetadata();
    // The position tags go with every frame when the prefs.ini switch "gps" is 1.
    static bool gpsTagsEnabled();
    void addFrameMetadata(int32_t frameNumber, const std::string& timecodeText, int64_t captureTime);
    bool addTag(uint32_t tag, uint8_t type, size_t size, const void* data);
    void resetCineFormState();

    bool m_async = false;
    int32_t m_asyncDepth = 0;
    CFHD_EncoderRef m_encoder = nullptr;
    CFHD_EncoderPoolRef m_pool = nullptr;
    CFHD_MetadataRef m_metadata = nullptr;
    int32_t m_cfhdQuality = 4;
    uint32_t m_inputFormat = 0;
    bool m_rgbInput = false;
    int32_t m_encodingFlags = 0;
    int32_t m_interlaced = 0;
    int32_t m_timecodeBase = 0;
    int32_t m_fractionalRate = 0;
    int32_t m_channels = 1;
    TessarayGuid m_guid{};
    bool m_dropFrame = false;
    int32_t m_submitted = 0;
    int32_t m_retrieved = 0;
    int32_t m_encodedCount = 0;
};
