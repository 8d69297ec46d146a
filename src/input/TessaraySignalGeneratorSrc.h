#pragma once
// The input a DeckLink device lists: it stands in front of the card's own input source. When
// the settings it is opened with ask for the test signal, it makes the frames itself on a
// delivery thread of its own (SignalGeneratorEngine), paced at the exact frame rate;
// otherwise every operation goes to the wrapped card source, which then delivers to the sink
// directly. The choice is made anew by every open.
//
// open, close, start and stop are serialised by the operation lock. The delivery thread is the
// only user of the engine between start and stop; stop asks it to end and waits for it (a
// thread is never ended by force, nor left to run on its own). The sink may stop and start the
// generator from inside its receive: those two calls then take no operation lock (another
// thread may hold it, waiting for the delivery thread to end) and do not wait for the thread
// they are on; a start before that thread has left its loop makes it deliver again, so there
// is never more than one. The timecode devices are read for every frame. Frames are paced by
// the steady clock unless another clock is set.

#include "input/GeneratorClock.h"
#include "utils/MediaCodes.h"
#include "videoio/TessarayInputSrc.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class SignalGeneratorEngine;

class TessaraySignalGeneratorSrc final : public TessarayInputSrc {
public:
    TessaraySignalGeneratorSrc(uint64_t deviceIndex, int32_t inputIndex);
    // Stops and closes itself (generating) or the wrapped source (passing through).
    ~TessaraySignalGeneratorSrc() override;

    // Only while not generating: the card source to pass through to; its streamingChanged and
    // genlockedChanged are passed on as the generator's own.
    void setInputSrc(std::shared_ptr<TessarayInputSrc> source);
    std::shared_ptr<TessarayInputSrc> inputSrc() const { return m_wrapped; }
    // The settings of the last open asked for the test signal.
    bool isGenerating() const { return m_generating; }
    // Only while not started: the clock that paces the frames.
    void setClock(std::shared_ptr<GeneratorClock> clock) { m_clock = std::move(clock); }

    int32_t open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink) override;
    int32_t close() override;
    int32_t start() override;
    int32_t stop() override;
    bool isStreaming() const override;
    bool isStarted() const override;
    bool isOpen() const override;
    bool hasAudio() const override;
    bool isGenlocked() const override;
    bool isDropFrame() const override;
    bool isStereo3D() const override;
    int64_t hardwareClock() const override;
    const TessarayInputSrcSettings* settings() const override;
    bool getDetectedFormat(DetectedFormat& format) const override;
    void setTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device) override;
    std::shared_ptr<TessarayTimecodeDevice> timecodeDevice() const override;
    void setChannelTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device) override;
    std::shared_ptr<TessarayTimecodeDevice> channelTimecodeDevice() const override;
    bool supportsSignalDetection() const override;
    void reservedHook() override;
    int32_t sourceCode() const override;
    void setRoutable(bool routable) override;

private:
    // The wrapped source when passing through; null while generating or without one.
    TessarayInputSrc* passThrough() const;
    bool onDeliveryThread() const;
    // stop's work; `fromSink`: on the delivery thread, which cannot wait for itself.
    int32_t stopDelivery(bool fromSink);
    // Asks the delivery thread to end and joins it, unless called on it; true when it was
    // asked to deliver.
    bool endThread();
    // The delivery thread: one run of frames per start, while asked to run.
    void deliver(TessarayFramerate_t rate, bool interlaced);
    void deliverRun(uint64_t run, TessarayFramerate_t rate, bool interlaced);

    std::mutex m_operationMutex; // open, close, start and stop
    std::shared_ptr<TessarayInputSrc> m_wrapped;
    TessarayInputSrcSettings m_settings;
    TessarayInputSink* m_sink = nullptr;
    std::atomic<bool> m_generating{false};
    std::unique_ptr<SignalGeneratorEngine> m_engine;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_started{false}; // from start until close
    std::atomic<bool> m_streaming{true};
    std::shared_ptr<GeneratorClock> m_clock = steadyGeneratorClock();
    std::thread m_thread;

    // The delivery state; the thread waits on m_wake.
    mutable std::mutex m_stateMutex;
    std::condition_variable m_wake;
    std::thread::id m_deliveryThread;
    bool m_running = false;      // asked to deliver
    uint64_t m_run = 0;          // counts the starts: each restarts the frame timing
    bool m_threadInLoop = false; // the thread has not left its loop yet
    bool m_waitedFor = false;    // an operation waits for the thread to end: no restart from the sink
};
