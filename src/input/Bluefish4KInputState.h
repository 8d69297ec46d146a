#pragma once
// What a Bluefish4KInputSrc holds: its cards, configuration, frame geometry, audio state,
// workers and the capture thread's counters. Bluefish4KInputSrc.cpp configures it (open,
// close, start, stop); Bluefish4KCapture.cpp runs the capture thread over it.

#include "input/AudioFrameCutter.h"
#include "input/Bluefish4KInputSrc.h"
#include "input/SignalledWorker.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "sdk/bluefish/BlueHanc.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "utils/SystemTime.h"
#include "utils/TessarayTimecode.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TessarayAudioFrameBuffer;
class TessarayVideoFrameBuffer;

// Logs one line of the source with its device and channel index in front.
#define BF4K_LOG(state, format, ...)                                                                 \
    TSY_LOG("Bluefish4kInput[%d:%d]: " format, int((state).owner.deviceIndex()),                     \
            int((state).owner.inputIndex()) __VA_OPT__(, ) __VA_ARGS__)

struct BlueVelvetDeleter {
    void operator()(BlueVelvet4* card) const { BlueVelvetDestroy(card); }
};
using BlueVelvetObject = std::unique_ptr<BlueVelvet4, BlueVelvetDeleter>;

// The quadrant picture of the configured mode, and the 4K frame the four make.
struct Bluefish4KGeometry {
    uint32_t golden = 0;
    uint32_t linePixels = 0;
    uint32_t frameLines = 0;
    uint32_t lineBytes = 0;
    uint32_t quadrantBytes = 0; // frameLines x lineBytes
    uint32_t width = 0;         // 2 x linePixels
    uint32_t lines = 0;         // 2 x frameLines
    uint32_t pitch = 0;         // 2 x lineBytes
    uint32_t frameBytes = 0;    // 4 x frameLines x lineBytes

    // Where quadrant `index` (top-left, top-right, bottom-left, bottom-right) starts in the frame.
    size_t quadrantOffset(size_t index) const
    {
        return (index >= 2 ? size_t(frameLines) * pitch : 0) + (index & 1 ? lineBytes : 0);
    }
};

// How long each step of the last captured frame took, in milliseconds, for the drop report.
struct Bluefish4KStageTimes {
    uint32_t videoAlloc = 0;
    uint32_t readStart = 0;
    uint32_t readEnd = 0;
    uint32_t hancRead = 0;
    uint32_t hancDecode = 0;
    uint32_t audioExtract = 0;
    uint32_t sendToSinks = 0;
};

// One DMA worker's job: read one card buffer's quadrant picture into its place in the frame.
struct Bluefish4KDmaJob {
    BlueVelvet4* card = nullptr;
    uint8_t* destination = nullptr;
    uint32_t bytes = 0;
    uint32_t cardBuffer = 0;
};

// One join worker's job: close the mid-line gap of `lineCount` lines from `firstLine` on.
struct Bluefish4KJoinJob {
    uint32_t rightOffset = 0;
    uint32_t pitch = 0;
    uint8_t* firstLine = nullptr;
    uint32_t halfPixels = 0;
    uint32_t lineCount = 0;
};

// The timecodes and time of day read with a captured picture.
struct Bluefish4KFrameStamps {
    TessarayTimecode sdi;
    TessarayTimecode extLtc;
    TessarayTimecode ltc;
    TessarayTimecode timeOfDay;
    SystemTime utc;
    uint32_t userBits = 0;
};

// A captured frame waiting one iteration for its picture to be joined. Its timecodes travel
// with it, so the frame handed on carries the timecode of its own picture.
struct Bluefish4KCapturedFrame {
    std::shared_ptr<TessarayVideoFrameBuffer> video;
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
    Bluefish4KFrameStamps stamps;
};

// A card property as a 32-bit value: the card's result (0 success), and the value read.
inline int setCardProperty(BlueVelvet4& card, int32_t property, uint32_t value)
{
    VARIANT variant;
    variant.vt = VT_UI4;
    variant.ulVal = value;
    return card.SetCardProperty(property, variant);
}

inline uint32_t queryCardProperty(BlueVelvet4& card, int32_t property)
{
    VARIANT variant;
    variant.vt = VT_UI4;
    card.QueryCardProperty(property, variant);
    return variant.ulVal;
}

constexpr int32_t kBluefish4KResolution = 7; // 4096x2160: 2K quadrants; 3840x2160 has 1080 ones
constexpr size_t kBluefish4KQuadrants = 4;
constexpr size_t kBluefish4KJoinWorkers = 8;
constexpr uint32_t kBluefish4KPcmBytes = 256256;
constexpr DetectedFormat kBluefish4KNoFormat{5, 2, 1, false};

struct Bluefish4KInputState {
    Bluefish4KInputState(Bluefish4KInputSrc& source, std::vector<BluefishChannelConfig> channelList,
                         std::shared_ptr<TessarayAllocator> video, std::shared_ptr<TessarayAllocator> audio);

    Bluefish4KInputSrc& owner;
    std::atomic<bool> open{false};
    std::atomic<bool> streaming{false};
    bool formatDetected = false;       // under lock
    DetectedFormat detectedFormat = kBluefish4KNoFormat; // under lock
    mutable TessarayCritSec lock;
    TessarayInputSink* sink = nullptr;
    std::vector<BluefishChannelConfig> channels;
    std::vector<BlueVelvetObject> sdks;
    TessarayInputSrcSettings settings;
    uint32_t cardType = 0;
    uint32_t configuredMode = 44;
    uint32_t updateFormat = 1;
    uint32_t memoryFormat = 16;
    uint32_t videoEngine = 0;
    uint32_t invalidMode = 44;

    std::string threadName;
    TessarayThreadHandle thread;
    TessarayEvent started;
    std::atomic<bool> quit{false};
    std::atomic<bool> running{false};

    std::shared_ptr<TessarayAllocator> videoAllocator;
    std::shared_ptr<TessarayAllocator> audioAllocator;
    Bluefish4KGeometry geometry;

    uint32_t audioChannels = 0;
    uint32_t audioBufferBytes = 0;
    uint32_t bytesPerSample = 3;
    std::vector<uint32_t> hancBlock; // the HANC area of one card buffer, word-aligned for the decoder
    std::vector<uint8_t> pcmBlock;   // the decoder's audio output
    AudioFrameCutter audioCutter{kBluefish4KPcmBytes};
    bool aesInput = false;
    uint32_t audioInputPort = 10;
    uint32_t channelMask = 0;
    HancDecodeRecord decodeRecord;

    uint32_t fieldCount = 0;
    uint32_t previousFieldCount = 0;
    uint32_t nextBuffer = 0;
    uint32_t capturingBuffer = 0;
    uint32_t completedBuffer = 0;
    uint32_t frameCounter = 0;
    Bluefish4KStageTimes stageTimes;

    std::array<Bluefish4KJoinJob, kBluefish4KJoinWorkers> joinJobs;
    std::array<SignalledWorker, kBluefish4KJoinWorkers> joinWorkers;
    std::vector<Bluefish4KDmaJob> dmaJobs;
    std::vector<std::unique_ptr<SignalledWorker>> dmaWorkers;
    std::deque<Bluefish4KCapturedFrame> frameQueue;
};

// The capture thread's body (Bluefish4KCapture.cpp).
uint32_t runBluefish4KCapture(void* state);
