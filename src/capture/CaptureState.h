#pragma once
// The record states of a channel and the commands that move it between them.

#include <cstdint>

enum class CaptureState : int32_t {
    IDLE = 0, // not loaded
    LOADED = 1,
    REC_WAIT = 2, // armed: behaves as LOADED for commands
    REC_CRASH = 3, // the recording starts at the next frame
    REC_CRASH_WAIT = 4, // as REC_CRASH after a count-down
    REC_WAIT_EDL_FRAME = 5, // waiting for the in point of an edit-list segment
    RECORDING = 6,
    PAUSED = 7, // files stay open
    RESUME_CRASH = 8,
    RESUME_CRASH_WAIT = 9,
    STOP_WAIT = 10, // waiting for every encoder to close
    PREROLL = 11, // counting the preroll frames of an edit list
};

// The name of the state in the log; "Unknown" for any other value.
const char* captureStateName(CaptureState state);

namespace Capture {

enum class AsyncEventType : int32_t {
    RECORD = 0,
    RECORD_EDL = 1,
    REC_WAIT = 2,
    STOP = 3,
    SEGBREAK = 4,
    PAUSE = 5,
    RESUME = 6,
    RESUME_EDL = 7,
    STOPPED = 8, // every encoder of the take has closed
    LOW_DISK_PRIMARY = 9,
    LOW_DISK_SECONDARY = 10,
    REMOVED_DISK_PRIMARY = 11,
    REMOVED_DISK_SECONDARY = 12,
};

// The name of the event in the log; "INVALID" for any other value.
const char* asyncEventName(AsyncEventType type);

} // namespace Capture

// The name of a record job in the record thread's log.
enum class RecordThreadEvent : int32_t;
const char* recordThreadEventName(RecordThreadEvent job);
