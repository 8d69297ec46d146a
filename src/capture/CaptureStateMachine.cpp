// The per-frame job of a channel: at most one queued command is applied, or else the state's
// frame step runs; recorded frames go to the record thread, and every frame to the preview.

#include "capture/CaptureMgrImpl.h"

#include "capture/CaptureSystem.h"
#include "capture/QueuedCommandRules.h"

#include "base/TessarayDbg.h"
#include "capture/CaptureResults.h"

#include <mutex>

namespace Capture {

namespace {

int64_t millisecondsSince(std::chrono::steady_clock::time_point then)
{
    // A default time point means that no time was noted; it gives 0 instead of the clock's whole
    // running time.
    if (then == std::chrono::steady_clock::time_point{})
        return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - then).count();
}

bool isDiskEvent(AsyncEventType type)
{
    // A range test by number: the four disk events must stay next to each other, from 9 to 12.
    return type >= AsyncEventType::LOW_DISK_PRIMARY && type <= AsyncEventType::REMOVED_DISK_SECONDARY;
}

// The disk notice for the record thread; the four disk events come in the order of its codes.
DiskEvent diskEventOf(const MgrImpl::AsyncEvent& event)
{
    // LOW_DISK_PRIMARY, event 9, gives code 0, and REMOVED_DISK_PRIMARY, event 11, gives code 2.
    return {int64_t(event.value), DiskEventCode(int32_t(event.type) - int32_t(AsyncEventType::LOW_DISK_PRIMARY))};
}

// Reports of the engine's own threads, as opposed to commands of its user.
bool isEngineEvent(AsyncEventType type)
{
    return type == AsyncEventType::STOPPED || isDiskEvent(type);
}

// States a record is about to start or resume in: a STOP waits there until it can be applied.
bool isStartingState(CaptureState state)
{
    // REC_WAIT_EDL_FRAME is left out because dispatchAsyncEvent applies a STOP there at once.
    switch (state) {
    case CaptureState::PREROLL:
    case CaptureState::REC_CRASH:
    case CaptureState::REC_CRASH_WAIT:
    case CaptureState::RESUME_CRASH:
    case CaptureState::RESUME_CRASH_WAIT:
        return true;
    default:
        return false;
    }
}

} // namespace

// Engine reports go to a queue of their own, without a limit and under m_asyncLock alone, so the
// reporting thread does not wait for a frame in work. A user command takes m_stateLock and then
// m_asyncLock, the same order as processFrame; the reverse order could deadlock.
TessarayResult MgrImpl::queueAsyncEvent(std::shared_ptr<AsyncEvent> event)
{
    if (isEngineEvent(event->type)) {
        std::lock_guard<TessarayLock> hold(m_asyncLock);
        m_engineEvents.push_back(std::move(event));
        return TSY_OK;
    }
    // Judged between frames, on the state and the queue the next frame will find.
    std::lock_guard<TessarayLock> state(m_stateLock);
    std::lock_guard<TessarayLock> hold(m_asyncLock);
    const AsyncEventType type = event->type;
    // A moot command is answered with TSY_OK, so success does not prove that an event was queued.
    if (isMootCommand(type)) {
        TSY_LOG("%s %s not queued: it cannot change state %s behind %zu commands", m_logPrefix.c_str(),
                asyncEventName(type), captureStateName(m_state.load()), m_asyncEvents.size());
        return TSY_OK;
    }
    if (type == AsyncEventType::STOP) {
        // A stop is never refused: it takes the place of the commands it makes moot.
        size_t replaced = 0;
        // Takes commands off from the newest back and ends at the first that a stop does not make
        // moot. That one and those before it still apply, in order, ahead of the stop.
        for (; !m_asyncEvents.empty() && isMootBeforeStop(m_asyncEvents.back()->type); ++replaced)
            m_asyncEvents.pop_back();
        if (replaced != 0)
            TSY_LOG("%s STOP replaces %zu waiting commands", m_logPrefix.c_str(), replaced);
    } else if (m_asyncEvents.size() >= kMaxQueuedCommands) {
        // The limit counts user commands only. STOP does not come through this branch, so the
        // queue may hold one more than kMaxQueuedCommands.
        TSY_LOG("%s %s refused: %zu commands wait already", m_logPrefix.c_str(), asyncEventName(type),
                m_asyncEvents.size());
        return TSY_E_QUEUE_FULL;
    }
    if (type == AsyncEventType::RECORD)
        TSY_LOG("RECORD event - time since last frame received = %u ms", unsigned(millisecondsSince(m_lastFrameTime)));
    m_asyncEvents.push_back(std::move(event));
    return TSY_OK;
}

// Tells whether the command would change nothing. It reads both queues, so the caller must hold
// m_asyncLock, and m_stateLock to keep the state from moving meanwhile.
bool MgrImpl::isMootCommand(AsyncEventType type) const
{
    if (!m_asyncEvents.empty() && m_asyncEvents.back()->type == type && isMootAsRepeat(type))
        return true;
    // The engine's reports apply first and may move the state: nothing is judged behind them.
    QueuedPhase phase = m_engineEvents.empty() ? queuedPhaseOf(m_state.load()) : QueuedPhase::Unknown;
    // Plays the waiting commands through the phase in queue order: a PAUSE behind a waiting RECORD
    // is judged on the phase after that RECORD, not on the present state.
    for (const auto& waiting : m_asyncEvents)
        phase = queuedPhaseAfter(phase, waiting->type);
    return isMootIn(phase, type);
}

TessarayResult MgrImpl::queueEvent(AsyncEventType type, uint64_t value)
{
    auto event = std::make_shared<AsyncEvent>();
    event->type = type;
    event->value = value;
    return queueAsyncEvent(std::move(event));
}

size_t MgrImpl::queuedCommands()
{
    std::lock_guard<TessarayLock> hold(m_asyncLock);
    return m_asyncEvents.size();
}

size_t MgrImpl::queuedEngineEvents()
{
    std::lock_guard<TessarayLock> hold(m_asyncLock);
    return m_engineEvents.size();
}

// Takes one event at most, and null when both queues are empty. Engine reports go first, so a
// STOPPED is applied ahead of user commands that have waited longer.
std::shared_ptr<MgrImpl::AsyncEvent> MgrImpl::popAsyncEvent()
{
    std::lock_guard<TessarayLock> hold(m_asyncLock);
    auto& queue = m_engineEvents.empty() ? m_asyncEvents : m_engineEvents;
    if (queue.empty())
        return nullptr;
    auto event = std::move(queue.front());
    queue.pop_front();
    return event;
}

// The event goes to the front, so a kept STOP is the first of its queue again at the next frame
// and commands queued since stay behind it.
void MgrImpl::pushBackAsyncEvent(std::shared_ptr<AsyncEvent> event)
{
    std::lock_guard<TessarayLock> hold(m_asyncLock);
    (isEngineEvent(event->type) ? m_engineEvents : m_asyncEvents).push_front(std::move(event));
}

// Runs on the thread that delivers the input and only packs the frame into a job; the state is
// handled by processFrame on a pool thread. A null frame returns before the player is asked for
// its picture.
void MgrImpl::receive(std::shared_ptr<TessarayFrame> frame)
{
    if (!frame)
        return;
    auto playerFrame = m_eePlayer.syncAndTake();
    {
        std::lock_guard<TessarayLock> hold(m_asyncLock);
        m_lastFrameTime = std::chrono::steady_clock::now();
    }
    // The job owns both pictures, so the input frame stays paired with the player frame taken at
    // its arrival however long the job waits.
    auto job = [this, frame = std::move(frame), playerFrame = std::move(playerFrame)] {
        processFrame(frame, playerFrame);
    };
    if (m_frameJobs.push(std::move(job), captureSystem().threadPool()))
        return;
    // The frame path is behind the input: the frame is lost, and a recording hears of it.
    m_framesRefused.fetch_add(1);
    TSY_LOG("%s frame jobs behind the input, frame dropped", m_logPrefix.c_str());
    // The state is read without m_stateLock, so the input does not wait for the frame in work.
    // Outside RECORDING the lost frame is just counted and logged.
    if (m_state.load() == CaptureState::RECORDING)
        raise(&TessarayCaptureMgr::captureError, TsyCaptureError::DroppedFrames);
}

void MgrImpl::processFrame(const std::shared_ptr<TessarayFrame>& frame,
                           const std::shared_ptr<TessarayFrame>& playerFrame)
{
    // Both are filled under m_stateLock and used after it is released, for the push at the end.
    std::shared_ptr<TessarayFrame> preview;
    TessarayPlayerHandle player = 0;
    {
        std::lock_guard<TessarayLock> hold(m_stateLock);
        // Taken here rather than at receive: jobs run in arrival order, so commands still apply
        // one per frame and in order, and a frame refused by a full job queue takes none.
        auto event = popAsyncEvent();
        if (playerFrame && playerFrame->traceTiming())
            TSY_LOG("%s %s: player frame TC = %s, took %d ms, input TC = %s%s%s", m_logPrefix.c_str(),
                    "Capture::MgrImpl::receive", playerFrame->getTimecode().toString().c_str(),
                    int(playerFrame->elapsedMs()), frame->getTimecode().toString().c_str(), event ? " evt = " : "",
                    event ? asyncEventName(event->type) : "");
        m_playerFrame = playerFrame;
        // The channel works on its own RecFrame, which gets the timecodes, the job and the seek
        // point. It must exist before the event is dispatched, as a STOP or PAUSE posts it to the
        // record thread at once.
        m_currentFrame = std::make_shared<RecFrame>(*frame);
        m_currentFrame->setTimecode(TimecodeSourceRs422, m_rs422Timecode);
        m_currentFrame->setTimecodeKey(m_timecodeParams.recordSource);
        // Comes before dispatch and step, because the match with in and out points and the
        // recorded frame use the timecodes made here.
        updateFrameTimecodes();
        if (m_frameGrab.requested()) {
            const auto first = m_recordParams.find(0);
            const RecordParams params = first != m_recordParams.end() ? first->second : RecordParams();
            m_frameGrab.grabIfRequested(*m_currentFrame, params,
                                        m_timecodeParams.genSource == int32_t(GenTimecodeSource::local),
                                        m_takeNumber.load(),
                                        m_inputParams.resolution, m_inputParams.pixelFormat);
        }

        // Dropped is the start value, so a frame without an event takes the state's step. Only
        // Processed skips the step, as the command has then dealt with the frame.
        Dispatch dispatched = Dispatch::Dropped;
        if (event)
            dispatched = dispatchAsyncEvent(*event);
        if (dispatched != Dispatch::Processed)
            stepFrame();
        // Put back after the step, which may have moved the state on, so the next frame tries the
        // event in the new state.
        if (dispatched == Dispatch::Kept)
            pushBackAsyncEvent(std::move(event));

        // Made after dispatch and step, so the overlay shows the state this frame has just brought
        // about.
        preview = previewFrame();
        player = m_player;
        // The input's own timecode, also without a player or with the playback picture shown:
        // the timecode-break segments compare each frame with it.
        m_lastOutputTimecode = m_currentFrame->getTimecode();
        // Cleared between frames, so that a beginStop from onFramesDropped finds no frame and
        // makes its own instead of posting an old one again.
        m_currentFrame.reset();
        m_playerFrame.reset();
    }
    // The output's filters convert the picture for the card and the preview as they take it: the
    // channel's commands and the window's questions, which wait for the state, do not wait for that.
    if (preview)
        m_outputMgr->pushFrame(player, *preview);
}

// The context describes the state that the previous frame left, as no event of this frame has been
// applied yet: for the frame that starts a take, recording is still false.
void MgrImpl::updateFrameTimecodes()
{
    const CaptureState state = m_state.load();
    FrameTimecodeContext context;
    context.recording = state == CaptureState::RECORDING;
    context.prerollFramesLeft = state == CaptureState::PREROLL ? m_prerollFrames : 0;
    context.crashWait = state == CaptureState::REC_CRASH_WAIT;
    context.playerFrame = m_playerFrame.get();
    context.pausedInSeekMode = m_pausedInSeekMode;
    context.playbackPreview = m_previewMode == 1;
    m_timecodeGenerator.updateFrameTimecodes(*m_currentFrame, context);
    raise(&TessarayCaptureMgr::currentTimecodeChanged);
}

// previewFrame calls this under m_stateLock, so the texts are refreshed only while a player is
// set. A timecode source missing from this frame gives a default timecode, and a missing encoder 0
// leaves the names unset.
void MgrImpl::updateOverlayTexts()
{
    OverlayInputs inputs;
    inputs.channelLabel = m_channelLabel;
    inputs.recording = m_state.load() == CaptureState::RECORDING;
    const TimecodeMap& timecodes = m_timecodeGenerator.frameTimecodes();
    const auto shown = timecodes.find(m_overlayTimecodeSource.load());
    inputs.timecode = shown != timecodes.end() ? shown->second : TessarayTimecode();
    // The date goes before an IRIG timecode when the first encoder with a picture asks for it.
    for (const auto& [index, record] : m_recordParams) {
        if (record.encoderParams.resolution != -1) {
            inputs.irigDate = record.encoderParams.timecodeBurnIn.showIrigDateEnabled;
            break;
        }
    }
    inputs.gps = gpsPosition();
    if (Encoder* master = slot(0))
        inputs.primaryFileName = master->currentPrimaryFileName();
    if (const auto first = m_recordParams.find(0); first != m_recordParams.end())
        inputs.takeName = first->second.primaryTake.name;
    Capture::updateOverlayTexts(m_overlayTexts, inputs);
}

// Chooses by state first and then by event, and its answer tells processFrame what remains to be
// done. Processed: the frame is used up. ProcessedAndStep: the event is done, but the frame still
// takes its step. Kept: the event is tried again at the next frame. Dropped: the event does not
// fit the state and is lost, and the frame is stepped as usual.
MgrImpl::Dispatch MgrImpl::dispatchAsyncEvent(const AsyncEvent& event)
{
    const CaptureState state = m_state.load();
    TSY_LOG("%s ASYNC EVENT: [%s] <--- {%s}", m_logPrefix.c_str(), captureStateName(state), asyncEventName(event.type));
    if (event.type == AsyncEventType::STOP) {
        TSY_LOG("%s STOP applied %lld ms after its request", m_logPrefix.c_str(),
                static_cast<long long>(millisecondsSince(event.requestTime)));
        TSY_LOG("%s STOP tc = %s", m_logPrefix.c_str(), m_currentFrame->getTimecode().toString().c_str());
    }
    const AsyncEventType type = event.type;
    switch (state) {
    case CaptureState::LOADED:
    case CaptureState::REC_WAIT:
        switch (type) {
        case AsyncEventType::RECORD:
            beginRecord(event.overrides);
            return Dispatch::Processed;
        case AsyncEventType::RECORD_EDL:
            setTriggerTimerRunning(true);
            beginEdlRecord(event.editList, event.editListFlag, event.preroll);
            return Dispatch::Processed;
        case AsyncEventType::REC_WAIT:
            setState(CaptureState::REC_WAIT);
            return Dispatch::Processed;
        case AsyncEventType::STOPPED:
            setState(stateAfterTake());
            return Dispatch::Processed;
        default:
            break;
        }
        break;
    case CaptureState::REC_WAIT_EDL_FRAME:
        if (type == AsyncEventType::STOP) {
            // The edit list goes first, so that no further segment is waited for, whichever way
            // the take ends below.
            clearEditList();
            // Between segments the files of the take may still be open (paused in pause record
            // mode): the take ends through the record thread, which closes them.
            if (m_takeRecorded)
                beginStop();
            else
                setState(stateAfterTake());
            return Dispatch::Processed;
        }
        break;
    case CaptureState::RECORDING:
        switch (type) {
        case AsyncEventType::STOP:
            beginStop();
            return Dispatch::Processed;
        case AsyncEventType::SEGBREAK:
            if (!namesNextFiles(event.overrides.get())) {
                // The next files would take the names of those being written and end the take.
                TSY_LOG("%s segment break refused: the next files would have no names of their own, the take "
                        "goes on in its files",
                        m_logPrefix.c_str());
                return Dispatch::ProcessedAndStep;
            }
            // The request and the new names are in place before recordWithSegments runs, since it
            // handles this very frame.
            m_segmentBreakRequested = true;
            if (event.overrides && event.overrides->hasContent())
                m_pendingOverrides = event.overrides; // the new segment is named by them
            recordWithSegments();
            return Dispatch::Processed;
        case AsyncEventType::PAUSE:
            pauseRecording();
            return Dispatch::Processed;
        case AsyncEventType::STOPPED:
            // The encoders have closed already, so the state moves on directly, without a STOP_REC
            // job.
            setState(stateAfterTake());
            return Dispatch::Processed;
        default:
            if (isDiskEvent(type)) {
                // The frame is still recorded: a disk notice must not cost a frame of every file.
                m_recordThread.postDiskEvent(diskEventOf(event));
                return Dispatch::ProcessedAndStep;
            }
            break;
        }
        break;
    case CaptureState::PAUSED:
        switch (type) {
        case AsyncEventType::STOP:
            beginStop();
            return Dispatch::Processed;
        case AsyncEventType::RESUME:
            // The frame that carries the RESUME is not posted. Without a count-down, the next
            // frame finds RESUME_CRASH and is the first one recorded again.
            armCrashWait();
            // A seek point already set by seekToTimecode is kept; only without one is it derived
            // from the trigger timecode and the preset.
            if (m_insertParams.insertMode && !m_seekPending && isTelecineOrAvid()) {
                m_seekTimecode = m_timecodeGenerator.triggerTimecode() + m_timecodeParams.genPreset;
                m_seekPending = true;
            }
            setState(m_crashWaitFrames > 0 ? CaptureState::RESUME_CRASH_WAIT : CaptureState::RESUME_CRASH);
            return Dispatch::Processed;
        case AsyncEventType::RESUME_EDL:
            beginEdlRecord(event.editList, event.editListFlag, event.preroll);
            return Dispatch::Processed;
        case AsyncEventType::STOPPED:
            // The encoders closed on an error while paused: the take is over.
            setState(stateAfterTake());
            return Dispatch::Processed;
        default:
            if (isDiskEvent(type)) {
                // Handled now, so that a resume never writes to a full or missing disk.
                m_recordThread.postDiskEvent(diskEventOf(event));
                return Dispatch::Processed;
            }
            break;
        }
        break;
    case CaptureState::STOP_WAIT:
        // Among the events, STOPPED alone ends this wait. A user command taken from the queue here
        // is logged below and lost.
        if (type == AsyncEventType::STOPPED) {
            setState(stateAfterTake());
            return Dispatch::Processed;
        }
        break;
    default:
        if (type == AsyncEventType::STOP && isStartingState(state)) {
            // A stop while a record is about to start is kept until the record can take it.
            TSY_LOG("%s STOP kept until the record has started (state %s)", m_logPrefix.c_str(),
                    captureStateName(state));
            // For example, without segments, a STOP met in REC_CRASH is kept while the step starts
            // the take with this frame. The next frame applies it in RECORDING and is not counted,
            // so the take has one frame.
            return Dispatch::Kept;
        }
        break;
    }
    TSY_LOG("%s async event %s received in state %s, not processed", m_logPrefix.c_str(), asyncEventName(type),
            captureStateName(state));
    return Dispatch::Dropped;
}

// Sets the frames to count down before a record or resume. With both kinds set the telecine offset
// wins, and with neither the count is 0, which means no wait.
void MgrImpl::armCrashWait()
{
    m_crashWaitFrames = 0;
    if (m_telecineTimecode)
        m_crashWaitFrames = m_timecodeParams.telecineOffset;
    else if (m_avidTimecode)
        m_crashWaitFrames = m_timecodeParams.avidOffset;
}

// Does the state's own work for one frame, when no command has used it up. The caller holds
// m_stateLock and has set m_currentFrame.
void MgrImpl::stepFrame()
{
    switch (m_state.load()) {
    case CaptureState::REC_CRASH:
        if (m_segmentMode == 0)
            startRecordingAtFrame();
        else
            recordWithSegments();
        break;
    case CaptureState::REC_CRASH_WAIT:
    case CaptureState::RESUME_CRASH_WAIT:
        // With a count of 3, two frames leave 2 and 1, and the third reaches 0.
        if (m_crashWaitFrames > 0) {
            --m_crashWaitFrames;
            TSY_LOG("%s crash rec count = %d, file TC = %s", m_logPrefix.c_str(), m_crashWaitFrames,
                    m_timecodeGenerator.heldTimecode().toString().c_str());
        }
        // Tested again after the decrement, so the frame that brings the count to 0 is itself the
        // first one recorded.
        if (m_crashWaitFrames > 0)
            break;
        if (m_state.load() == CaptureState::RESUME_CRASH_WAIT)
            resumeRecording();
        else if (m_segmentMode == 0)
            startRecordingAtFrame();
        else
            recordWithSegments();
        break;
    case CaptureState::RESUME_CRASH:
        resumeRecording();
        break;
    case CaptureState::REC_WAIT_EDL_FRAME: {
        // A segment must start once only, while its in point can match several frames: an IRIG
        // match holds for a whole second.
        if (m_segmentStarted)
            break;
        TessarayTimecode t = matchTimecode();
        // The offset is taken off before the comparison: with an offset of 2, a frame at
        // 01:00:00:12 is compared as 01:00:00:10.
        t.subtractFrames(m_timecodeOffset, t.tcBase);
        if (timecodesMatch(t, m_recordStartTimecode))
            startSegment();
        break;
    }
    case CaptureState::RECORDING:
        stepRecording();
        break;
    case CaptureState::PREROLL:
        if (m_playerFrame)
            TSY_LOG("%s PREROLL - player tc = %s", m_logPrefix.c_str(),
                    m_playerFrame->getTimecode(TimecodeSourcePlayback).toString().c_str());
        else
            TSY_LOG("%s PREROLL - file tc = %s", m_logPrefix.c_str(),
                    m_timecodeGenerator.heldTimecode().toString().c_str());
        // With 2 preroll frames, the second one reaches 0 and changes the state. The in point is
        // first compared at the frame after it.
        --m_prerollFrames;
        if (m_prerollFrames <= 0)
            setState(CaptureState::REC_WAIT_EDL_FRAME);
        break;
    case CaptureState::LOADED:
        // The same object is asked in stepRecording for the end of the take; here only its
        // StartRecording answer counts.
        if (m_autoRecord &&
            m_autoRecord->update(m_currentFrame->getTimecode(), m_currentFrame->userBits()) ==
                AutorecAnswer::StartRecording) {
            // A take that ended in insert mode leaves the channel loaded with its count: a new
            // take counts from zero, as one started by a record command does.
            m_recordedFrames = 0;
            startRecordingAtFrame();
        }
        break;
    default: // IDLE, REC_WAIT, PAUSED, STOP_WAIT
        break;
    }
}

// Decides what becomes of one frame during a recording. The checks run from the reasons to end the
// take, through segment and pause points, down to the plain post; each that applies returns, so
// the frame is not posted a second time by a later one.
void MgrImpl::stepRecording()
{
    // A frame without a picture ends the take, whereas at the start of a take
    // startRecordingAtFrame just waits for the next one.
    if (!m_currentFrame->videoBuffer()) {
        TSY_LOG("%s null video frame received", m_logPrefix.c_str());
        beginStop();
        return;
    }
    if (m_autoRecord &&
        m_autoRecord->update(m_currentFrame->getTimecode(), m_currentFrame->userBits()) == AutorecAnswer::StopRecording) {
        beginStop();
        return;
    }
    if (m_insertParams.insertMode || (m_editListActive && m_segmentStarted)) {
        TessarayTimecode t = matchTimecode();
        t.subtractFrames(m_timecodeOffset, t.tcBase);
        if (segmentEndReached(t)) {
            TSY_LOG("%s EDITLIST - Received stop TC [%s], stopping segment %d...", m_logPrefix.c_str(),
                    m_recordStopTimecode.toString({.halveFrames = true}).c_str(), int(m_editSegmentIndex + 1));
            // The end point of an edit list closes one segment and may leave others to come; in an
            // insert without a list it ends the whole take.
            if (m_editListActive)
                endSegment();
            else
                beginStop();
            return;
        }
    }
    // In insert mode the segment mode is ignored, and the frame goes on to the checks below.
    if (!m_insertParams.insertMode && m_segmentMode != 0) {
        recordWithSegments();
        return;
    }
    // A default timecode means that no pause point is set. The point is cleared before the pause,
    // so the same one does not pause the recording again after a resume.
    if (m_seekModeRecording && m_timecodeGenerator.seekModeTimecode() == m_nextPauseTimecode &&
        m_nextPauseTimecode != TessarayTimecode()) {
        m_nextPauseTimecode.clear();
        pauseRecording();
        return;
    }
    postRecordFrame();
}

// Gives this frame's timecode from the source that in and out points are compared with. If the
// frame has none, the answer is zero at the channel's timebase, or at 30 while that is not set.
TessarayTimecode MgrImpl::matchTimecode() const
{
    const TimecodeMap& timecodes = m_timecodeGenerator.frameTimecodes();
    const auto found = timecodes.find(m_matchSource);
    if (found != timecodes.end())
        return found->second;
    return TessarayTimecode(0u, false, m_timecodeBase > 0 ? m_timecodeBase : 30);
}

// The precision depends on the kind of timecode t: IRIG is compared to the second with its frames
// ignored, time mode by timeSeconds, and the rest down to the frame. An IRIG 10:00:05 thus matches
// whatever its frame number is.
bool MgrImpl::timecodesMatch(const TessarayTimecode& t, const TessarayTimecode& target)
{
    if (t.irig)
        return t.hours == target.hours && t.minutes == target.minutes && t.seconds == target.seconds;
    if (t.timeMode)
        return t.timeSeconds == target.timeSeconds;
    return t.hours == target.hours && t.minutes == target.minutes && t.seconds == target.seconds &&
           t.frames == target.frames;
}

// The start timecode plus the elapsed one, which stands at zero for the first frame. A take
// started at 01:00:00:00 with three frames recorded has two elapsed, which gives 01:00:00:02, the
// place of its last frame.
TessarayTimecode MgrImpl::recordPosition() const
{
    TessarayTimecode position = m_startedTimecode;
    if (position.timeMode) {
        if (m_elapsedTimecode.timeMode)
            position.addSeconds(m_elapsedTimecode.timeSeconds);
    } else if (m_elapsedTimecode.hours > 0 || m_elapsedTimecode.minutes > 0 || m_elapsedTimecode.seconds > 0 ||
               m_elapsedTimecode.frames > 0) {
        position.addFrames(m_elapsedTimecode.toFrames(position.tcBase), position.tcBase);
    }
    return position;
}

// The one path for the changes of state in this code, with the work that belongs to entering or
// leaving a state. Moving to the present state does nothing, so no signal is raised twice. Callers
// hold m_stateLock.
void MgrImpl::setState(CaptureState next)
{
    const CaptureState previous = m_state.load();
    if (next == previous)
        return;
    TSY_LOG("%s  [%s] ---> [%s]", m_logPrefix.c_str(), captureStateName(previous), captureStateName(next));
    // Compares enum values, so the order of CaptureState matters: values 2 to 10 count as a record
    // to be finished.
    if (previous >= CaptureState::REC_WAIT && previous <= CaptureState::STOP_WAIT &&
        (next == CaptureState::IDLE || next == CaptureState::LOADED))
        raise(&TessarayCaptureMgr::recordFinished, QString::fromStdString(recordPosition().toString()));
    // From here on no files of a take are open, so a later STOP between edit-list segments does
    // not end an old take through the record thread.
    if (next == CaptureState::IDLE || next == CaptureState::LOADED)
        m_takeRecorded = false;
    switch (next) {
    case CaptureState::LOADED:
        raise(&TessarayCaptureMgr::loaded);
        break;
    case CaptureState::RECORDING:
        setTriggerTimerRunning(true);
        break;
    case CaptureState::PAUSED:
        setTriggerTimerRunning(false);
        break;
    // The counts are reset only on the way to IDLE. A channel that goes back to LOADED keeps them,
    // which is why the automatic record in stepFrame sets m_recordedFrames to 0 itself.
    case CaptureState::IDLE:
        m_timecodeGenerator.hold(false, m_timecodeGenerator.heldTimecode());
        m_seekPending = false;
        m_recordedFrames = 0;
        m_nextSegmentFrame = -1;
        m_editSegmentIndex = 0;
        m_segmentsStarted = 0;
        if (m_editListActive) {
            if (m_editList)
                m_editList->clear();
            m_editListActive = false;
            m_segmentStarted = false;
            raise(&TessarayCaptureMgr::isWaitingToRecordNextSegmentChanged);
        }
        resetEncoderSlots();
        break;
    default:
        break;
    }
    // Stored before the signal, so a listener that reads the state finds the new one; the work
    // above still ran with the old one in place.
    m_state = next;
    raise(&TessarayCaptureMgr::recordStateChanged);
}

// Gives the current frame its number, hands it to the record thread and keeps the take's count and
// timecodes. The job, seek point and overrides must be set on the frame before this call, as the
// record thread may take it at once.
void MgrImpl::postRecordFrame()
{
    if (!m_currentFrame) {
        TSY_LOG("%s No current frame!!!!", m_logPrefix.c_str());
        return;
    }
    RecFrame& frame = *m_currentFrame;
    // Numbers start at 0, the count of frames before this one. After 100 frames, numbered 0 to 99,
    // the frame that carries the stop gets 100 and the count stays at 100.
    frame.setFrameId(m_recordedFrames);
    if (m_avidTimecode && m_editListActive) {
        TessarayTimecode t = m_insertParams.insertMode ? m_timecodeGenerator.heldTimecode()
                                                       : frame.getTimecode(TimecodeSourceGen);
        // The offset that matchTimecode's callers take off for the comparison is taken off the
        // recorded timecode too, so both agree.
        t.subtractFrames(m_timecodeOffset, t.tcBase);
        frame.setTimecode(TimecodeSourceGen, t);
        frame.setTimecodeKey(TimecodeSourceGen);
    }
    if (m_insertParams.insertMode) {
        // A track that the insert does not touch is removed from the frame. The preview is made
        // from the same frame afterwards, so previewFrame fills the gap with the played track.
        if (!m_insertParams.audioActive)
            frame.setAudioBuffer(nullptr);
        if (!m_insertParams.videoActive)
            frame.setVideoBuffer(nullptr);
    }
    m_recordThread.postJob(m_currentFrame);
    m_takeRecorded = true;
    // The frame that carries the stop is not written: counted, it would make the take one
    // frame longer than its files.
    if (frame.job == RecordThreadEvent::STOP_REC)
        return;
    // The first frame sets the start and announces it; each later one adds one to the elapsed
    // timecode, which therefore stays one behind the number of frames.
    if (m_recordedFrames > 0) {
        ++m_elapsedTimecode;
    } else {
        m_startedTimecode = m_insertParams.insertMode ? m_timecodeGenerator.heldTimecode() : frame.getTimecode();
        TSY_LOG("%s Record start TC = %s, input frame TC = %s", m_logPrefix.c_str(),
                m_startedTimecode.toString().c_str(), frame.getTimecode(TimecodeSourceSdi).toString().c_str());
        m_elapsedTimecode = m_startedTimecode;
        m_elapsedTimecode.clear();
        raise(&TessarayCaptureMgr::recordStarted);
        raise(&TessarayCaptureMgr::startedTimecodeChanged);
    }
    raise(&TessarayCaptureMgr::elapsedTimecodeChanged);
    ++m_recordedFrames;
}

// Starts a take with the current frame as its first one. Called again for each frame while it
// returns early in REC_CRASH, since the state is left as it was.
void MgrImpl::startRecordingAtFrame()
{
    if (!m_currentFrame->videoBuffer())
        return; // the next frame tries again
    setState(CaptureState::RECORDING);
    m_currentFrame->job = RecordThreadEvent::START_REC;
    if (m_insertParams.insertMode) {
        TessarayTimecode seek = m_currentFrame->getTimecode(TimecodeSourceGen);
        if (isTelecineOrAvid())
            seek += 4u;
        m_currentFrame->seekTimecode = seek;
        m_currentFrame->seekValid = true;
    }
    // The overrides travel with the START_REC frame and are then let go, so they do not also name
    // the next take.
    if (m_pendingOverrides && m_pendingOverrides->hasContent()) {
        m_currentFrame->overrides = m_pendingOverrides;
        m_pendingOverrides.reset();
    }
    postRecordFrame();
}

// Asks the record thread to end the take, through a frame whose job is STOP_REC. The state then
// stays STOP_WAIT until the STOPPED event arrives.
void MgrImpl::beginStop()
{
    // Between frames, as when onFramesDropped calls, there is no current frame; an empty one
    // serves, since it only carries the job.
    if (!m_currentFrame)
        m_currentFrame = std::make_shared<RecFrame>();
    setState(CaptureState::STOP_WAIT);
    m_stopRequested = true;
    // Without this the watcher could start another take as soon as the channel is LOADED again.
    m_autoRecord.reset();
    m_currentFrame->job = RecordThreadEvent::STOP_REC;
    postRecordFrame();
    m_pendingOverrides.reset();
}

// The pausing frame is posted and counted before the position is read, so recordPaused reports a
// position that includes it.
void MgrImpl::pauseRecording()
{
    m_currentFrame->job = RecordThreadEvent::PAUSE_REC;
    postRecordFrame();
    setState(CaptureState::PAUSED);
    if (m_seekModeRecording)
        m_pausedInSeekMode = true;
    raise(&TessarayCaptureMgr::recordPaused, QString::fromStdString(recordPosition().toString()));
}

// Posts the current frame with no special job, as the files are still open from the pause.
void MgrImpl::resumeRecording()
{
    m_currentFrame->job = RecordThreadEvent::NONE;
    // A seek point is used for one resume and then cleared, so a later pause and resume goes on
    // where it left off.
    if (m_seekPending) {
        m_currentFrame->seekTimecode = m_seekTimecode;
        m_currentFrame->seekValid = true;
        m_seekPending = false;
        m_seekTimecode.clear();
    }
    postRecordFrame();
    setState(CaptureState::RECORDING);
}

// Stores the point for the next resume; nothing is moved now. It is taken only in PAUSED and at
// the channel's timebase, and a refusal is just logged, as the caller gets no answer.
void MgrImpl::seekToTimecode(const TessarayTimecode& t)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    if (m_state.load() != CaptureState::PAUSED) {
        TSY_LOG("%s Cannot seek to timecode while in state %s", m_logPrefix.c_str(), captureStateName(m_state.load()));
        return;
    }
    if (t.tcBase != m_timecodeBase) {
        TSY_LOG("%s Invalid timebase %d for seek to TC %s", m_logPrefix.c_str(), t.tcBase, t.toString().c_str());
        return;
    }
    m_seekTimecode = t;
    m_seekPending = true;
    if (m_seekModeRecording && m_pausedInSeekMode) {
        m_timecodeGenerator.setSeekModeTimecode(t);
        // In seek mode the elapsed time follows the new point: a take started at 01:00:00:00 and
        // moved to 01:00:10:00 shows 00:00:10:00. With a start of zero the point is already the
        // elapsed time, so nothing is taken off.
        m_elapsedTimecode = t;
        if (t.timeMode)
            m_elapsedTimecode.timeSeconds = t.timeSeconds - m_startedTimecode.timeSeconds;
        else if (m_startedTimecode != TessarayTimecode(0u, m_startedTimecode.dropFrame, m_startedTimecode.tcBase))
            m_elapsedTimecode.subtractFrames(m_startedTimecode.toFrames(t.tcBase), t.tcBase);
    }
}

// Comes from outside the frame job, so it takes m_stateLock itself. Outside RECORDING there is no
// take to end and the report is ignored.
void MgrImpl::onFramesDropped()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    if (m_state.load() != CaptureState::RECORDING)
        return;
    TSY_LOG("%s Frames dropped, stopping record...", m_logPrefix.c_str());
    beginStop();
}

// Builds the frame for the output, or null without a player, and processFrame then pushes nothing.
// It is a separate frame object, so the texts and routing set here do not reach the frame posted
// for recording.
std::shared_ptr<TessarayFrame> MgrImpl::previewFrame()
{
    if (m_player == 0)
        return nullptr;
    std::shared_ptr<TessarayFrame> played = m_playerFrame;
    if (m_insertParams.insertMode && m_recordOption) {
        // Delays the played picture by one frame: the first call has nothing to show, the second
        // gets the picture of the first. Null frames are queued as well, so the delay stays the
        // same when the player skips one.
        m_playerFrameDelay.push_back(m_playerFrame);
        played.reset();
        if (m_playerFrameDelay.size() >= 2) {
            played = m_playerFrameDelay.front();
            m_playerFrameDelay.pop_front();
        }
    }
    // Playback is shown only when there is a played picture; otherwise the input is, even in
    // playback mode.
    const bool playback = m_previewMode == 1 && played && played->videoBuffer();
    auto preview = std::make_shared<TessarayFrame>(playback ? *played : static_cast<const TessarayFrame&>(*m_currentFrame));
    // While an insert records with the input shown, tracks left out of the insert come from the
    // player, so the preview matches what the file will hold.
    if (m_insertParams.insertMode && m_previewMode == 0 && m_state.load() == CaptureState::RECORDING && played) {
        if (!m_insertParams.audioActive)
            preview->setAudioBuffer(played->audioBuffer());
        if (!m_insertParams.videoActive)
            preview->setVideoBuffer(played->videoBuffer());
        preview->setTimecode(12, played->getTimecode(TimecodeSourcePlayback));
        preview->setTimecodeKey(12);
    }
    updateOverlayTexts();
    preview->textLines() = m_overlayTexts;
    preview->audioRouting() = m_playthroughRouting;
    return preview;
}

} // namespace Capture
