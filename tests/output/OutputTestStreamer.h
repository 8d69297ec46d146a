#pragma once
// A card output for the output tests: clocked by the simulated card's manual clock (each
// advance ticks the callback given to open on the test's thread), it keeps every frame sent to
// it and hands out device frames of its settings' size. A gate can hold the sender inside
// sendFrame, to hold up the thread that sends.

#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "sdk/vcard/ManualClock.h"
#include "utils/FrameGeometry.h"
#include "videoio/TessarayOutputStreamer.h"

#include "../support/Waiting.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class OutputTestStreamer final : public TessarayOutputStreamer {
public:
    explicit OutputTestStreamer(int32_t model = 0) : TessarayOutputStreamer(0, 0, 2, model) {}
    ~OutputTestStreamer() override { m_clock.stop(); }

    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override
    {
        std::unique_lock hold(m_lock);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_gateOpen; });
        m_frames.push_back(std::move(frame));
        m_changed.notify_all();
        return 0;
    }
    int32_t flush() override { return 0; }
    int32_t run() override
    {
        m_clock.start({25, 1}, [this](uint64_t) {
            if (TessarayOutputStreamerCallback* target = callback())
                target->frameSync();
        });
        return 0;
    }
    int32_t stop() override
    {
        m_clock.stop();
        return 0;
    }
    bool isRunning() override { return true; }
    TessarayVideoFrameBuffer* allocVideoFrame() override
    {
        const TessarayOutputStreamerSettings& settings = *getSettings();
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, settings.resolution);
        const int32_t pitch = getPitch(settings.pixelFormat, width);
        return new TessarayVideoFrameBuffer(new uint8_t[size_t(pitch) * height](), uint32_t(height), uint32_t(pitch),
                                            nullptr, false, nullptr);
    }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override
    {
        delete[] frame->data();
        delete frame;
    }

    // One tick of the card.
    void tick() { m_clock.advance(1); }
    // Waits until `count` frames were sent; false when they stopped coming.
    bool waitForFrames(size_t count)
    {
        std::unique_lock hold(m_lock);
        return waitWhileProgressing(
                m_changed, hold, [&] { return m_frames.size() >= count; }, [&] { return m_frames.size(); });
    }
    // Waits until a sender has come into sendFrame `count` times (also one held at the gate);
    // false when they stopped coming.
    bool waitForSenders(size_t count)
    {
        std::unique_lock hold(m_lock);
        return waitWhileProgressing(
                m_changed, hold, [&] { return m_entered >= count; }, [&] { return m_entered; });
    }
    std::vector<std::shared_ptr<TessarayFrame>> frames()
    {
        std::lock_guard hold(m_lock);
        return m_frames;
    }
    void setGateOpen(bool open)
    {
        std::lock_guard hold(m_lock);
        m_gateOpen = open;
        m_changed.notify_all();
    }

private:
    vcard::ManualClock m_clock;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_gateOpen = true;
    size_t m_entered = 0;
    std::vector<std::shared_ptr<TessarayFrame>> m_frames;
};
