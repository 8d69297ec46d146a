// The record commands, which only queue an event for the next frame, the handlers of the
// RECORD and RECORD_EDL events, and the segment policy that decides which recorded frame
// starts new files.

#include "capture/CaptureMgrImpl.h"

#include "base/TessarayDbg.h"

#include <mutex>

namespace Capture {

// The overrides are copied into the event, so the caller may change its own afterwards. The result
// tells whether the command was queued, not whether a take began.
TessarayResult MgrImpl::recordWithOverrides(const RecOverrides& overrides)
{
    TSY_LOG("%s %s: Crash record with overrides", m_logPrefix.c_str(), "Capture::MgrImpl::record");
    auto event = std::make_shared<AsyncEvent>();
    event->type = AsyncEventType::RECORD;
    event->overrides = std::make_shared<RecOverrides>(overrides);
    return queueAsyncEvent(std::move(event));
}

// Shared by the record and resume forms of an edit list. An empty list is refused before an event
// is made, and the list is copied because the event is handled later.
TessarayResult MgrImpl::queueEditList(AsyncEventType type, const TessarayEditList& list, bool pauseAtEnd,
                                      const TessarayTimecodeValue& preroll)
{
    if (list.empty()) {
        TSY_LOG("%s Edit list is empty!!", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    auto event = std::make_shared<AsyncEvent>();
    event->type = type;
    event->editList = std::make_shared<TessarayEditList>(list);
    event->editListFlag = pauseAtEnd;
    event->preroll = preroll;
    return queueAsyncEvent(std::move(event));
}

// The unnamed integer is ignored, here and in resumeRecordEdl.
TessarayResult MgrImpl::recordEdl(const TessarayEditList& list, int, bool pauseAtEnd,
                                  const TessarayTimecodeValue& preroll)
{
    TSY_LOG("%s %s: Record with EDL", m_logPrefix.c_str(), "Capture::MgrImpl::record");
    return queueEditList(AsyncEventType::RECORD_EDL, list, pauseAtEnd, preroll);
}

TessarayResult MgrImpl::resumeRecordEdl(const TessarayEditList& list, int, bool pauseAtEnd,
                                        const TessarayTimecodeValue& preroll)
{
    return queueEditList(AsyncEventType::RESUME_EDL, list, pauseAtEnd, preroll);
}

TessarayResult MgrImpl::record()
{
    TSY_LOG("%s %s: Crash record", m_logPrefix.c_str(), "Capture::MgrImpl::record");
    return queueEvent(AsyncEventType::RECORD);
}

TessarayResult MgrImpl::waitForRecord()
{
    return queueEvent(AsyncEventType::REC_WAIT);
}

TessarayResult MgrImpl::segmentBreakWithOverrides(const RecOverrides& overrides)
{
    auto event = std::make_shared<AsyncEvent>();
    event->type = AsyncEventType::SEGBREAK;
    event->overrides = std::make_shared<RecOverrides>(overrides);
    return queueAsyncEvent(std::move(event));
}

TessarayResult MgrImpl::segmentBreak()
{
    return queueEvent(AsyncEventType::SEGBREAK);
}

TessarayResult MgrImpl::pauseRecord()
{
    return queueEvent(AsyncEventType::PAUSE);
}

TessarayResult MgrImpl::resumeRecord()
{
    return queueEvent(AsyncEventType::RESUME);
}

TessarayResult MgrImpl::stopRecord()
{
    TSY_LOG("%s STOP REC", m_logPrefix.c_str());
    auto event = std::make_shared<AsyncEvent>();
    event->type = AsyncEventType::STOP;
    // The steady clock is used so that a change of the system time cannot distort an interval
    // measured from the request.
    event->requestTime = std::chrono::steady_clock::now();
    return queueAsyncEvent(std::move(event));
}

void MgrImpl::lowDiskPrimary(size_t encoderIndex)
{
    queueEvent(AsyncEventType::LOW_DISK_PRIMARY, encoderIndex);
}

void MgrImpl::lowDiskSecondary(size_t encoderIndex)
{
    queueEvent(AsyncEventType::LOW_DISK_SECONDARY, encoderIndex);
}

void MgrImpl::removedDiskPrimary(size_t encoderIndex)
{
    queueEvent(AsyncEventType::REMOVED_DISK_PRIMARY, encoderIndex);
}

void MgrImpl::removedDiskSecondary(size_t encoderIndex)
{
    queueEvent(AsyncEventType::REMOVED_DISK_SECONDARY, encoderIndex);
}

// Accepts a start only from LOADED or REC_WAIT, and checks this before changing anything, so a
// refused command leaves the running take's counters and overrides alone.
TessarayResult MgrImpl::beginRecord(const std::shared_ptr<RecOverrides>& overrides)
{
    const CaptureState state = m_state.load();
    if (state != CaptureState::LOADED && state != CaptureState::REC_WAIT) {
        TSY_LOG("%s Cannot start a record in while in state %s", m_logPrefix.c_str(), captureStateName(state));
        return TSY_E_FAIL;
    }
    m_recordedFrames = 0;
    // A start without overrides leaves those already pending in place.
    if (overrides)
        m_pendingOverrides = overrides;
    // The wait is armed first because the choice of state below reads m_crashWaitFrames: zero goes
    // straight to REC_CRASH, anything else to REC_CRASH_WAIT.
    armCrashWait();
    setState(m_crashWaitFrames != 0 ? CaptureState::REC_CRASH_WAIT : CaptureState::REC_CRASH);
    return TSY_OK;
}

// Works in two ways. In seek mode only the first segment's in and out points are used, and
// recording resumes at once without the list being stored. Otherwise the list is kept, the
// counters restart and prepareSegment sets up the first segment.
void MgrImpl::beginEdlRecord(const std::shared_ptr<TessarayEditList>& list, bool pauseAtEnd,
                             const TessarayTimecodeValue& preroll)
{
    if (!list || list->empty())
        return;
    if (m_seekModeRecording) {
        const TessarayTimecode in = segmentTimecode(list->front().in);
        m_timecodeGenerator.setSeekModeTimecode(in);
        m_seekTimecode = in;
        m_seekPending = true;
        // Elapsed time is the in point less the take's starting timecode. At base 25, an in point
        // of 00:00:10:00 (250 frames) and a start of 00:00:04:00 (100 frames) leave 150 frames.
        m_elapsedTimecode = in;
        if (in.timeMode)
            m_elapsedTimecode.timeSeconds = in.timeSeconds - m_startedTimecode.timeSeconds;
        else
            m_elapsedTimecode.subtractFrames(m_startedTimecode.toFrames(in.tcBase), in.tcBase);
        m_nextPauseTimecode = segmentTimecode(list->front().out);
        resumeRecording();
        return;
    }
    m_editList = list;
    m_pauseAtEndOfList = pauseAtEnd;
    // Without a known timecode base the preroll is counted at 30, so two seconds become 60 frames.
    const int32_t base = m_timecodeBase > 0 ? m_timecodeBase : 30;
    m_prerollFrames = int(TessarayTimecode(preroll, base).toFrames(base));
    m_editSegmentIndex = 0;
    m_segmentsStarted = 0;
    m_recordedFrames = 0;
    if (m_avidTimecode)
        m_timecodeOffset = uint32_t(m_timecodeParams.avidOffset);
    // Comes last, after the list, the preroll and the segment index have been set for the new
    // take.
    prepareSegment();
}

// Takes the segment policy from the first enabled slot that has record parameters; later slots are
// not consulted. If there is none, the cleared values stand, and they are published all the same.
void MgrImpl::loadSegmentSettings()
{
    m_nextSegmentFrame = -1;
    m_segmentsStarted = 0;
    m_segmentMode = 0;
    m_segmentLength = 0;
    m_segmentLimit = 0;
    for (const auto& slot : encoderSlots()) {
        const auto params = m_recordParams.find(int(slot->index()));
        if (!slot->isEnabled() || params == m_recordParams.end())
            continue;
        const TessarayEncoderParams& encoder = params->second.encoderParams;
        m_segmentMode = encoder.segmentMode;
        if (m_segmentMode == 1) {
            m_segmentLength = encoder.segmentDuration;
            m_segmentLimit = encoder.segmentLimit;
            // Zero makes the take's first recorded frame a segment boundary; the other modes keep
            // -1, which means that no boundary is planned.
            m_nextSegmentFrame = 0;
        }
        break;
    }
    publishThreadSettings();
}

void MgrImpl::resetSegmentSettings()
{
    m_segmentMode = 0;
    m_segmentLength = 0;
    m_segmentLimit = -1;
    m_nextSegmentFrame = -1;
}

// Whether the current frame begins a segment; in increment mode a reached limit ends the take
// (and the frame begins nothing).
bool MgrImpl::startsSegment()
{
    // Both counters must be zero, so a take that has recorded frames or begun a segment does not
    // count as new.
    const bool firstOfTake = m_segmentsStarted == 0 && m_recordedFrames == 0;
    switch (m_segmentMode) {
    case 0:
    case 2:
        // Modes 0 and 2 begin a segment at the start of the take or on request. Modes 1 and 3 do
        // not look at the request.
        return firstOfTake || m_segmentBreakRequested;
    case 1:
        // The boundary is matched exactly against the count of recorded frames. With a length of
        // 100 it moves from 0 to 100 to 200.
        if (m_nextSegmentFrame < 0 || int64_t(m_recordedFrames) != m_nextSegmentFrame)
            return false;
        // A limit of 0 means no limit. With a limit of 3, the boundary met when three segments
        // have been started stops the take instead of beginning a fourth.
        if (m_segmentLimit != 0 && m_segmentsStarted >= m_segmentLimit) {
            m_nextSegmentFrame = -1;
            beginStop();
            return false;
        }
        // A length of zero or less advances by one frame, so the boundary still moves on.
        m_nextSegmentFrame += m_segmentLength > 0 ? m_segmentLength : 1;
        return true;
    case 3: {
        if (firstOfTake)
            return true;
        // Before a frame has been counted there is no earlier output timecode of this take to
        // compare with.
        if (m_recordedFrames == 0)
            return false;
        const TessarayTimecode now = m_currentFrame->getTimecode();
        TessarayTimecode next = m_lastOutputTimecode;
        ++next;
        // A repeated or directly following timecode continues the segment; any other begins a new
        // one. After 10:00:00:05, frames at :05 and :06 continue, while :04 or :08 starts a
        // segment.
        return !(now == m_lastOutputTimecode || now == next);
    }
    default:
        m_nextSegmentFrame = -1;
        return false;
    }
}

// Whether a segment break can open files of its own: a take without segment numbers needs a new
// name for every file, and one written into an existing file has no next file to open.
bool MgrImpl::namesNextFiles(const RecOverrides* overrides)
{
    if (m_segmentMode != 0)
        return true; // segment numbers tell the files apart
    if (m_insertParams.insertMode || m_seekModeRecording || !overrides)
        return false;
    // One enabled slot without a usable name is enough to refuse, since the break applies to all
    // the slots together.
    for (const auto& slot : encoderSlots()) {
        if (slot->isEnabled() && !overrides->namesFile(int(slot->index())))
            return false;
    }
    return true;
}

// Decides for the current frame whether it starts the take, breaks to a new segment or is simply
// recorded, and then updates the segment count and the state.
void MgrImpl::recordWithSegments()
{
    // A take without segment numbers counts no segment at its start: its recorded frames tell
    // that its files are open, so that a break there closes them instead of starting the take again.
    const bool takeOpen = m_segmentsStarted > 0 || m_recordedFrames > 0;
    if (!takeOpen && !m_currentFrame->videoBuffer())
        return; // a take starts at a frame with a picture: the next frame tries again
    const bool starts = startsSegment();
    // The state is read again because startsSegment may have called beginStop; going on would post
    // the frame and set the state back to RECORDING.
    if (m_state.load() == CaptureState::STOP_WAIT)
        return; // the segment limit ended the take at this frame
    if (starts) {
        // In mode 1 startsSegment has already advanced the boundary, and clearing it here would
        // prevent further segments.
        if (m_segmentMode != 1)
            m_nextSegmentFrame = -1;
        // The number is the count before the increment below, so numbering starts at zero.
        m_currentFrame->segmentNumber = m_segmentsStarted;
        m_currentFrame->maxSegments = m_segmentLimit;
        if (!takeOpen) {
            startRecordingAtFrame();
        } else {
            m_currentFrame->job = RecordThreadEvent::SEG_BREAK;
            // The frame gets its own copy of the overrides, and only when they hold something.
            if (m_pendingOverrides && m_pendingOverrides->hasContent())
                m_currentFrame->overrides = std::make_shared<RecOverrides>(*m_pendingOverrides);
            m_pendingOverrides.reset(); // those of a segment-break command name one segment
            postRecordFrame();
        }
        ++m_segmentsStarted;
        // The request is cleared only once a segment has begun, so it outlasts frames that return
        // early or begin nothing.
        m_segmentBreakRequested = false;
    } else {
        postRecordFrame();
    }
    // A frame that carries START_REC leaves the state as startRecordingAtFrame set it; other
    // frames bring the state to RECORDING if it is not there yet.
    if (m_state.load() != CaptureState::RECORDING && m_currentFrame->job != RecordThreadEvent::START_REC)
        setState(CaptureState::RECORDING);
}

} // namespace Capture
