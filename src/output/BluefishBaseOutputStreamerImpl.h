#pragma once
// The state and the work of a Bluefish444 card-output streamer: the card objects of its
// channels, their set-up at open, the output thread, the frame queue and the HANC data.

#include "output/BluefishOutputChannelInfo.h"

#include "buffers/TessarayFrame.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "sdk/bluefish/BlueHanc.h"
#include "sdk/bluefish/BlueTypes.h"
#include "videoio/BluefishCardProperty.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BluefishBaseOutputStreamer;
class TessarayAllocator;
class TessarayVideoFrameBuffer;
struct TessarayOutputStreamerSettings;

// A page-aligned block the card reads by DMA, freed with the owner.
struct BluefishDmaBlock {
    struct Free {
        void operator()(uint8_t* block) const;
    };
    explicit BluefishDmaBlock(size_t bytes);
    std::unique_ptr<uint8_t, Free> data;
    size_t size;
};

class BluefishBaseOutputStreamerImpl {
public:
    BluefishBaseOutputStreamerImpl(BluefishBaseOutputStreamer& owner, std::vector<BluefishOutputChannelInfo> channels,
                                   std::shared_ptr<TessarayAllocator> videoAllocator,
                                   std::shared_ptr<TessarayAllocator> audioAllocator);

    int32_t openCards(const TessarayOutputStreamerSettings& settings);
    int32_t close();
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame);
    void flush();
    int32_t run();
    void stop();
    bool isRunning() const { return m_running.load(); }
    TessarayVideoFrameBuffer* allocVideoFrame();
    void writeChannel(size_t channel, const uint8_t* memory, uint32_t bytes);
    void setPropertyOnEveryChannel(int32_t property, uint32_t value);
    int setCardProperty(size_t channel, int32_t property, uint32_t value);
    uint32_t queryCardProperty(size_t channel, int32_t property);
    int stopPlayback(size_t channel);
    // Channel `i` as an SDI output routed from its output memory; false (logged) on a refusal.
    bool configureRoutedChannel(size_t i);
    // Embedded audio on every channel but the first; false (logged) on a refusal.
    bool configureEmbeddedAudio();
    uint32_t videoMode() const { return m_videoMode; }
    uint32_t memoryFormat() const { return m_memoryFormat; }
    uint32_t updateFormat() const { return m_updateFormat; }
    uint32_t videoEngine() const { return m_videoEngine; }
    uint32_t embeddedAudioFlags() const { return m_embeddedAudioFlags; }

    std::string prefix() const;
    const std::vector<BluefishOutputChannelInfo>& channels() const { return m_channels; }

    uint32_t golden = 0;
    uint32_t linesPerFrame = 0;
    uint32_t bytesPerLine = 0;
    uint32_t bytesPerFrame = 0;
    std::shared_ptr<TessarayAllocator> videoAllocator;

private:
    static uint32_t threadEntry(void* self);
    void threadLoop();
    bool setupChannels(const TessarayOutputStreamerSettings& settings);
    bool setupAudio(const TessarayOutputStreamerSettings& settings);
    void closeChannels();
    void detachAll();
    void primeBuffers(const TessarayOutputStreamerSettings& settings);
    // Waits for the first card's output interrupt and reports interrupts no frame was served in.
    void waitForInterrupt();
    void serveFrame();
    void stageAudio(const TessarayFrame& frame, uint32_t& channels, uint32_t& samples);
    // Waits for the picture DMA of every channel and clears its completion.
    void waitForPictureDmas();
    // Logs a failed channel write with the SDK's result; false.
    bool setFailed(const char* what, uint32_t outputChannel, uint32_t value, int result) const;

    BluefishBaseOutputStreamer& m_owner;
    std::vector<BluefishOutputChannelInfo> m_channels;
    std::vector<BluefishSdk> m_cards;
    std::vector<std::unique_ptr<OVERLAPPED>> m_overlapped;
    uint32_t m_cardType = 0;
    uint32_t m_videoMode = 44;
    uint32_t m_updateFormat = 1;
    uint32_t m_memoryFormat = 16;
    uint32_t m_videoEngine = 0;
    HancStreamRecord m_hanc{};
    uint32_t m_sampleType = kHancSample24;
    uint32_t m_embeddedAudioFlags = 0;
    uint32_t m_audioChannels = 0;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_quit{false};
    std::string m_threadName;
    TessarayThreadHandle m_thread;
    TessarayEvent m_started;
    std::shared_ptr<TessarayAllocator> m_audioAllocator;
    uint32_t m_pixelsPerLine = 0;
    BluefishDmaBlock m_hancBuffer;
    BluefishDmaBlock m_audioStaging;
    uint32_t m_fieldCount = 0;
    uint32_t m_servedFieldCount = 0;
    uint32_t m_bufferIndex = 0;
    // What the last presented frame says of itself, until the interrupt that airs it.
    std::optional<TessarayFrame> m_presented;
    TessarayCritSec m_queueLock;
    std::deque<std::shared_ptr<TessarayFrame>> m_queue;
};

// The embedded-audio flags for `channels` audio channels: 0 without audio, else enable and
// group 1, plus a group for each further four channels (up to four groups).
uint32_t bluefishEmbeddedAudioFlags(int32_t channels);
