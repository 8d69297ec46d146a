#pragma once
// The input source of one SDI input of an AJA card, or of one 4K/UHD picture carried on four
// quadrant links (channel index 0: links 1-4, channel index 4: links 5-8). open programmes the
// card channel (frame buffer and video format, reference, routing, audio system) and its
// AutoCirculate ring. start runs a capture thread that polls the input's video format, starts
// AutoCirculate while the configured format is present and stops it when the signal goes, and
// transfers each buffered frame (picture, audio, RP188 timecode) into host buffers that it hands
// to the sink.
//
// open, close, start and stop come from the owner's thread, one at a time; the flags are read
// from anywhere. After open the capture thread does all card work; the detected format is the
// only state other threads read, under m_lock. The sink's receive runs on the capture thread.

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "videoio/AJACardOwner.h"
#include "videoio/TessarayInputSrc.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct AUTOCIRCULATE_STATUS;
class TessarayAllocator;
class TessarayAudioFrameBuffer;
class TessarayTimecode;
class TessarayVideoFrameBuffer;

class AJABaseInputSrc final : public TessarayInputSrc {
    Q_OBJECT

public:
    // `device` outlives the source and its card is open.
    AJABaseInputSrc(uint64_t deviceIndex, int32_t channelIndex, AJACardOwner& device,
                    std::shared_ptr<TessarayAllocator> videoAllocator,
                    std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops a running capture thread; gives back the audio transfer block.
    ~AJABaseInputSrc() override;

    int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink) override;
    // Forgets the sink; the card stays configured.
    int32_t close() override;
    int32_t start() override;
    int32_t stop() override;
    bool isStreaming() const override { return m_streaming; }
    bool isStarted() const override { return m_running; }
    bool isOpen() const override { return m_open; }
    bool hasAudio() const override { return true; }
    bool isGenlocked() const override { return false; }
    bool isDropFrame() const override { return false; }
    bool isStereo3D() const override { return false; }
    int64_t hardwareClock() const override { return 0; }
    const TessarayInputSrcSettings* settings() const override { return &m_settings; }
    bool getDetectedFormat(DetectedFormat& format) const override;
    bool supportsSignalDetection() const override { return true; }
    void reservedHook() override {}
    int32_t sourceCode() const override { return 0; }

    bool is4KMode() const { return m_4KMode; }
    bool audioEnabled() const { return m_audioEnabled; }

private:
    struct Records; // the card's transfer and status records

    bool chooseFormats();
    // Enables a channel for capture; an SDI connector that can also transmit is set to receive.
    void prepareChannel(uint32_t channel, bool sdi);
    bool initVideo();
    bool initVideo4K();
    void initAudio();
    bool initRouting();
    void initAutoCirculate();
    void initAutoCirculate4K();

    static uint32_t captureEntry(void* self);
    uint32_t capture();
    void detectFormat(uint32_t inputFormat, bool frameBufferRead, uint32_t frameBufferFormat);
    void startAutoCirculate();
    void stopAutoCirculate();
    AUTOCIRCULATE_STATUS readStatus();
    bool framesWaiting();
    // false when no frame was transferred (no host buffer, or the card refused).
    bool transfer();
    std::shared_ptr<TessarayVideoFrameBuffer> takeVideoBuffer();
    std::shared_ptr<TessarayAudioFrameBuffer> convertAudio(uint32_t audioBytes);
    void deliver(const std::shared_ptr<TessarayVideoFrameBuffer>& video, uint32_t audioBytes,
                 const uint32_t rp188[3]);
    TessarayTimecode timecodeOf(const uint32_t rp188[3]) const;
    void log(const char* message) const;

    TessarayInputSrcSettings m_settings;
    std::shared_ptr<TessarayAllocator> m_videoAllocator;
    std::shared_ptr<TessarayAllocator> m_audioAllocator;
    uint8_t* m_audioBlock = nullptr; // the card writes each frame's audio here
    TessarayInputSink* m_sink = nullptr;
    std::mutex m_sinkLock; // m_sink, held while a frame is handed over
    AJACardOwner& m_device;
    CNTV2Card& m_card;
    uint32_t m_channel;
    uint32_t m_deviceId = 0;
    uint32_t m_inputSource = 0;
    uint32_t m_audioSystem = 0;
    uint32_t m_timecodeSource = 0;
    uint32_t m_videoFormat = 0;
    uint32_t m_videoFormat4K = 0;
    uint32_t m_frameBufferFormat = 1;
    std::unique_ptr<Records> m_records;
    bool m_vancFlags[2] = {false, false};
    bool m_4KMode = false;
    bool m_audioEnabled = false;
    uint32_t m_videoSize = 0xC28000;
    uint32_t m_audioSize = 0x3E900;
    uint32_t m_frameHeight = 0;
    uint32_t m_frameWidth = 0;
    int32_t m_bytesPerPixel = 0;
    int32_t m_pitch = 0;
    int32_t m_timecodeBase = 30;
    uint32_t m_audioChannels = 0;
    std::string m_name = "AJAInputSrc";
    std::string m_threadName;
    TessarayThreadHandle m_thread;
    TessarayEvent m_started;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_streaming{false};
    bool m_formatDetected = false;
    DetectedFormat m_detectedFormat;
    mutable TessarayCritSec m_lock; // m_formatDetected and m_detectedFormat
    uint32_t m_frameCounter = 0;
};
