#pragma once
// Plays frames out of one or more SDI output channels of Bluefish444 cards in lockstep. At open
// every channel is routed and set to the output format, and the four card buffers are primed
// with black. An output thread paced by the first card's output interrupt asks the callback for
// the next frame at every interrupt and serves the oldest queued frame: its picture goes into the
// next of four card buffers by DMA (the subclass chooses which picture goes to which channel),
// its audio and timecode as HANC data, and the buffer becomes current on every channel. An
// interrupt with nothing queued sends nothing: the card shows its current buffer again.
//
// The owner calls open, run, stop and close from one thread; frames arrive from a producer
// thread (sendFrame, flush); the queue lock is held only to push, pop or clear.

#include "output/BluefishOutputChannelInfo.h"
#include "utils/MediaCodes.h"
#include "videoio/TessarayOutputStreamer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TessarayAllocator;
class BluefishBaseOutputStreamerImpl;

class BluefishBaseOutputStreamer : public TessarayOutputStreamer {
    Q_OBJECT

public:
    // One card object per channel is made here, not attached; frame buffers come from
    // `videoAllocator`.
    BluefishBaseOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor, int32_t model,
                               std::vector<BluefishOutputChannelInfo> channels,
                               std::shared_ptr<TessarayAllocator> videoAllocator,
                               std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops nothing: the owner stops and closes the streamer first.
    ~BluefishBaseOutputStreamer() override;

    // Attaches, configures and primes every channel; 0, or -1 (logged) with every card detached.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    // 0; -3 when not open or still running.
    int32_t close() override;
    // 0 queued; -9 not running; -3 running but not open. A frame not queued is dropped.
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    int32_t flush() override;
    // 0; -1 when the thread already runs or cannot be started.
    int32_t run() override;
    // Ends the output thread after the interrupt it waits for, then empties the queue; 0.
    int32_t stop() override;
    bool isRunning() override;
    // One card frame of the open format from the video allocator; null when it has no memory.
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override;
    bool isBluefish444Output() const override { return true; }
    bool tellsAiredFrames() const override { return true; }
    const std::vector<BluefishOutputChannelInfo>& channels() const;

    // The streamer's name in log lines and its thread's name.
    virtual std::string outputName() const = 0;
    // The output thread's name; by default the log line prefix.
    virtual std::string threadName();
    // The card's video mode for the settings; kBluefishNoVideoMode (44) when there is none.
    virtual uint32_t outputVideoMode(const TessarayOutputStreamerSettings& settings) const;
    // Called once at open when every channel is configured and the frame geometry is known;
    // false fails the open.
    virtual bool onChannelsReady() { return true; }
    // The black picture the open primes the four card buffers with; null when there is no memory.
    virtual std::unique_ptr<TessarayVideoFrameBuffer> blackPicture(TessarayPixelFormat_t pixelFormat);
    // The bytes a frame's picture must hold at least to be sent.
    virtual uint64_t pictureBytes() const { return bytesPerFrame(); }
    // Whether the card of type `cardType` can play this output; false fails the open (the
    // streamer logs why) with every card detached.
    virtual bool acceptsCard(uint32_t cardType);
    // Sets up channel `channel` (an index into the channel list) for the open's video mode and
    // memory format; false (logged) fails the open. By default: the routed SDI output.
    virtual bool configureChannel(size_t channel);
    // Whether the open waits for one output interrupt before it reads the frame geometry.
    virtual bool waitsForInterruptAtOpen() const { return true; }
    // Switches on the embedded audio; false (logged) fails the open. By default: on every channel
    // but the first.
    virtual bool configureAudio();
    // The sample count the HANC data of a frame carrying `samples` audio samples is made for.
    virtual uint32_t hancSampleCount(uint32_t samples) const { return samples; }
    // Starts the DMA of one picture into the current card buffer of the channels it serves
    // (writeChannel); the base waits for every channel's DMA. `buffer` holds at least one card
    // frame. 0.
    virtual int32_t writeVideoFrame(const TessarayVideoFrameBuffer& buffer) = 0;

protected:
    // Starts an asynchronous write of `bytes` bytes at `memory` into the current card buffer of
    // channel `channel` (an index into the channel list).
    void writeChannel(size_t channel, const uint8_t* memory, uint32_t bytes);
    // Sets card property `property` to `value` on the card object of every channel.
    void setPropertyOnEveryChannel(int32_t property, uint32_t value);
    // The card object of channel `channel`: set gives the card library's result, query 0 when
    // the query fails.
    int setCardProperty(size_t channel, int32_t property, uint32_t value);
    uint32_t queryCardProperty(size_t channel, int32_t property);
    // Stops the playback of channel `channel`; the card library's result.
    int stopPlayback(size_t channel);
    // What the open chose, valid from configureChannel on.
    uint32_t videoMode() const;
    uint32_t memoryFormat() const;
    uint32_t updateFormat() const;
    uint32_t videoEngine() const;
    uint32_t embeddedAudioFlags() const;
    uint32_t goldenValue() const;
    uint32_t linesPerFrame() const;
    uint32_t bytesPerLine() const;
    uint32_t bytesPerFrame() const;
    const std::shared_ptr<TessarayAllocator>& videoAllocator() const;
    // The log line prefix: "<name>[<device>:<channel>]".
    std::string logPrefix();

private:
    friend class BluefishBaseOutputStreamerImpl;
    TessarayOutputStreamerCallback* frameCallback() const { return callback(); }

    std::unique_ptr<BluefishBaseOutputStreamerImpl> m_impl;
};
