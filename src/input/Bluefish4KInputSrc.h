#pragma once
// The 4K input of Bluefish444 cards: one 4096x2160 (or 3840x2160) picture arriving as four
// 2K (or 1080) quadrants on four card inputs, top-left, top-right, bottom-left, bottom-right,
// on one, two or four cards as the device lays them out. The device hands it exactly four
// channel records in that order.
//
// Its capture thread waits for the first channel's input interrupt, checks that all four
// inputs carry the configured mode, reads and decodes the HANC data (audio and timecodes) of
// the buffer just captured, and lets four DMA workers lay the quadrants straight into their
// places in one host frame (the card writes each quadrant with the 4K pitch). Audio is cut to
// the frame's exact sample count, with what is left over carried to the next frame. Delivery
// lags capture by one frame: each iteration hands the previous frame to the sink, and for
// 4096-wide 10-bit YUV eight join workers first close the gap the half-line v210 groups leave
// in the middle of every line.
//
// open, close, start and stop come from the channel engine's thread. close stops a running
// capture thread first, so the SDK objects and the sink are never taken from under it.
// The sink's calls come on the capture thread.

#include "input/BluefishChannelConfig.h"
#include "videoio/TessarayInputSrc.h"

#include <cstdint>
#include <memory>
#include <vector>

class TessarayAllocator;
struct Bluefish4KInputState;

class Bluefish4KInputSrc final : public TessarayInputSrc {
    Q_OBJECT

public:
    Bluefish4KInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                       std::shared_ptr<TessarayAllocator> videoAllocator,
                       std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops the thread and detaches the cards when that was not done.
    ~Bluefish4KInputSrc() override;

    int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink) override;
    int32_t close() override;
    int32_t start() override;
    int32_t stop() override;
    bool isStreaming() const override;
    bool isStarted() const override;
    bool isOpen() const override;
    bool hasAudio() const override { return false; }
    bool isGenlocked() const override { return false; }
    bool isDropFrame() const override { return false; }
    bool isStereo3D() const override { return false; }
    int64_t hardwareClock() const override { return 0; }
    const TessarayInputSrcSettings* settings() const override;
    bool getDetectedFormat(DetectedFormat& format) const override;
    bool supportsSignalDetection() const override { return true; }
    void reservedHook() override {}
    int32_t sourceCode() const override { return 0; }

    // The channel records as the device handed them.
    const std::vector<BluefishChannelConfig>& channels() const;

private:
    std::unique_ptr<Bluefish4KInputState> m_state;
};
