#pragma once
// The capture machinery shared by the Bluefish444 sources that read whole frames from one or two
// card channels (single, stereo 3D, ARRI raw). It owns one card object per channel, configures
// the channels from the settings in open, and runs one capture thread per source (start/stop)
// that waits for each input frame, checks the signal against the settings, moves video, HANC
// and VANC into host memory, adds audio, timecodes and ancillary data and hands the frame to the
// sink one iteration later. Missing frames are replaced as "signal_loss_behavior" says.
//
// The derived classes say only how one frame's video is moved from the card (one buffer, or two
// halves) and what the video buffer looks like; everything else lives in the implementation.
// open, close, start and stop come from the capture engine's thread; the capture thread does all
// card work after open and calls the sink and the hooks below.

#include "input/BluefishChannelConfig.h"
#include "videoio/TessarayInputSrc.h"

#include <cstdint>
#include <memory>
#include <vector>

class BluefishBaseInputSrcImpl;
class TessarayAllocator;
class TessarayAudioFrameBuffer;
class TessarayVideoFrameBuffer;

// One captured frame waiting in the capture queue: its picture and its audio (either may be empty).
struct BluefishCapturedPair {
    std::shared_ptr<TessarayVideoFrameBuffer> video;
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
};

class BluefishBaseInputSrc : public TessarayInputSrc {
    Q_OBJECT

public:
    // Copies the channel list and makes one card object per channel; nothing touches the card
    // before open. `fifoCapture` picks the card's capture FIFO (true) or its four rotating frame
    // stores (false).
    BluefishBaseInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                         std::shared_ptr<TessarayAllocator> videoAllocator,
                         std::shared_ptr<TessarayAllocator> audioAllocator, bool fifoCapture);
    // The owner stops and closes the source first.
    ~BluefishBaseInputSrc() override;

    int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink) override;
    int32_t close() override;
    // TSY_E_FAIL when the capture thread runs already.
    int32_t start() override;
    int32_t stop() override;
    bool isStreaming() const override;
    bool isStarted() const override;
    bool isOpen() const override;
    bool hasAudio() const override { return true; }
    bool isGenlocked() const override;
    bool isDropFrame() const override;
    bool isStereo3D() const override { return false; }
    int64_t hardwareClock() const override { return 0; }
    const TessarayInputSrcSettings* settings() const override;
    bool getDetectedFormat(DetectedFormat& format) const override;
    bool supportsSignalDetection() const override { return true; }
    void reservedHook() override {}
    int32_t sourceCode() const override { return 0; }

    // The channel records as handed in.
    const std::vector<BluefishChannelConfig>& channels() const;

protected:
    // The hooks the capture machinery calls (open's thread for onChannelsConfigured, the capture
    // thread for the others).
    // The class name: it starts every log line ("name[device:channel]: ...") and the thread name.
    virtual const char* sourceName() const = 0;
    // Called at the end of channel set-up in open.
    virtual void onChannelsConfigured() {}
    // Starts moving the current capture buffer's video into `buffer` (capture thread).
    virtual void startVideoRead(TessarayVideoFrameBuffer& buffer) = 0;
    // Waits for that transfer and sets the buffer's used length.
    virtual void finishVideoRead(TessarayVideoFrameBuffer& buffer) = 0;
    // Each pair taken from the capture queue.
    virtual void onQueuedPairTaken(BluefishCapturedPair& pair) { (void)pair; }
    // Right before a frame is built from a taken pair.
    virtual void onBeforeFrameBuild() {}
    // Applied to every video mode the card detects.
    virtual uint32_t mapVideoMode(uint32_t mode) const { return mode; }
    // One picture buffer of frameBytes from the video allocator; empty when there is no memory.
    virtual std::shared_ptr<TessarayVideoFrameBuffer> allocVideoBuffer();
    // The geometry of the configured mode and formats.
    virtual uint32_t frameLines() const;
    virtual uint32_t linePixels() const;
    virtual uint32_t lineBytes() const;
    // The card's buffer size of one frame.
    virtual uint32_t frameBytes() const;

    const std::shared_ptr<TessarayAllocator>& videoAllocator() const;
    const std::shared_ptr<TessarayAllocator>& audioAllocator() const;
    // An asynchronous read of channel `index`'s current capture buffer into `destination`.
    void startChannelRead(uint32_t index, void* destination, uint32_t bytes);
    // Waits for that read; the bytes transferred.
    uint32_t waitChannelRead(uint32_t index);

private:
    friend class BluefishBaseInputSrcImpl;
    std::unique_ptr<BluefishBaseInputSrcImpl> m_impl;
};
