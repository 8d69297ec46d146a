#include "capture/QueuedCommandRules.h"

namespace Capture {

namespace {

// Commands that begin a take or arm one.
bool startsTake(AsyncEventType type)
{
    return type == AsyncEventType::RECORD || type == AsyncEventType::RECORD_EDL || type == AsyncEventType::REC_WAIT;
}

bool resumes(AsyncEventType type)
{
    return type == AsyncEventType::RESUME || type == AsyncEventType::RESUME_EDL;
}

} // namespace

QueuedPhase queuedPhaseOf(CaptureState state)
{
    switch (state) {
    case CaptureState::LOADED:
    case CaptureState::REC_WAIT:
        return QueuedPhase::Ready;
    case CaptureState::REC_CRASH:
    case CaptureState::REC_CRASH_WAIT:
    case CaptureState::REC_WAIT_EDL_FRAME:
    case CaptureState::RESUME_CRASH:
    case CaptureState::RESUME_CRASH_WAIT:
    case CaptureState::PREROLL:
        return QueuedPhase::Starting;
    case CaptureState::RECORDING:
        return QueuedPhase::Recording;
    case CaptureState::PAUSED:
        return QueuedPhase::Paused;
    case CaptureState::STOP_WAIT:
        return QueuedPhase::Ending;
    default: // IDLE: a load, which does not go through the queue, may come before the next frame
        return QueuedPhase::Unknown;
    }
}

bool isMootIn(QueuedPhase phase, AsyncEventType type)
{
    switch (phase) {
    case QueuedPhase::Ready:
    case QueuedPhase::Ending: // then LOADED or IDLE: only what starts a take may apply
        return !startsTake(type);
    case QueuedPhase::Starting:
        return type != AsyncEventType::STOP;
    case QueuedPhase::Recording:
        return startsTake(type) || resumes(type);
    case QueuedPhase::Paused:
        return startsTake(type) || type == AsyncEventType::PAUSE || type == AsyncEventType::SEGBREAK;
    case QueuedPhase::Unknown:
        break;
    }
    return false;
}

QueuedPhase queuedPhaseAfter(QueuedPhase phase, AsyncEventType type)
{
    // A dropped command leaves its frame to the state's step, which may move the state.
    if (phase == QueuedPhase::Unknown || isMootIn(phase, type))
        return QueuedPhase::Unknown;
    switch (type) {
    case AsyncEventType::RECORD:
        return QueuedPhase::Starting;
    case AsyncEventType::REC_WAIT:
        return QueuedPhase::Ready;
    case AsyncEventType::STOP: // a stop while starting is kept until the take has started
        return QueuedPhase::Ending;
    case AsyncEventType::PAUSE:
        return QueuedPhase::Paused;
    case AsyncEventType::RESUME:
        return QueuedPhase::Starting;
    case AsyncEventType::SEGBREAK:
        return QueuedPhase::Recording;
    default: // an edit list: a preroll, an in point to wait for, or a seek
        return QueuedPhase::Unknown;
    }
}

bool isMootAsRepeat(AsyncEventType type)
{
    switch (type) {
    case AsyncEventType::RECORD:
    case AsyncEventType::REC_WAIT:
    case AsyncEventType::STOP:
    case AsyncEventType::PAUSE:
    case AsyncEventType::RESUME:
        return true;
    default: // a segment break makes a segment each time; edit lists carry their own points
        return false;
    }
}

bool isMootBeforeStop(AsyncEventType type)
{
    return type == AsyncEventType::PAUSE || type == AsyncEventType::RESUME || type == AsyncEventType::SEGBREAK;
}

} // namespace Capture
