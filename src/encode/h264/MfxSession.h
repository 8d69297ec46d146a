#pragma once
// The part of Intel's media SDK that the Intel H.264 engine uses, as a small interface of our
// own: a session with an encoder, NV12 surfaces in system memory that the SDK locks while it
// reads them, asynchronous encoding into task bitstreams and the wait for a task. The engine is
// written against this interface so that it can run on a fake.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The video parameters the engine sets (the SDK's field names).
struct MfxVideoParams {
    uint16_t picStruct = 1; // 1 progressive, 2 top field first
    uint16_t width = 0, height = 0; // rounded up to 16 (32 for interlaced heights)
    uint16_t cropW = 0, cropH = 0;
    uint32_t frameRateExtN = 0, frameRateExtD = 0;
    uint16_t aspectRatioW = 0, aspectRatioH = 0;
    uint16_t targetUsage = 1; // best quality
    uint16_t gopPicSize = 0, gopRefDist = 1, gopOptFlag = 0; // 1: closed
    uint16_t rateControlMethod = 2; // 1 CBR, 2 VBR
    uint16_t targetKbps = 0;
    uint16_t codecProfile = 0, codecLevel = 0; // 66 Baseline, 77 Main, 100 High
    bool cavlc = false;
};

struct MfxTaskOutput {
    std::vector<uint8_t> data; // Annex B
    uint64_t timestamp = 0;
    uint16_t frameType = 0;
};

class MfxSession {
public:
    static constexpr int kNone = 0;
    static constexpr int kPartialAcceleration = 4;
    static constexpr int kDeviceBusy = 2;
    static constexpr int kMoreData = -10;

    virtual ~MfxSession() = default;
    // The surfaces the encoder wants (0 when it has no preference); a negative status fails.
    virtual int queryIOSurf(const MfxVideoParams& params, int& suggested) = 0;
    // `count` NV12 surfaces of the coded size; false makes none.
    virtual bool allocSurfaces(int count) = 0;
    virtual int init(const MfxVideoParams& params) = 0;
    // The surface's planes; true while the SDK still reads it.
    virtual bool surfaceLocked(int surface) const = 0;
    virtual void surfacePlanes(int surface, uint8_t*& luma, uint8_t*& chroma, int32_t& pitch) = 0;
    // Starts coding `surface` (-1: none, to drain) into task `task`.
    virtual int encodeFrameAsync(int surface, uint64_t timestamp, int task) = 0;
    // Waits at most `waitMs` for the task; its bitstream on success (status 0).
    virtual int syncOperation(int task, uint32_t waitMs, MfxTaskOutput& output) = 0;
};

// A session on Intel's media runtime (any hardware implementation, API 1.4) through the SDK's
// dispatcher in `dispatcherFile`; null, logged, when the dispatcher is missing or finds no Intel
// GPU runtime. The session grows a task's bitstream when the encoder asks for more room.
std::unique_ptr<MfxSession> openMfxSessionFrom(const std::string& dispatcherFile);
// The same through the system's dispatcher.
std::unique_ptr<MfxSession> openMfxSession();
