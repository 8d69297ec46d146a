#pragma once
// A channel recording the test signal: the generator's input source, driven by a manual clock,
// delivers one frame at a time to a capture manager on a null output, and each frame's job has
// run before the next frame comes.

#include "CaptureMgrTestRig.h"

#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace capturetest {

class GeneratorTake {
public:
    explicit GeneratorTake(const TessarayInputSrcSettings& input)
        : m_input(input)
        , m_manager(createCaptureMgr(0, &m_output))
        , m_impl(static_cast<Capture::MgrImpl&>(*m_manager))
    {
        m_manager->addEncoder(nullptr, "master");
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::captureError, [this](int code) {
            if (code == TsyCaptureError::DroppedFrames)
                ++m_dropReports;
        });
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::recordFinished, [this](QString position) {
            std::lock_guard hold(m_positionLock);
            m_finishedAt = position.toStdString();
            ++m_takesFinished;
        });
        m_source.setClock(m_clock);
    }
    ~GeneratorTake()
    {
        if (m_started) {
            m_source.stop();
            m_source.close();
        }
    }

    TessarayCaptureMgr& manager() { return *m_manager; }
    CaptureState state() { return m_impl.state(); }
    int dropReports() const { return m_dropReports.load(); }
    // The record position the last take finished at.
    std::string finishedAt()
    {
        std::lock_guard hold(m_positionLock);
        return m_finishedAt;
    }

    // Starts the generator on the loaded channel; true once its first frame has had its job.
    bool start()
    {
        m_started = m_source.open(m_input, m_manager.get()) == 0 && m_source.start() == 0;
        return m_started && spinUntil([&] { return m_output.framesDropped() == 1; });
    }
    // Lets the next frame come, once the encoder has caught up, and waits for its job.
    bool nextFrame()
    {
        if (!spinUntil([&] { return m_manager->getNumQueuedEnc(0) + m_manager->getNumQueuedWrite(0) <= 4; }))
            return false;
        m_clock->advance(frameStartOffset(m_input.frameRate, m_input.interlaced, m_delivered) - m_clock->now());
        ++m_delivered;
        return spinUntil([&] { return m_output.framesDropped() == m_delivered; });
    }
    // Records `frames` frames and stops; the timecode each recorded frame carried (source 1).
    std::vector<TessarayTimecode> record(int frames)
    {
        std::vector<TessarayTimecode> timecodes;
        ++m_takesRecorded;
        m_manager->record();
        if (!nextFrame()) // applies the command
            return timecodes;
        for (int i = 0; i < frames && nextFrame(); ++i) {
            TessarayTimecode timecode;
            m_manager->getCurrentTimecode(timecode);
            timecodes.push_back(timecode);
        }
        m_manager->stopRecord();
        return timecodes;
    }
    // Delivers frames until the channel has left its take and told where it finished; the
    // report comes once the state lock is free, so it can trail the state by a moment.
    bool finishTake()
    {
        return spinUntil([&] { return state() == CaptureState::IDLE || !nextFrame(); }) &&
               state() == CaptureState::IDLE && spinUntil([&] { return m_takesFinished == m_takesRecorded; });
    }

private:
    TessarayInputSrcSettings m_input;
    NullOutputMgr m_output{0};
    std::shared_ptr<TessarayCaptureMgr> m_manager;
    Capture::MgrImpl& m_impl;
    std::shared_ptr<ManualGeneratorClock> m_clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc m_source{0, 0};
    bool m_started = false;
    uint64_t m_delivered = 1; // frame 0 comes at once
    std::atomic<int> m_dropReports{0};
    std::mutex m_positionLock;
    std::string m_finishedAt;
    std::atomic<int> m_takesFinished{0};
    int m_takesRecorded = 0;
};

} // namespace capturetest
