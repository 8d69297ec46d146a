#pragma once
// The headphone monitor: it receives frames like any input sink, queues their audio and plays
// one chosen pair of channels on its own thread through an audio engine, while it is started
// and enabled. The channel pair holds in bits 0-15 the channel played left and in bits 16-31
// the channel played right; 0xFFFF (or a channel the audio lacks) is silence on that side.
// Samples are played by their upper 16 bits.
//
// The queue holds at most kMaxQueuedFrames frames of audio; a frame arriving when it is full is
// counted as dropped, never held.

#include "videoio/TessarayInputSrc.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class TessarayAudioEngine;
class TessarayAudioFrameBuffer;

class TessarayAudioInputMonitor : public TessarayInputSink {
public:
    static constexpr size_t kMaxQueuedFrames = 8;
    static constexpr uint16_t kSilentChannel = 0xFFFF;

    TessarayAudioInputMonitor(int32_t index, std::shared_ptr<TessarayAudioEngine> engine, uint32_t channelPair);
    ~TessarayAudioInputMonitor() override;

    // Queues the frame's audio for the monitor thread and wakes it.
    void receive(std::shared_ptr<TessarayFrame> frame) override;
    void streamStopped() override {}
    void framesDropped() override {}
    void streamLost() override {}
    void audioFrameMissed() override {}

    void start();
    // Ends the thread and empties the queue.
    void stop();
    void setMonitorPair(uint32_t channelPair);
    uint32_t monitorPair() const;
    int32_t index() const { return m_index; }
    uint64_t droppedFrames() const { return m_dropped.load(); }

    // The monitor plays only while this is set.
    std::atomic<bool> monitorEnabled{false};

private:
    void run();
    void play(const TessarayAudioFrameBuffer& audio, uint32_t channelPair);

    int32_t m_index;
    std::shared_ptr<TessarayAudioEngine> m_engine;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<TessarayAudioFrameBuffer>> m_queue;
    uint32_t m_channelPair;
    bool m_stopping = false;
    std::thread m_thread;
    std::atomic<uint64_t> m_dropped{0};
};
