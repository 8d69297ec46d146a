#pragma once
// The part of Intel's media SDK that the Intel H.264 decoder uses, as a small interface of our
// own: a session whose decoder reads the stream header, wants a number of NV12 surfaces in
// system memory (locked while the SDK works on them), decodes asynchronously from a bitstream
// it consumes, and is waited for. The decoder is written against this interface so that it can
// run on a fake.

#include <cstdint>
#include <memory>
#include <string>

// The picture facts of the stream header (the SDK's field names).
struct MfxDecodeFrameInfo {
    uint16_t width = 0, height = 0; // the surfaces' size
    uint16_t cropW = 0, cropH = 0; // the picture's
    uint16_t picStruct = 1; // 1 progressive
};

// The SDK's bitstream descriptor: the bytes at data + dataOffset, dataLength of them, are unread.
struct MfxBitstream {
    uint8_t* data = nullptr;
    uint32_t dataOffset = 0;
    uint32_t dataLength = 0;
    uint32_t maxLength = 0;
};

class MfxDecodeSession {
public:
    static constexpr int kNone = 0;
    static constexpr int kPartialAcceleration = 4;
    static constexpr int kMoreData = -10;
    static constexpr int kMoreSurface = -11;

    virtual ~MfxDecodeSession() = default;
    // Reads the parameter sets at the front of `stream` into `info`.
    virtual int decodeHeader(MfxBitstream& stream, MfxDecodeFrameInfo& info) = 0;
    virtual int queryIOSurf(const MfxDecodeFrameInfo& info, int& suggested) = 0;
    // `count` NV12 surfaces from the frame allocator, each locked once for its plane pointers;
    // false makes none.
    virtual bool allocSurfaces(int count, const MfxDecodeFrameInfo& info) = 0;
    // Pictures in display order, into system memory.
    virtual int init(const MfxDecodeFrameInfo& info) = 0;
    virtual bool surfaceLocked(int surface) const = 0;
    virtual void surfacePlanes(int surface, const uint8_t*& luma, const uint8_t*& chroma, int32_t& pitch) const = 0;
    // Decodes from `stream` (null to drain) into working surface `surface`; `output` receives
    // the surface of a finished picture, or -1.
    virtual int decodeFrameAsync(MfxBitstream* stream, int surface, int& output) = 0;
    // Waits at most `waitMs` for the last decode.
    virtual int syncOperation(uint32_t waitMs) = 0;
};

// A session on Intel's media runtime (automatic implementation, API 1.4) through the SDK's
// dispatcher in `dispatcherFile`; null, logged, when the dispatcher is missing or finds no
// runtime.
std::unique_ptr<MfxDecodeSession> openMfxDecodeSessionFrom(const std::string& dispatcherFile);
// The same through the system's dispatcher.
std::unique_ptr<MfxDecodeSession> openMfxDecodeSession();
