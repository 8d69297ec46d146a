#pragma once
// The thread that plays out one Bluefish444 card output channel. Each run configures the
// channel (video mode, memory format, links and connector, crosspoints, embedded audio), then,
// paced by the card's output interrupt, emits frameSync, takes the oldest frame of the frame
// queue and hands the card its picture (line-doubled for a single field, scaled from 4K or UHD
// to 1080p, converted from RGB to the card's line format when needed), its HANC (embedded
// audio and RP188 timecode) and VANC (ancillary packets) in the card buffer of the next slot,
// and presents it. No frame at an interrupt leaves the last one on the card; a frame without a
// picture shows black; more than 5 frames waiting after one is taken are dropped at once. When
// the loop ends the output is left black.

#include "output/BluefishBaseThread.h"

#include "buffers/TessarayFrame.h"

#include "videoio/TessarayOutputStreamer.h"
#include "videoio/TessarayRoutable.h"

#include <cstdint>
#include <memory>
#include <optional>

struct HancStreamRecord;
class TessarayCSC;
class TessarayFrameQueue;
class TessarayMediaAllocator;
class TessarayVideoFrameBuffer;

namespace bluefish444::threads {

struct OutputThreadExit;

// It carries the routing id and routable flag of the streamer that runs it.
class OutputThread final : public BaseBluefishThread, public TessarayRoutable {
    Q_OBJECT

public:
    // The queue is the streamer's and outlives the thread; the allocators are kept, not used.
    OutputThread(const TessarayOutputStreamerSettings& settings, TessarayFrameQueue* frameQueue,
                 std::shared_ptr<TessarayMediaAllocator> videoAllocator,
                 std::shared_ptr<TessarayMediaAllocator> audioAllocator, uint64_t deviceIndex, uint64_t channelIndex,
                 int32_t cardIndex);
    ~OutputThread() override;

    void startThread() override;
    // Returns once the loop has ended; the card's interrupts must go on until then.
    void stopThread() override;

signals:
    // Once per output interrupt, on this thread, before the frame of that interrupt is taken.
    void frameSync();
    // The frame presented at an earlier interrupt is on the card's output, told at the
    // interrupt that put it there, on this thread, before that interrupt's frameSync.
    void frameWritten(const TessarayFrame& frame);

protected:
    void run() override;

private:
    struct Block {
        void operator()(uint8_t* block) const;
    };
    using BlockPtr = std::unique_ptr<uint8_t, Block>;

    bool initialise();
    void configureLinks(uint32_t channel, bool highRate1080p);
    void configureEmbeddedAudio();
    void playFrame(TessarayFrame& frame, uint32_t slot);
    void transferPicture(const TessarayFrame& frame, const TessarayVideoFrameBuffer& video, uint32_t slot);
    const uint8_t* doubleField(const uint8_t* source, uint32_t& sourcePitch, const TessarayVideoFrameBuffer& video,
                               int32_t field);
    void transferHanc(const TessarayFrame& frame, uint32_t slot);
    void transferVanc(const TessarayVideoFrameBuffer& video, uint32_t slot);
    void dropBacklog();
    uint8_t* workingBlock(BlockPtr& block, size_t& held, size_t bytes);
    void awaitThreadExit();

    TessarayOutputStreamerSettings m_settings;
    TessarayFrameQueue* m_frameQueue;
    std::shared_ptr<TessarayMediaAllocator> m_videoAllocator;
    std::shared_ptr<TessarayMediaAllocator> m_audioAllocator;
    int32_t m_aspectMode = 0;
    int32_t m_targetResolution = -1;
    uint32_t m_frameBytes = 0;
    uint32_t m_cardBufferCount = 1;
    uint32_t m_updateType = 1;
    uint32_t m_videoMode = 44;
    uint32_t m_memoryFormat = 27;
    bool m_isSD = false;
    bool m_highRate1080p = false;
    bool m_convertSingleLinkRgb = false;
    std::unique_ptr<TessarayCSC> m_lineConverter;
    std::unique_ptr<HancStreamRecord> m_hancRecord;
    // What the last presented frame says of itself, until the interrupt that airs it.
    std::optional<TessarayFrame> m_presented;
    // Whether the thread of the latest start has begun its run and has exited, told from the
    // thread's own storage, which goes after Qt last touches this object.
    std::shared_ptr<OutputThreadExit> m_threadExit;
    BlockPtr m_pcmBuffer, m_hancBuffer, m_vancBuffer, m_fieldBuffer, m_scaleBuffer, m_convertBuffer;
    size_t m_vancHeld = 0, m_fieldHeld = 0, m_scaleHeld = 0, m_convertHeld = 0;
};

} // namespace bluefish444::threads
