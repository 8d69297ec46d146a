#pragma once
// Which record commands a channel's queue takes. A frame applies one waiting command, before the
// state's frame step, so a command meets the state the command before it left; a command that
// state would drop (a record while recording, a pause while paused, a resume while recording)
// is moot and does not queue. Where the state a command meets is not known (behind an edit
// list, behind the engine's own reports, after a frame whose step may move the state, or on a
// channel that is not loaded) nothing is judged moot but a repeat of the last waiting command.

#include "capture/CaptureState.h"

namespace Capture {

// What the next command meets, in the terms of the commands it accepts.
enum class QueuedPhase {
    Unknown, // not judged
    Ready, // LOADED, REC_WAIT: a take may start
    Starting, // a take or a resume about to record, an edit list before its in point: only a stop applies
    Recording,
    Paused,
    Ending, // STOP_WAIT: the encoders close; then the channel is loaded or idle
};

// The phase the next command meets in `state` with no command waiting.
QueuedPhase queuedPhaseOf(CaptureState state);
// Whether a command of `type` that meets `phase` is dropped there.
bool isMootIn(QueuedPhase phase, AsyncEventType type);
// The phase the command after one of `type` meets, that one having met `phase`.
QueuedPhase queuedPhaseAfter(QueuedPhase phase, AsyncEventType type);
// Whether a command of `type` without a payload does nothing right after one of its own kind.
bool isMootAsRepeat(AsyncEventType type);
// Whether a stop queued behind a command of `type` makes it moot: it acts only within the take
// the stop ends (pause, resume, segment break), and the stop applies in its place.
bool isMootBeforeStop(AsyncEventType type);

} // namespace Capture
