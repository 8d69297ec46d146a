#pragma once
// The state and work behind BluefishBaseInputSrc: open's channel and audio set-up, close, the
// capture thread's start and stop (BluefishBaseInputSrcImpl.cpp), the capture loop with its
// signal detection, FIFO or frame-store control and the good and bad frame steps
// (BluefishCaptureLoop.cpp), and what each frame carries besides its picture: audio through the
// delay lines, timecodes and ancillary data (BluefishFrameContent.cpp).
//
// Threads: open, close, start, stop and getDetectedFormat come from the capture engine's thread;
// the capture thread does all card work between start and stop; the audio engine's thread only
// appends analog samples to the chain (its own lock). The detected format has its own lock; the
// flags are atomics written by one thread each.

#include "input/BluefishBaseInputSrc.h"
#include "input/BluefishCardChannel.h"

#include "sdk/bluefish/BlueHanc.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "buffers/AudioBufferChain.h"
#include "decode/captions/CaptionDecoder.h"
#include "input/AudioDelayLine.h"
#include "utils/AnalogAudio.h"
#include "utils/SystemTime.h"
#include "utils/TessarayTimecode.h"

#include <atomic>
#include <cstdarg>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TessarayFrame;

class BluefishBaseInputSrcImpl final : public IAnalogAudioCallback {
public:
    BluefishBaseInputSrcImpl(BluefishBaseInputSrc& owner, std::vector<BluefishChannelConfig> channels,
                             std::shared_ptr<TessarayAllocator> videoAllocator,
                             std::shared_ptr<TessarayAllocator> audioAllocator, bool fifoCapture);
    ~BluefishBaseInputSrcImpl() override;

    int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink);
    int32_t close();
    int32_t start();
    int32_t stop();

    bool isOpen() const { return m_open; }
    bool isStreaming() const { return m_streaming; }
    bool isStarted() const { return m_running; }
    bool isGenlocked() const { return m_genlocked; }
    bool isDropFrame() const { return m_sdiDropFrame; }
    const TessarayInputSrcSettings& settings() const { return m_settings; }
    bool detectedFormat(DetectedFormat& format) const;
    const std::vector<BluefishChannelConfig>& channels() const { return m_configs; }

    // The base's hooks.
    std::shared_ptr<TessarayVideoFrameBuffer> allocVideoBuffer(uint32_t lines, uint32_t pitch, uint32_t bytes);
    uint32_t frameLines() const { return m_frameLines; }
    uint32_t linePixels() const { return m_linePixels; }
    uint32_t lineBytes() const { return m_lineBytes; }
    uint32_t frameBytes() const { return m_frameBytes; }

    const std::shared_ptr<TessarayAllocator>& videoAllocator() const { return m_videoAllocator; }
    const std::shared_ptr<TessarayAllocator>& audioAllocator() const { return m_audioAllocator; }
    void startChannelRead(uint32_t index, void* destination, uint32_t bytes);
    uint32_t waitChannelRead(uint32_t index);

    // IAnalogAudioCallback, on the audio engine's thread.
    void deliverAnalogAudio(const uint8_t* data, uint32_t bytes) override;

private:
    // Timecodes read once per iteration, whatever the frame.
    struct IterationTimecodes {
        TessarayTimecode ltc;      // the timecode device's, snapped to a frame
        TessarayTimecode channel;  // the channel timecode device's
        TessarayTimecode systemTime; // local time in IRIG form
        SystemTime utc;
    };
    // What the good-frame steps read from the card for the frame.
    struct CardTimecodes {
        TessarayTimecode sdi;
        TessarayTimecode externalLtc;
        TessarayTimecode vanc;
        uint32_t userBits = 0;
    };
    // A captured pair with the timecodes read from the card for the same frame.
    struct QueuedFrame {
        BluefishCapturedPair pair;
        CardTimecodes card;
    };

    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // "name[device:channel]", the capture thread's name.
    std::string threadName() const;

    // open's steps.
    void setupChannels();
    void setupChannel(BluefishCardChannel& channel, const BluefishChannelConfig& config);
    int32_t setupAudio();
    void resetRawVideoTypeAndDetach();

    // The capture loop.
    static uint32_t threadEntry(void* impl);
    void captureLoop();
    bool detectSignal(uint32_t& mode, uint32_t& linkType);
    bool signalMatchesSettings();
    void startFifo();
    void stopFifo();
    void primeFrameStores();
    bool waitForNextFrame();
    bool waitForSync();
    bool fetchAllFrameInfo();
    bool resyncChannels();
    uint32_t bufferIdForReads(const BluefishCardChannel& channel) const;
    void issueFrameStoreCapture();
    void rotateCaptureBuffers();
    uint32_t checkDrops();
    // Good and bad frame steps; false when the iteration ends at once (no video buffer).
    bool goodFrame(QueuedFrame& taken, bool& tookPair, const IterationTimecodes& timecodes);
    void badFrame(QueuedFrame& taken, bool& tookPair, bool signalValid);
    void sendFillerFrames(uint64_t firstId, const IterationTimecodes& timecodes, const TessarayTimecode& lastExternal);
    std::shared_ptr<TessarayVideoFrameBuffer> blackBuffer();
    std::shared_ptr<TessarayVideoFrameBuffer> heldOrBlack();
    std::shared_ptr<TessarayAudioFrameBuffer> silence(uint64_t frameNumber);

    // Frame content.
    IterationTimecodes readIterationTimecodes();
    std::shared_ptr<TessarayAudioFrameBuffer> decodeHancAudio(CardTimecodes& cardTimecodes);
    std::shared_ptr<TessarayAudioFrameBuffer> assembleAudio(const uint8_t* decoded, uint32_t totalSamples);
    void attachVbiDump(TessarayVideoFrameBuffer& buffer);
    void processVanc(TessarayVideoFrameBuffer& buffer, const IterationTimecodes& timecodes, CardTimecodes& card);
    void fillFrame(TessarayFrame& frame, const IterationTimecodes& timecodes, const CardTimecodes& card);
    void recreateDelayLine();

    BluefishBaseInputSrc& m_owner;

    // Flags.
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_streaming{false};
    std::atomic<bool> m_signalValid{false};
    std::atomic<bool> m_hadSignal{false};
    const bool m_fifoCapture;
    bool m_fifoRunning = false;
    bool m_fifoResyncPending = false;
    uint32_t m_fifoDropBaseline = 0;

    TessarayInputSink* m_sink = nullptr;

    DetectedFormat m_detected;
    mutable TessarayCritSec m_detectedLock;

    std::vector<BluefishChannelConfig> m_configs;
    std::vector<std::unique_ptr<BluefishCardChannel>> m_channels;

    AudioBufferChain m_analogChain;
    std::shared_ptr<AnalogAudioEngine> m_analogEngine; // while registered with it
    int32_t m_analogDevice = 0;

    TessarayInputSrcSettings m_settings;
    int32_t m_cardType = 0;

    // The capture thread.
    std::string m_threadName;
    TessarayThreadHandle m_thread;
    TessarayEvent m_started;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};

    std::shared_ptr<TessarayAllocator> m_videoAllocator;
    std::shared_ptr<TessarayAllocator> m_audioAllocator;

    // Card configuration.
    uint32_t m_expectedLinkType = 1;
    uint32_t m_videoMode = 44;
    uint32_t m_updateFormat = 1;
    uint32_t m_memoryFormat = 16;
    uint32_t m_videoEngine = 0;
    uint32_t m_videoModeBound = 0;
    std::atomic<bool> m_genlocked{false};

    // Geometry.
    uint32_t m_frameBytes = 0;
    uint32_t m_linePixels = 0;
    uint32_t m_frameLines = 0;
    uint32_t m_lineBytes = 0;

    // Audio configuration.
    uint32_t m_audioChannels = 0;
    uint32_t m_bytesPerSample = 3;
    uint32_t m_aesFlag = 0;
    uint32_t m_audioInputPort = 10;
    uint32_t m_channelMask = 0;

    // Card transfer targets, made once.
    std::vector<uint8_t> m_vancBuffer;
    std::vector<uint32_t> m_hancBuffer; // the decoder reads 32-bit words
    std::vector<uint8_t> m_decodedAudio;
    std::vector<uint8_t> m_audioScratch;

    std::unique_ptr<AudioDelayLine> m_delayLine;
    uint32_t m_vancReadResult = 0;
    HancDecodeRecord m_hancRecord;
    std::atomic<bool> m_sdiDropFrame{false};
    CaptionDecoder m_captions;

    // Frame-store counters.
    uint32_t m_fieldCountNow = 0;
    uint32_t m_fieldCountPrevious = 0;
    uint32_t m_captureBuffer = 0;
    uint32_t m_previousBuffer = 0;
    uint32_t m_previousButOneBuffer = 0;

    uint32_t m_frameCounter = 0;
    uint32_t m_lastAudioWarning = ~0u;
    uint32_t m_frameMs = 0;

    // Captured pairs wait one iteration here: one is taken for each one queued.
    std::deque<QueuedFrame> m_captureQueue;
    // The capture thread's own, for its lifetime.
    std::shared_ptr<TessarayFrame> m_pending;
    std::shared_ptr<TessarayVideoFrameBuffer> m_hold;
    bool m_filler = false;
};
