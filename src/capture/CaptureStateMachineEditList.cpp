// Recording an edit list: each segment starts at the frame whose match timecode equals its in
// point and ends at the one that equals its out point; an insert's segment ends too once it has
// written as many frames as it is long.

#include "capture/CaptureMgrImpl.h"

#include "base/TessarayDbg.h"

namespace Capture {

TessarayTimecode MgrImpl::segmentTimecode(const TessarayTimecodeValue& value) const
{
    TessarayTimecode timecode = matchTimecode();
    const bool dropFrame = timecode.dropFrame;
    timecode.value() = value;
    timecode.dropFrame = dropFrame;
    return timecode;
}

bool MgrImpl::prepareSegment()
{
    if (!m_editList || m_editSegmentIndex >= m_editList->size()) {
        m_recordStartTimecode.value() = TessarayTimecode().value();
        m_recordStopTimecode.value() = TessarayTimecode(23, 59, 59, 59, false, 60).value();
        return false;
    }
    const TessarayEDLSegment& segment = (*m_editList)[m_editSegmentIndex];
    m_editListActive = true;
    m_segmentStarted = false;
    m_segmentEndFrame.reset();
    m_recordStartTimecode = segmentTimecode(segment.in);
    m_recordStopTimecode = segmentTimecode(segment.out);
    setState(m_editSegmentIndex > 0 || m_prerollFrames == 0 ? CaptureState::REC_WAIT_EDL_FRAME
                                                              : CaptureState::PREROLL);
    raise(&TessarayCaptureMgr::isWaitingToRecordNextSegmentChanged);
    raise(&TessarayCaptureMgr::recordStartTimecodeChanged);
    raise(&TessarayCaptureMgr::recordStopTimecodeChanged);
    return true;
}

void MgrImpl::startSegment()
{
    TSY_LOG("%s EDITLIST - Received start TC [%s], starting new segment %d...", m_logPrefix.c_str(),
            m_recordStartTimecode.toString().c_str(), int(m_editSegmentIndex + 1));
    TSY_LOG("%s EDITLIST - Next stop TC = %s", m_logPrefix.c_str(),
            m_recordStopTimecode.toString({.halveFrames = true}).c_str());
    m_segmentStarted = true;
    RecFrame& frame = *m_currentFrame;
    frame.job = RecordThreadEvent::START_EDL_SEG;
    frame.editSegmentIndex = int(m_editSegmentIndex);
    frame.editSegmentCountPlusIndex = int(m_editList->size() + m_editSegmentIndex);
    if (m_insertParams.insertMode) {
        frame.seekTimecode = m_insertParams.videoIn;
        frame.seekValid = true;
    }
    auto overrides = std::make_shared<RecOverrides>();
    const TessarayEDLSegment& segment = (*m_editList)[m_editSegmentIndex];
    for (size_t i = 0; i < segment.columns.size(); ++i) {
        if (!segment.columns[i].empty())
            overrides->entries[int(i)] = segment.columns[i];
    }
    frame.overrides = std::move(overrides);
    if (m_segmentMode != 0)
        m_recordedFrames = 0;
    m_segmentEndFrame = insertSegmentEnd(segment);
    if (m_segmentMode != 0) {
        loadSegmentSettings();
        recordWithSegments();
    } else {
        postRecordFrame();
        setState(CaptureState::RECORDING);
    }
    raise(&TessarayCaptureMgr::recordStartTimecodeChanged);
    raise(&TessarayCaptureMgr::recordStopTimecodeChanged);
    raise(&TessarayCaptureMgr::isWaitingToRecordNextSegmentChanged);
}

// An insert writes its frames one after the other from its in point, so the segment's length
// bounds it: when the match timecode comes late, a frame may carry the out point's timecode
// again, and it must not be written after the out point's own frame.
std::optional<uint32_t> MgrImpl::insertSegmentEnd(const TessarayEDLSegment& segment) const
{
    const TessarayTimecode in = segmentTimecode(segment.in);
    if (!m_insertParams.insertMode || in.irig || in.timeMode)
        return std::nullopt;
    TessarayTimecode length = segmentTimecode(segment.out);
    length.subtractFrames(in.toFrames(in.tcBase), in.tcBase); // through midnight too
    const uint32_t frames = length.toFrames(in.tcBase);
    if (frames == 0)
        return std::nullopt;
    return m_recordedFrames + frames;
}

bool MgrImpl::segmentEndReached(const TessarayTimecode& t) const
{
    if (timecodesMatch(t, m_recordStopTimecode))
        return true;
    return m_editListActive && m_segmentStarted && m_segmentEndFrame && m_recordedFrames >= *m_segmentEndFrame;
}

void MgrImpl::endSegment()
{
    ++m_editSegmentIndex;
    if (m_editList && m_editSegmentIndex < m_editList->size()) {
        prepareSegment();
        TessarayTimecode t = matchTimecode();
        t.subtractFrames(m_timecodeOffset, t.tcBase);
        if (timecodesMatch(t, m_recordStartTimecode)) {
            startSegment();
        } else {
            m_currentFrame->job = RecordThreadEvent::STOP_EDL_SEG;
            postRecordFrame();
        }
        return;
    }
    TSY_LOG("%s EDITLIST - No more segments", m_logPrefix.c_str());
    if (m_pauseAtEndOfList)
        pauseRecording();
    else
        beginStop();
    clearEditList();
}

void MgrImpl::clearEditList()
{
    m_editListActive = false;
    m_segmentEndFrame.reset();
    if (m_editList)
        m_editList->clear();
    m_pauseAtEndOfList = false;
    m_editSegmentIndex = 0;
    m_prerollFrames = 0;
    m_timecodeOffset = 0;
    m_recordStartTimecode.value() = TessarayTimecode().value();
    m_recordStopTimecode.value() = TessarayTimecode(23, 59, 59, 59, false, 60).value();
}

} // namespace Capture
