#pragma once
// Stand-ins for the input-source tests: a sink that keeps what reaches it, a timecode device
// with a fixed value, and running the outside tools that make and check media.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include "buffers/TessarayFrame.h"
#include "input/SignalLossBehavior.h"
#include "videoio/TessarayInputSrc.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace inputtest {

// Keeps every frame and the thread it arrived on, and counts the stream events; any thread may
// call it.
class RecordingSink final : public TessarayInputSink {
public:
    struct Arrival {
        std::thread::id thread;
    };

    void receive(std::shared_ptr<TessarayFrame> frame) override
    {
        std::lock_guard lock(m_mutex);
        m_frames.push_back(std::move(frame));
        m_arrivals.push_back({std::this_thread::get_id()});
        m_changed.notify_all();
    }
    void streamStopped() override { count(m_stopped); }
    void framesDropped() override { count(m_dropped); }
    void streamLost() override { count(m_lost); }
    void audioFrameMissed() override { count(m_missed); }

    std::vector<std::shared_ptr<TessarayFrame>> frames()
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    std::vector<Arrival> arrivals()
    {
        std::lock_guard lock(m_mutex);
        return m_arrivals;
    }
    size_t frameCount()
    {
        std::lock_guard lock(m_mutex);
        return m_frames.size();
    }
    // Waits until at least `n` frames arrived; false when none came for the must-succeed limit.
    bool waitForFrames(size_t n)
    {
        std::unique_lock lock(m_mutex);
        return waitWhileProgressing(
                m_changed, lock, [&] { return m_frames.size() >= n; }, [&] { return m_frames.size(); });
    }
    int stopped() { return get(m_stopped); }
    int dropped() { return get(m_dropped); }
    int lost() { return get(m_lost); }
    int missed() { return get(m_missed); }

private:
    void count(int& counter)
    {
        std::lock_guard lock(m_mutex);
        ++counter;
    }
    int get(const int& counter)
    {
        std::lock_guard lock(m_mutex);
        return counter;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<TessarayFrame>> m_frames;
    std::vector<Arrival> m_arrivals;
    int m_stopped = 0, m_dropped = 0, m_lost = 0, m_missed = 0;
};

// signal_loss_behavior for one test, written to a prefs.ini of its own.
class LossBehavior {
public:
    explicit LossBehavior(int32_t behavior) : m_scope(m_folder.path()) { storeSignalLossBehavior(behavior); }
    ~LossBehavior() { storeSignalLossBehavior(2); }

private:
    TempFolder m_folder;
    WorkingFolderScope m_scope;
};

class FixedTimecodeDevice final : public TessarayTimecodeDevice {
public:
    explicit FixedTimecodeDevice(TessarayTimecodeValue value) : m_value(value) {}
    TessarayResult open(const TimecodeDeviceConfig&) override { return TSY_OK; }
    void close() override {}
    TessarayTimecodeValue read() override { return m_value; }

private:
    TessarayTimecodeValue m_value;
};

// Makes a picture file with ffmpeg from a lavfi source ("smptehdbars=size=1920x1080"), with
// the given output options ("-pix_fmt monob").
inline bool makePicture(const std::string& source, const std::string& path, const std::string& options = "")
{
    int status = -1;
    runTool("ffmpeg -v error -y -f lavfi -i '" + source + "' -frames:v 1 " + options + " '" + path + "' 2>&1", &status);
    return status == 0;
}

// The settings of a generator making the test signal.
inline TessarayInputSrcSettings generatorSettings(int32_t resolution, int32_t frameRate, int32_t pixelFormat,
                                                  int32_t audioInput, const InputSrcSubSettings& generator)
{
    return TessarayInputSrcSettings(resolution, frameRate, false, pixelFormat, 0, audioInput, 0x8001, 4, 0, generator,
                                    {}, 0, 0, 0, 21, false);
}

} // namespace inputtest
