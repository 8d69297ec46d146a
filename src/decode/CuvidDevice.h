#pragma once
// The part of NVIDIA's CUDA driver and video decoder (CUVID) that the GPU H.264 decoder uses,
// as a small interface of our own: a context on device 0, the video parser that calls back with
// sequence headers, pictures to decode and pictures to display, the decoder made at the first
// sequence header, and the mapping of a decoded NV12 surface for its copy to host memory. The
// decoder is written against this interface so that it can run on a fake.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* kCuvidLibrary = "libnvcuvid.so.1";

struct CuvidSequence {
    int32_t codedWidth = 0, codedHeight = 0;
    int32_t displayTop = 0, displayBottom = 0; // the display area's rows
    bool progressiveSequence = true;
};

// What the parser hands over for one picture; the engine's own parameters travel with it.
struct CuvidPicture {
    int32_t currentPictureIndex = -1;
    const void* engineParams = nullptr;
};

// A picture ready for display, copied into the decoder's display queue.
struct CuvidDisplay {
    int32_t pictureIndex = 0;
    int32_t progressiveFrame = 0;
    int32_t topFieldFirst = 0;
};

// The decoder the sequence header asks for: 4:2:0 in, NV12 out, weave, CUVID engine.
struct CuvidDecoderSettings {
    int32_t codedWidth = 0, codedHeight = 0;
    int32_t decodeSurfaces = 16;
    int32_t outputSurfaces = 1;
    int32_t targetWidth = 0, targetHeight = 0; // equal to the coded size: no scaling on the GPU
};

// The parser's three callbacks; each returns 1 to go on, 0 to stop.
class CuvidParserClient {
public:
    virtual ~CuvidParserClient() = default;
    virtual int handleSequence(const CuvidSequence& format) = 0;
    virtual int handleDecodePicture(const CuvidPicture* picture) = 0;
    virtual int handleDisplayPicture(const CuvidDisplay& display) = 0;
};

class CuvidDevice {
public:
    virtual ~CuvidDevice() = default;
    // An H.264 parser with 16 decode surfaces and no display delay, calling `client` from
    // inside parse().
    virtual bool createParser(CuvidParserClient& client) = 0;
    // One packet of Annex B bytes; an end-of-stream packet makes the parser display what it
    // holds back.
    virtual bool parse(const uint8_t* data, size_t size, bool endOfStream) = 0;
    virtual bool createDecoder(const CuvidDecoderSettings& settings) = 0;
    virtual bool decodePicture(const CuvidPicture& picture) = 0;
    // The context is current only between these two, so that decoders on several threads can
    // share the device.
    virtual void pushContext() = 0;
    virtual void popContext() = 0;
    // The decoded NV12 surface of the display entry (luma rows, then interleaved Cb Cr rows).
    virtual bool mapFrame(const CuvidDisplay& display, uint64_t& surface, uint32_t& pitch) = 0;
    virtual bool copyToHost(uint8_t* host, uint64_t surface, size_t bytes) = 0;
    virtual void unmapFrame(uint64_t surface) = 0;
    // Page-locked host memory for the copies.
    virtual uint8_t* allocHost(size_t bytes) = 0;
    virtual void freeHost(uint8_t* host) = 0;
};

// The CUDA driver in `driverFile` started on device 0 with a blocking-synchronisation context and
// its context lock from the video decode library in `cuvidFile`; null, logged, when a library,
// an entry point or a GPU is missing.
std::unique_ptr<CuvidDevice> openCuvidDeviceFrom(const std::string& driverFile, const std::string& cuvidFile);
// The same with the system's NVIDIA libraries.
std::unique_ptr<CuvidDevice> openCuvidDevice();
