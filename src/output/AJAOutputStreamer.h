#pragma once
// Plays frames out of one output channel of an AJA card through the card's AutoCirculate
// playout, or, on a card in 4K mode, out of the four channels from channel 0 or 4 that carry
// one 4K picture as four quadrant links. `open` programs the channel's video and frame-buffer
// formats, its audio system, the routes from its frame stores to the SDI (and, where the card
// has them, HDMI and analog) outputs and prepares AutoCirculate. `run` starts the playout
// thread, paced by the channel's output interrupt: at each one it calls the owner's
// `frameSync`, then hands queued frames to AutoCirculate, with their audio in the card's 32-bit
// layout and their timecode as RP188, for as long as the card's playout ring has room. With no
// frame queued the card repeats what it has.
//
// The owner's control thread opens, closes, runs and stops; its frame path sends, flushes and
// allocates frames; the frame queue's lock stands between that path and the playout thread.
// The flags are written by the control thread and read once per interrupt by the playout thread.

#include "output/AiredFrameLog.h"
#include "output/TessarayFrameQueue.h"
#include "videoio/TessarayOutputStreamer.h"

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AJACardOwner;
class CNTV2Card;
class TessarayAllocator;

class AJAOutputStreamer final : public TessarayOutputStreamer {
    Q_OBJECT

public:
    // The AJA device lends its card and its format tables; it outlives the streamer. Frames
    // take their memory from `videoAllocator`; the card's audio block comes from `audioAllocator`.
    AJAOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, AJACardOwner& device,
                      std::shared_ptr<TessarayAllocator> videoAllocator,
                      std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops a playout thread still running, then gives the audio block back.
    ~AJAOutputStreamer() override;

    // 0; -1 when the card cannot play the settings (logged; what was programmed stays).
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    bool isOpen() const override;
    std::string refusal(const TessarayOutputStreamerSettings& settings) const override;
    // Refuses further frames; the card keeps its programme and a running thread runs on. 0.
    int32_t close() override;
    // 0 queued; -3 running but not open; -8 no frame or no picture; -9 not running; -11 more than
    // a ring of frames waits already (the frame is dropped).
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    int32_t flush() override;
    int32_t run() override;
    int32_t stop() override;
    bool isRunning() override;
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override;
    bool is4K() const override { return m_fourKMode; }
    bool tellsAiredFrames() const override { return true; }

private:
    struct CardRecords;

    bool initVideo();
    void initAudio();
    bool initRouting();
    bool initRouting4K();
    void initAutoCirculate();
    bool startThread();
    static uint32_t threadEntry(void* self);
    void playout();
    bool waitForInterrupt();
    // The count of frames the playout ring has aired since it was set up.
    uint64_t ringAiredCount();
    // Whether the card's playout ring takes another frame.
    bool ringHasRoom();
    // Tells the owner of the frame the ring has put on air since the last interrupt, if any.
    void tellAired(TessarayOutputStreamerCallback& owner);
    // Hands one frame to the card with its audio and RP188 timecode.
    void transfer(const TessarayFrame& frame);
    // Fills the card's audio block from the frame (silence when it is muted or has none); the
    // bytes it holds.
    uint32_t fillAudio(const TessarayFrame& frame);

    AJACardOwner& m_device;
    std::shared_ptr<TessarayAllocator> m_videoAllocator;
    std::shared_ptr<TessarayAllocator> m_audioAllocator;
    CNTV2Card& m_card;
    const int32_t m_channel;
    uint32_t m_deviceId = 0;
    uint32_t m_audioSystem = 8;
    uint32_t m_embeddedTimecodeIndex = 19;
    uint32_t m_ltcTimecodeIndex = 19;
    uint32_t m_videoFormat = 0;
    uint32_t m_fourKFormat = 0;
    uint32_t m_frameBufferFormat = 1;
    bool m_vancEnabled = false;
    bool m_tallerVanc = false;
    bool m_audioEnabled = false;
    std::unique_ptr<CardRecords> m_records;
    const bool m_fourKMode;
    uint32_t m_crosspoint = 0;
    uint32_t m_videoWriteSize = 0;
    uint32_t m_audioBufferSize = 0x32400;
    uint32_t m_height = 0;
    uint32_t m_width = 0;
    uint32_t m_bytesPerPixel = 0;
    uint32_t m_rowBytes = 0;
    uint16_t m_cardAudioChannels = 0;
    const std::string m_name = "AJAOutput";
    std::string m_threadName;
    TessarayThreadHandle m_thread;
    TessarayEvent m_started;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_interlaced{false};
    TessarayFrameQueue m_queue;
    void* m_audioBuffer = nullptr;
    uint64_t m_framesRefused = 0;
    uint64_t m_framesTransferred = 0;
    // The frames in the ring, by their count among the frames the ring has taken since its start.
    AiredFrameLog m_inRing;
    uint64_t m_ringTicket = 0;
};
