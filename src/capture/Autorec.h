#pragma once
// Auto-record machines: a channel that starts and stops recording by itself, following the
// camera whose signal it records. One machine per channel sees every frame the channel
// processes while LOADED or RECORDING, with the frame's default timecode and its camera flag
// word (the 32-bit user bits the input source took from the camera's ancillary data), and
// answers whether to start, keep or stop recording.
//
// A machine runs only on the frame job of its channel, one frame at a time, so it has no lock.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Capture {

enum AutorecState : int32_t {
    AUTOREC_STATE_IDLE = 0,
    AUTOREC_STATE_STARTING = 1,
    AUTOREC_STATE_RUNNING = 2,
    AUTOREC_STATE_STOPPING = 3,
    // The channel stopped a take: the machine waits for the camera to stop before it arms again.
    AUTOREC_STATE_STOPPED = 4,
};

enum class AutorecAnswer : int32_t {
    Nothing = 0,
    StartRecording = 1, // acted on in LOADED
    CameraRecording = 2,
    StopRecording = 3, // acted on in RECORDING
};

// How the channel's device trigger reads the camera flag word.
enum class DeviceSource : int32_t { sony = 1, panasonic = 2, red = 3, arri = 4, canon = 5 };

// The channel's record triggers that build a machine (the others build none).
constexpr int32_t kRecordTriggerDevice = 1;
constexpr int32_t kRecordTriggerInputRecRun = 4;

class Autorec {
public:
    explicit Autorec(std::string name) : m_name(std::move(name)) {}
    virtual ~Autorec() = default;
    Autorec(const Autorec&) = delete;
    Autorec& operator=(const Autorec&) = delete;

    virtual AutorecAnswer update(const TessarayTimecode& timecode, uint32_t flags) = 0;
    void stop() { setState(AUTOREC_STATE_STOPPED); }

    AutorecState state() const { return m_state; }
    const std::string& name() const { return m_name; }

protected:
    // Logs the change ("<name> autorec state => OLD --> NEW") when the state differs.
    void setState(AutorecState state);
    AutorecAnswer invalidState() const;

private:
    std::string m_name;
    AutorecState m_state = AUTOREC_STATE_IDLE;
};

// Input record run: the camera's timecode runs only while it records. Starts after `startCount`
// consecutive one-frame advances, stops after `stopCount` + 1 consecutive frozen frames.
class AutorecGeneric : public Autorec {
public:
    AutorecGeneric(std::string name, uint32_t startCount, uint32_t stopCount);
    AutorecAnswer update(const TessarayTimecode& timecode, uint32_t flags) override;

private:
    bool advancedByOneFrame(const TessarayTimecode& timecode) const;

    uint32_t m_startCount;
    uint32_t m_stopCount;
    uint32_t m_counter = 0;
    TessarayTimecode m_previous;
    bool m_seenFirst = false;
};

// Reads a window of the last four low bytes of the flag word: 3, 3, 3, then 1 or 2 starts; the
// three newest all 0, all 1 or all 2 stop.
class AutorecPanasonic : public Autorec {
public:
    using Autorec::Autorec;
    AutorecAnswer update(const TessarayTimecode& timecode, uint32_t flags) override;

private:
    std::deque<uint8_t> m_window;
};

// Bit 3 (value 8) of the flag word is the camera's record state.
class AutorecRed : public Autorec {
public:
    using Autorec::Autorec;
    AutorecAnswer update(const TessarayTimecode& timecode, uint32_t flags) override;
};

// A flag word of 1 means the camera records; any other value means it does not.
class AutorecSonyArri : public Autorec {
public:
    using Autorec::Autorec;
    AutorecAnswer update(const TessarayTimecode& timecode, uint32_t flags) override;
};

// The machine a channel's trigger settings call for, named `name`; empty for triggers and
// device sources that use none (canon among them). The capture manager stores the result in
// place of any machine an earlier load built. `stopRequested`: the channel has stopped a take
// since it was created, so the machine starts in AUTOREC_STATE_STOPPED.
std::shared_ptr<Autorec> createAutorec(int32_t recordTrigger, int32_t deviceSource, uint32_t waitFrames,
                                       const std::string& name, bool stopRequested);

} // namespace Capture
