#pragma once
// A channel for the capture manager's tests: a capture manager on a null output, with its
// encoder slots recording uncompressed AVI into a temporary folder, fed frame by frame from the
// test-signal generator's engine (so every frame's job has run when feed returns).

#include "../input/InputTestSupport.h"
#include "../support/TempFolder.h"
#include "RecordTestSupport.h"

#include "capture/CaptureMgrImpl.h"
#include "input/SignalGeneratorEngine.h"
#include "output/NullOutputMgr.h"

#include <gtest/gtest.h>

#include <QObject>

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace capturetest {

// Tones 1 and 2 (200 and 400 Hz) on two channels.
inline InputSrcSubSettings barsAndTone(int32_t picture)
{
    static const int8_t kTones[2] = {1, 2};
    return InputSrcSubSettings(true, picture, nullptr, nullptr, true, kTones, nullptr, nullptr, false, 0, 0);
}

// An output for tests that look at what the channel plays into it: one player, always open, and
// settings calls that do nothing; what a played frame does is the test's own.
class PlayedFramesOutput : public TessarayOutputMgr {
public:
    TessarayResult open(const TessarayOutputStreamerSettings&, const TessarayOverlaySwitches&,
                        TessarayOutputStreamerCallback*, TessarayPlayerHandle& handle, bool) override
    {
        handle = 1;
        return TSY_OK;
    }
    void close(TessarayPlayerHandle, bool) override {}
    bool isOpen() const override { return true; }
    void setAudioMonitorEnabled(TessarayPlayerHandle, bool) override {}
    void setAudioMonitorPair(TessarayPlayerHandle, TessarayChannelPair) override {}
};

// Frames and signals of one channel. A FakeCaptureSystem must outlive it (one for every rig
// of a test).
class ChannelRig {
public:
    // Resolution, rate and pixel format of the input and of the recording.
    ChannelRig(TessarayResolution_t resolution = 1, TessarayFramerate_t rate = 2,
               TessarayPixelFormat_t pixelFormat = TsyPixelFormat::YUV8, int32_t picture = 0, uint64_t channel = 0)
        : m_input(inputtest::generatorSettings(resolution, rate, pixelFormat, 1, barsAndTone(picture)))
        , m_engine(m_input)
        , m_output(uint32_t(channel))
        , m_manager(createCaptureMgr(channel, &m_output))
        , m_impl(static_cast<Capture::MgrImpl*>(m_manager.get()))
    {
        m_manager->addEncoder(nullptr, "master");
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::recordStarted, [this] { ++m_started; });
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::recordFinished, [this](QString) { ++m_finished; });
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::captureError, [this](int code) { m_lastError = code; });
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::encoderError,
                         [this](int code, bool) { m_lastEncoderError = code; });
        QObject::connect(m_manager.get(), &TessarayCaptureMgr::rolledOverChanged, [this] { ++m_rolledOver; });
        QObject::connect(m_manager.get(), qOverload<int, bool, bool, QString>(&TessarayCaptureMgr::writerError),
                         [this](int code, bool, bool, QString file) {
                             std::lock_guard hold(m_fileLock);
                             m_lastWriterError = code;
                             m_lastWriterFile = file.toStdString();
                         });
    }

    // Load parameters recording encoder 0 to `name` in the rig's folder.
    CaptureLoadParams loadParams(const std::string& name = "take.avi")
    {
        CaptureLoadParams params;
        params.input = m_input;
        RecordParams record = aviRecord(m_input.resolution, m_input.frameRate, 2, m_folder / name);
        record.encoderParams.pixelFormat = m_input.pixelFormat;
        params.recordParams[0] = record;
        return params;
    }

    // As loadParams, with manual segments: each segment break starts a file "take_segNNNN.avi".
    CaptureLoadParams manualSegmentParams()
    {
        CaptureLoadParams params = loadParams();
        params.recordParams[0].encoderParams.segmentMode = 2;
        params.recordParams[0].primarySegmentSuffix = "_seg";
        return params;
    }

    TessarayCaptureMgr& manager() { return *m_manager; }
    Capture::MgrImpl& impl() { return *m_impl; }
    CaptureState state() { return m_impl->state(); }
    const TempFolder& folder() const { return m_folder; }
    NullOutputMgr& output() { return m_output; }

    // Delivers `count` frames, each with its job run before the next. Like a live input that
    // is not too fast for the recording, it waits while the encoders or the writers have a few
    // frames to do: a drive that falls behind fills the write queue, and the frames it has no
    // room for are dropped (and reported) as they would be from a live input.
    void feed(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            spinUntil([&] { return m_impl->pendingRecordJobs() + framesInEncodersAndWriters() <= 4; });
            m_manager->receive(m_engine.buildFrame(nullptr, nullptr));
            m_impl->waitForFrameJobs();
        }
    }
    // Delivers `count` frames, each with its job run before the next, without waiting for the
    // encoders: an input faster than the recording.
    void burst(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_manager->receive(m_engine.buildFrame(nullptr, nullptr));
            m_impl->waitForFrameJobs();
        }
    }
    // Delivers frames until the state is `wanted` (the record thread's reports come with frames).
    bool feedUntil(CaptureState wanted)
    {
        return spinUntil([&] {
            if (state() == wanted)
                return true;
            feed();
            return false;
        });
    }

    // The timecode (source 1) the next frame carries.
    TessarayTimecode nextTimecode() const { return m_engine.timecode(); }
    // Feeds frames until the take has ended and the channel is idle again.
    bool finishTake()
    {
        m_manager->stopRecord();
        return feedUntil(CaptureState::IDLE);
    }

    int started() const { return m_started.load(); }
    int finished() const { return m_finished.load(); }
    int lastError() const { return m_lastError.load(); }
    int lastEncoderError() const { return m_lastEncoderError.load(); }
    int rolledOver() const { return m_rolledOver.load(); }
    int lastWriterError() const { return m_lastWriterError.load(); }
    // The file the last writer error named.
    std::string lastWriterFile()
    {
        std::lock_guard hold(m_fileLock);
        return m_lastWriterFile;
    }

private:
    uint32_t framesInEncodersAndWriters()
    {
        return m_manager->getNumQueuedEnc(0) + m_manager->getNumQueuedEnc(1) + m_manager->getNumQueuedWrite(0) +
               m_manager->getNumQueuedWrite(1);
    }

    TempFolder m_folder;
    TessarayInputSrcSettings m_input;
    SignalGeneratorEngine m_engine;
    NullOutputMgr m_output;
    std::shared_ptr<TessarayCaptureMgr> m_manager;
    Capture::MgrImpl* m_impl;
    std::atomic<int> m_started{0};
    std::atomic<int> m_finished{0};
    std::atomic<int> m_lastError{0};
    std::atomic<int> m_lastEncoderError{0};
    std::atomic<int> m_rolledOver{0};
    std::atomic<int> m_lastWriterError{0};
    std::mutex m_fileLock;
    std::string m_lastWriterFile;
};

// The frames ffprobe counts in the file's video stream; -1 when it cannot read it.
inline int framesInFile(const std::string& path)
{
    int status = -1;
    const std::string count = runTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=nb_read_frames -of csv=p=0 " +
                                          shellQuote(path),
                                      &status);
    return status == 0 && !count.empty() ? std::atoi(count.c_str()) : -1;
}

} // namespace capturetest
