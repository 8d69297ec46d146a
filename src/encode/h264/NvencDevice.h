#pragma once
// The part of NVIDIA's hardware video encoder (NVENC) that the NVENC engine uses, as a small
// interface of our own: one encode session on a CUDA context, its buffer sets (an NV12 input
// buffer, a bitstream buffer and a completion event each), asynchronous encoding and the end
// of the stream. The engine is written against this interface so that it can run on a fake.

#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* kNvencLibrary = "libnvidia-encode.so.1";

// The encode configuration the engine asks for (the API's high-performance preset, changed).
struct NvencConfig {
    int32_t width = 0, height = 0;
    uint32_t fpsNumerator = 0, fpsDenominator = 0;
    int32_t gopLength = 0; // also the IDR period and the intra-refresh period
    int32_t frameInterval = 1; // P-frame interval: B-frames + 1
    bool baseline = false; // Baseline at level 3.0 with repeated SPS/PPS, else automatic profile
    int32_t level = 0; // 0 automatic
    bool repeatHeaders = false;
    bool cbr = false; // else VBR
    uint32_t averageBitrate = 0, maxBitrate = 0; // bit/s
};

// A finished picture, valid while its bitstream buffer stays locked.
struct NvencBitstream {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool idr = false;
    uint64_t timestamp = 0;
};

class NvencDevice {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kNeedMoreInput = 17;

    virtual ~NvencDevice() = default;
    virtual bool initialize(const NvencConfig& config) = 0;
    // Buffer set `index`: an NV12 input buffer of the picture size and a 1 MiB bitstream
    // buffer. False makes nothing.
    virtual bool createBufferSet(int index) = 0;
    virtual void destroyBufferSet(int index) = 0;
    virtual uint8_t* lockInput(int index, int32_t& pitch) = 0;
    virtual bool unlockInput(int index) = 0;
    // Submits the set's input; kSuccess, kNeedMoreInput or another status for an error.
    virtual int encodePicture(int index, uint64_t timestamp) = 0;
    // Waits for the set's picture, then locks its bitstream.
    virtual bool lockBitstream(int index, NvencBitstream& bitstream) = 0;
    virtual void unlockBitstream(int index) = 0;
    // Sends the end of the stream.
    virtual void endOfStream() = 0;
};

// An encode session of the NVIDIA encode library in `libraryFile` on one of the system's CUDA
// encode contexts (given back when the session ends); null, logged, when the library, its entry
// points, a driver recent enough or a free context is missing, or the driver refuses the session.
std::unique_ptr<NvencDevice> openNvencDeviceFrom(const std::string& libraryFile);
// The same with the system's NVIDIA encode library.
std::unique_ptr<NvencDevice> openNvencDevice();
