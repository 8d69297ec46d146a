#pragma once
// The input a DeckLink device lists: it stands in front of the card's own input source. When
// the settings it is opened with ask for the test signal, it makes the frames itself on a
// delivery thread of its own (SignalGeneratorEngine), paced at the exact frame rate;
// otherwise every operation goes to the wrapped card source, which then delivers to the sink
// directly. The choice is made anew by every open.
//
// open, close, start and stop take no lock: callers do not call them concurrently. The
// delivery thread is the only user of the engine between start and stop; stop asks it to end
// and waits for it (a thread is never ended by force).

#include "utils/MediaCodes.h"
#include "videoio/TessarayInputSrc.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class SignalGeneratorEngine;

class TessaraySignalGeneratorSrc final : public TessarayInputSrc {
    Q_OBJECT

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
    void deliver(TessarayFramerate_t rate, bool interlaced);
    void joinThread();

    std::shared_ptr<TessarayInputSrc> m_wrapped;
    TessarayInputSrcSettings m_settings;
    TessarayInputSink* m_sink = nullptr;
    bool m_generating = false;
    std::unique_ptr<SignalGeneratorEngine> m_engine;
    bool m_opened = false;
    bool m_threadMade = false; // from start until close
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_streaming{true};
    std::thread m_thread;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};
