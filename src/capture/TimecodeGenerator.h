#pragma once
// The timecode work a channel's capture manager does on every input frame before the frame is
// processed: it corrects each source's timecode for frame-pair counting at high rates and for
// the source's own delay, applies the operator's offsets, adds the channel's generated timecode
// (free run, record run, per take, time of day, or the trigger timer) and, in seek-in-file
// recording, the record position. It also keeps the held (file) timecode of insert recording.
//
// The capture manager holds one and calls it under its state lock, once per frame from the
// frame job and from its interface operations; the generator itself has no lock.

#include "base/TessarayResult.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TimecodeSource.h"
#include "capture/TriggerTimer.h"
#include "utils/MediaCodes.h"
#include "utils/SystemTime.h"
#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Capture {

enum class GenTimecodeType : int32_t { free_run = 1, rec_run = 2, per_take = 3, telecine = 4, avid = 5 };
enum class GenTimecodeSource : int32_t { local = 1, utc = 2, master_clock = 3, preset = 4 };

// What the generator reads of the channel's settings, copied at load.
struct TimecodeSettings {
    int32_t recordSource = TimecodeSourceSdi; // key of the seek-mode record timecode
    GenTimecodeType type = GenTimecodeType::free_run;
    GenTimecodeSource source = GenTimecodeSource::local;
    bool dropFrame = false;
    TessarayTimecodeValue preset{};
    int32_t sdiOffset = 0; // frames
    int32_t rs422Offset = 0; // frames
    int32_t extLtcOffset = 0; // frames
    int32_t masterLtcOffset = 0; // frames
    int32_t irigOffset = 0; // milliseconds
    // The input's rate; the channel's timecode base follows from it.
    TessarayFramerate_t rateCode = 2;
    bool interlaced = false;
    bool seekModeRecording = false;
};

// The channel's record state as it stands when a frame arrives.
struct FrameTimecodeContext {
    bool recording = false; // RECORDING: the record-run, per-take and held timecodes advance
    int32_t prerollFramesLeft = 0; // in PREROLL: the preroll frames still to run, taken off record run and per take
    bool crashWait = false; // REC_CRASH_WAIT: the held timecode does not follow the player
    const TessarayFrame* playerFrame = nullptr; // the playback side's frame for this input frame
    bool pausedInSeekMode = false; // the record position has left the input's timecode
    bool playbackPreview = false; // the preview shows the player, not the input
};

class TimecodeGenerator {
public:
    // Turns a frame's UTC capture time into local time; tests pass a fixed zone.
    using LocalTime = std::function<SystemTime(const SystemTime& utc)>;

    explicit TimecodeGenerator(std::string logPrefix, LocalTime toLocal = {});

    // At load: takes the settings, empties the previous frame's timecodes, restarts the per-take
    // counter and the trigger timer (stopped); free-run and record-run keep counting across loads
    // unless the base or drop flag changed. Ends any hold.
    void load(const TimecodeSettings& settings);
    const TimecodeSettings& settings() const { return m_settings; }
    int32_t timecodeBase() const { return m_base; }
    // Restarts the record-run and free-run counters and the trigger timer's position, rate and
    // direction (a running timer goes on running); the per-take counter stays.
    void reset();

    // Corrects and completes the frame's timecodes, remembers them and counts the frame.
    void updateFrameTimecodes(TessarayFrame& frame, const FrameTimecodeContext& context);

    // At 50, 59.94 and 60 frames per second progressive, a timecode at half the channel's base
    // (25 or 30) counts frame pairs: it moves to the channel's base, a new value with frames x 2,
    // a repeat of `previous` with frames x 2 + 1. A timecode at the channel's base counts every
    // frame itself; it, and any other rate or base, is returned as it is.
    static TessarayTimecode expandFramePair(const TessarayTimecode& timecode, const TessarayTimecode& previous,
                                            TessarayFramerate_t rateCode, bool interlaced);
    TessarayTimecode expandFramePair(const TessarayTimecode& timecode, const TessarayTimecode& previous) const;

    // The previous frame's timecodes by source, empty after load.
    const TimecodeMap& frameTimecodes() const { return m_frameTimecodes; }
    uint32_t framesSinceLoad() const { return m_framesSinceLoad; }

    // The held (file) timecode of insert recording: advances while recording, otherwise follows
    // the player frame; the generated timecode shows it while held.
    bool isHeld() const { return m_held; }
    const TessarayTimecode& heldTimecode() const { return m_heldTimecode; }
    void hold(bool held, const TessarayTimecode& position);
    // Holds from 00:00:00:00, keeping the held value's drop flag (insert mode, after load).
    void holdFromZero();

    // The record position in seek-in-file recording; a seek while paused moves it.
    const TessarayTimecode& seekModeTimecode() const { return m_seekModeTimecode; }
    void setSeekModeTimecode(const TessarayTimecode& timecode) { m_seekModeTimecode = timecode; }

    // Trigger-timer operations of the capture manager. The changing ones need the generated type
    // telecine or avid and `stateAllows` (the channel is LOADED or PAUSED); otherwise they log
    // why and return TSY_E_FAIL without change.
    TessarayResult startTriggerTimer(bool stateAllows);
    TessarayResult stopTriggerTimer(bool stateAllows);
    int32_t getTriggerTimerDirection() const { return m_trigger.direction(); }
    // The generated timecode shows `value` at once and the running timer goes on from it.
    TessarayResult setTriggerTimerTimecode(const TessarayTimecodeValue& value, bool stateAllows);
    TessarayResult setTriggerTimerRate(float rate, bool stateAllows);
    TessarayResult setTriggerTimerDirection(int32_t direction, bool stateAllows);
    bool hasTriggerTimer() const;
    bool isTriggerTimerStopped() const { return !m_trigger.isRunning(); }
    bool isTriggerTimerRunning() const { return m_trigger.isRunning(); }
    // The record machine runs the timer while recording and stops it while paused, without the
    // state condition of the operations above; for the telecine and avid types only, so that the
    // transport state deck control reads stays "stopped" for the other types.
    void setTriggerTimerRunning(bool running);
    // The trigger timer's position less the preset (the generated timecode adds the preset back).
    const TessarayTimecode& triggerTimecode() const { return m_triggerTimecode; }

private:
    void correctSourceTimecodes(TessarayFrame& frame);
    void advanceCounters(const TessarayFrame& frame, const FrameTimecodeContext& context);
    TessarayTimecode generatedTimecode(const FrameTimecodeContext& context) const;
    void updateSeekModeTimecode(TessarayFrame& frame, const FrameTimecodeContext& context);
    void updateTriggerTimecode();
    void restartTriggerTimer();
    bool triggerTimerAllowed(bool stateAllows, const char* operation) const;
    bool dropFrame() const;
    TessarayTimecode zeroAtBase() const;
    uint32_t framesPerDay() const;

    std::string m_logPrefix;
    LocalTime m_toLocal;
    TimecodeSettings m_settings;
    int32_t m_base = 30;

    TessarayTimecode m_freeRunTimecode;
    uint32_t m_freeRunFrames = 0;
    TessarayTimecode m_recRunTimecode;
    TessarayTimecode m_perTakeTimecode;
    TessarayTimecode m_timeOfDayTimecode;
    TessarayTimecode m_triggerTimecode;
    TriggerTimer m_trigger;

    bool m_held = false;
    TessarayTimecode m_heldTimecode;
    TessarayTimecode m_seekModeTimecode;

    TimecodeMap m_frameTimecodes;
    TimecodeMap m_previousSourceTimecodes; // as the sources gave them, for the frame-pair test
    uint32_t m_framesSinceLoad = 0;
};

} // namespace Capture
