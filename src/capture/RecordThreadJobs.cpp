// What the record thread does with each recorded frame and with the reports of the encode and
// write managers: it alone opens, pauses, seeks, breaks and closes the encoder slotList.

#include "capture/CaptureMgrImpl.h"

#include "capture/CaptureResults.h"
#include "capture/TakeNumber.h"

#include "base/TessarayDbg.h"
#include "utils/PathHelpers.h"

#include <strings.h>

#include <algorithm>
#include <mutex>

namespace Capture {

namespace {

std::string withoutTrailingSeparators(std::string path)
{
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

bool hasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':';
}

std::string extensionOf(const std::string& path)
{
    const size_t name = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (name == std::string::npos || dot > name) ? path.substr(dot) : "";
}

// The folder an override chooses, on the replaced path's drive when it names none, with the
// replaced path's extension.
std::string overriddenPath(const std::string& chosen, const std::string& replaced)
{
    std::string path = withoutTrailingSeparators(chosen);
    if (!hasDriveLetter(path) && hasDriveLetter(replaced) && !path.empty() && (path[0] == '\\' || path[0] == '/'))
        path = replaced.substr(0, 2) + path;
    return withoutTrailingSeparators(path + extensionOf(replaced));
}

// The path with its file name, up to the extension, replaced by `name`; a name that ends in
// the path's extension already does not get it twice.
std::string renamedPath(const std::string& path, std::string name)
{
    const size_t folderEnd = path.find_last_of("/\\");
    const std::string folder = folderEnd == std::string::npos ? std::string() : path.substr(0, folderEnd + 1);
    const std::string extension = extensionOf(path);
    if (!extension.empty() && name.size() > extension.size() &&
        strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0)
        name.resize(name.size() - extension.size());
    return folder + name + extension;
}

// The file name the overrides give encoder `index`'s files (blanks trimmed), or empty when
// they give none or one that could not stand as a name in the take's folder (logged: the
// template's name stays).
std::string fileNameFor(const RecOverrides& overrides, int64_t index, const std::string& logPrefix)
{
    const auto found = overrides.entries.find(int(index));
    if (found == overrides.entries.end())
        return {};
    std::string name = found->second;
    trimString(name);
    if (!name.empty() && !isUsableClipId(name)) {
        TSY_LOG("%s file name %s given for encoder %d refused: it is no plain name", logPrefix.c_str(), name.c_str(),
                int(index));
        return {};
    }
    return name;
}

void applyOverrides(RecordParams& params, const RecOverrides* overrides, int64_t index, const std::string& logPrefix)
{
    if (!overrides || !overrides->hasContent())
        return;
    if (const std::string* drive = overrides->driveFor(index)) {
        params.primaryPath = overriddenPath(*drive, params.primaryPath);
        if (params.writeMode != TsyWriteMode::Single)
            params.secondaryPath = overriddenPath(*drive, params.secondaryPath);
    }
    if (const std::string name = fileNameFor(*overrides, index, logPrefix); !name.empty()) {
        params.primaryPath = renamedPath(params.primaryPath, name);
        if (params.writeMode != TsyWriteMode::Single)
            params.secondaryPath = renamedPath(params.secondaryPath, name);
    }
    if (!overrides->tapeName.empty())
        params.encoderParams.tapeName = overrides->tapeName;
}

} // namespace

MgrImpl::ThreadSettings MgrImpl::threadSettings() const
{
    std::lock_guard hold(m_threadSettingsLock);
    return m_threadSettings;
}

void MgrImpl::publishThreadSettings()
{
    std::lock_guard hold(m_threadSettingsLock);
    // Names carry the time of the clock the generated timecode runs on.
    m_threadSettings.naming.localTime = m_timecodeParams.genSource == int32_t(GenTimecodeSource::local);
    m_threadSettings.naming.segmentMode = m_segmentMode;
    m_threadSettings.naming.pauseModeRecording = m_pauseModeRecording;
    m_threadSettings.recordParams = m_recordParams;
    m_threadSettings.fillDroppedFrames = m_fillDroppedFrames;
    m_threadSettings.frameRate = m_inputParams.frameRate;
    m_threadSettings.interlaced = m_inputParams.interlaced;
}

void MgrImpl::handleRecordJob(const std::shared_ptr<RecFrame>& frame)
{
    if (frame->job != RecordThreadEvent::NONE)
        TSY_LOG("%s Record thread received event {%s}", m_logPrefix.c_str(), recordThreadEventName(frame->job));
    if (m_takeFailed && (frame->job == RecordThreadEvent::SEG_BREAK || frame->job == RecordThreadEvent::START_EDL_SEG)) {
        // An error has ended the take: it opens no further files while its end comes.
        TSY_LOG("%s the take has failed, no new segment", m_logPrefix.c_str());
        return;
    }
    switch (frame->job) {
    case RecordThreadEvent::NONE:
        if (frame->seekValid)
            seekEncoders(frame->seekTimecode);
        queueFrameToEncoders(frame);
        break;
    case RecordThreadEvent::START_REC:
        restartDroppedFrameFill();
        if (!startEncoders(frame))
            m_recordThread.endTakeWhenClosed();
        break;
    case RecordThreadEvent::PAUSE_REC:
        pauseEncoders(frame);
        restartDroppedFrameFill(); // the frames after a pause are apart from it on purpose
        break;
    case RecordThreadEvent::STOP_REC:
        stopEncoders();
        m_recordThread.endTakeWhenClosed();
        break;
    case RecordThreadEvent::START_EDL_SEG:
        restartDroppedFrameFill(); // the input between two segments is not recorded on purpose
        m_edlSegmentClosed = false;
        if (threadSettings().naming.pauseModeRecording && frame->editSegmentIndex != 0) {
            queueFrameToEncoders(frame);
        } else if (m_edlSegmentOpen || !allEncodersClosed()) {
            // The encoders of the last segment may still be closing: an open would take them
            // for open and lose the segment, a break opens new files beside them.
            sendSegmentBreak(frame);
            m_edlSegmentOpen = true;
        } else if (!startEncoders(frame)) {
            m_recordThread.endTakeWhenClosed();
            break;
        } else {
            m_edlSegmentOpen = true;
        }
        raise(&TessarayCaptureMgr::isWaitingToRecordNextSegmentChanged);
        break;
    case RecordThreadEvent::STOP_EDL_SEG:
        if (threadSettings().naming.pauseModeRecording) {
            pauseEncoders(frame);
        } else {
            stopEncoders();
            m_edlSegmentClosed = true;
        }
        restartDroppedFrameFill();
        break;
    case RecordThreadEvent::SEG_BREAK:
        sendSegmentBreak(frame);
        break;
    }
}

void MgrImpl::restartDroppedFrameFill()
{
    const ThreadSettings settings = threadSettings();
    m_droppedFrameFill.restart(settings.fillDroppedFrames, settings.frameRate, settings.interlaced);
}

bool MgrImpl::startEncoders(const std::shared_ptr<RecFrame>& frame)
{
    TSY_LOG("%s  Starting encode mgrs....", m_logPrefix.c_str());
    const ThreadSettings settings = threadSettings();
    const auto slotList = encoderSlots();
    std::map<size_t, RecordParams> opening;
    for (size_t i = 0; i < slotList.size(); ++i) {
        const auto found = settings.recordParams.find(int(i));
        if (!slotList[i]->isEnabled() || found == settings.recordParams.end())
            continue;
        RecordParams params = found->second;
        if (params.encoderParams.quality == -1) {
            TSY_LOG("%s  encoder quality not selected, will not record channel", m_logPrefix.c_str());
            raise(&TessarayCaptureMgr::encoderError, TsyCaptureError::NoQualitySelected, i == 0);
            return false;
        }
        TessarayTimecode timecode = frame->getTimecode();
        params.encoderParams.dropFrame = timecode.isDropFrame();
        applyOverrides(params, frame->overrides.get(), int64_t(i), m_logPrefix);
        opening[i] = std::move(params);
    }
    std::vector<RecordParams> enabled;
    for (const auto& [index, params] : opening)
        enabled.push_back(params);
    if (!enabled.empty())
        m_takeNumber = findTakeNumber(enabled, *frame, settings.naming);
    frame->takeNumber = m_takeNumber.load();

    for (const auto& [index, params] : opening) {
        if (slotList[index]->open(params, *frame) < 0) {
            TSY_LOG("%s cannot open encode mgr %d, will close all", m_logPrefix.c_str(), int(index));
            stopEncoders();
            return false;
        }
        if (frame->seekValid) {
            TSY_LOG("%s Insert mode - seeking to %s", m_logPrefix.c_str(), frame->seekTimecode.toString().c_str());
            if (TessarayEncodeMgr* manager = slotList[index]->encodeMgr())
                manager->seek(frame->seekTimecode);
        }
    }
    if (opening.empty()) {
        TSY_LOG("%s No encoders enabled to open", m_logPrefix.c_str());
        return false;
    }
    queueFrameToEncoders(frame);
    return true;
}

void MgrImpl::pauseEncoders(const std::shared_ptr<RecFrame>& frame)
{
    TSY_LOG("%s Pausing encoders...", m_logPrefix.c_str());
    queueFrameToEncoders(frame);
    for (const auto& slot : encoderSlots()) {
        if (!slot->isEnabled())
            continue;
        if (TessarayEncodeMgr* manager = slot->encodeMgr(); manager && manager->isOpen())
            manager->pause();
    }
}

void MgrImpl::stopEncoders()
{
    for (const auto& slot : encoderSlots()) {
        if (!slot->isOpen())
            continue;
        TSY_LOG("%s  Stopping encode mgr %d....", m_logPrefix.c_str(), int(slot->index()));
        slot->close();
    }
    m_edlSegmentOpen = false;
    m_edlSegmentClosed = false;
}

void MgrImpl::queueFrameToEncoders(const std::shared_ptr<RecFrame>& frame)
{
    const auto slotList = encoderSlots();
    // A frame one encoder has no room for goes to none of them: every file of the take then
    // holds the same frames, and master and proxy begin and end on the same input frame. Only
    // this thread queues frames, so an encoder with room here still has room below.
    size_t room = TessarayEncodeMgr::kQueueLimit;
    for (const auto& slot : slotList) {
        if (!slot->isEnabled() || !slot->isOpen())
            continue;
        const size_t waiting = std::min(slot->framesWaitingToEncode(), TessarayEncodeMgr::kQueueLimit);
        room = std::min(room, TessarayEncodeMgr::kQueueLimit - waiting);
    }
    if (room == 0) {
        TSY_LOG("%s an encoder's queue is full, frame dropped for every encoder", m_logPrefix.c_str());
        raise(&TessarayCaptureMgr::captureError, TsyCaptureError::DroppedFrames);
        return;
    }
    // The input frames lost before this one (also those this thread had no room for) go in
    // first, as far as the encoders have room beside this frame.
    const uint32_t missing = m_droppedFrameFill.missingBefore(*frame);
    const auto filled = uint32_t(std::min<size_t>(missing, room - 1));
    for (uint32_t k = 1; k <= filled; ++k)
        queueToOpenEncoders(slotList, *m_droppedFrameFill.repeat(k));
    if (missing != 0)
        m_droppedFrameFill.report(missing, filled, *frame);
    queueToOpenEncoders(slotList, *frame);
    m_droppedFrameFill.recorded(frame);
}

void MgrImpl::queueToOpenEncoders(const std::vector<std::shared_ptr<Encoder>>& slotList, RecFrame& frame)
{
    for (const auto& slot : slotList) {
        if (!slot->isEnabled() || !slot->isOpen())
            continue;
        const TessarayResult queued = slot->queueFrame(frame);
        if (queued < 0) {
            TSY_LOG("%s Failed to queue encode request to encoder %d", m_logPrefix.c_str(), int(slot->index()));
            // A full queue has reported its drop; any other refusal loses the frame here.
            if (queued != TSY_E_QUEUE_FULL)
                raise(&TessarayCaptureMgr::captureError, TsyCaptureError::DroppedFrames);
            continue;
        }
        raise(&TessarayCaptureMgr::numQueuedEncChanged);
    }
}

void MgrImpl::seekEncoders(const TessarayTimecode& timecode)
{
    TSY_LOG("%s Seeking to TC %s", m_logPrefix.c_str(), timecode.toString().c_str());
    for (const auto& slot : encoderSlots()) {
        if (TessarayEncodeMgr* manager = slot->encodeMgr(); manager && manager->isOpen())
            manager->seek(timecode);
    }
}

void MgrImpl::sendSegmentBreak(const std::shared_ptr<RecFrame>& frame)
{
    TSY_LOG("%s Sending segment break at timecode %s to encoders", m_logPrefix.c_str(),
            frame->getTimecode().toString().c_str());
    frame->takeNumber = m_takeNumber.load();
    const ThreadSettings settings = threadSettings();
    for (const auto& slot : encoderSlots()) {
        if (!slot->isOpen())
            continue;
        const auto found = settings.recordParams.find(int(slot->index()));
        RecordParams params = found != settings.recordParams.end() ? found->second : slot->recordParams();
        applyOverrides(params, frame->overrides.get(), slot->index(), m_logPrefix);
        slot->segmentBreak(params, *frame);
    }
    queueFrameToEncoders(frame);
    raise(&TessarayCaptureMgr::sentSegmentBreak);
}

bool MgrImpl::allEncodersClosed()
{
    for (const auto& slot : encoderSlots()) {
        if (slot->isEnabled() && slot->isOpen())
            return false;
    }
    return true;
}

void MgrImpl::notifyRecordStopped()
{
    // The encoders of an ended edit-list segment closing are not the end of the take: a
    // STOPPED arriving once the next segment records would end it with its files open.
    if (m_edlSegmentClosed)
        return;
    m_takeFailed = false;
    restartDroppedFrameFill(); // lets go of the take's last picture: the input may close
    TSY_LOG("%s notify record stopped", m_logPrefix.c_str());
    queueEvent(AsyncEventType::STOPPED);
}

void MgrImpl::handleClosedEncoders(const std::vector<ClosedEncoder>& closed)
{
    for (const ClosedEncoder& record : closed) {
        TSY_LOG("%s encoder %d closed", m_logPrefix.c_str(), int(record.encoder));
        Encoder* closedSlot = slot(size_t(record.encoder));
        if (!closedSlot)
            continue;
        closedSlot->removeClosedEncodeMgr(record.manager);
        const Encoder::Counters counters = closedSlot->counters();
        if (counters.queuedWrites != 0 || counters.queuedEncodes != 0)
            TSY_LOG("%s encoder %d closed, queued write = %d, queued enc = %d", m_logPrefix.c_str(),
                    int(record.encoder), counters.queuedWrites, counters.queuedEncodes);
    }
}

void MgrImpl::handleRecErrors(const std::vector<RecError>& errors)
{
    bool stopTake = false;
    for (const RecError& error : errors) {
        const bool master = error.encoder == 0;
        const int encoder = int(error.encoder);
        const int frame = int(error.frame);
        switch (error.type) {
        case RecErrorType::Encode:
            TSY_LOG("%s [enc %d] encode FAILURE for frame %d", m_logPrefix.c_str(), encoder, frame);
            raise(&TessarayCaptureMgr::encoderError, TsyCaptureError::EncodeFailed, master);
            stopTake = true;
            break;
        case RecErrorType::WriteNotQueued:
            TSY_LOG("%s [enc %d] write FAILURE for frame %d", m_logPrefix.c_str(), encoder, frame);
            raise(&TessarayCaptureMgr::writerError, TsyCaptureError::WriteFailed, master, true, QString());
            stopTake = true;
            break;
        // The write manager has reported each failed file as a writer error that names it.
        case RecErrorType::Write:
            TSY_LOG("%s [enc %d] write FAILURE for frame %d", m_logPrefix.c_str(), encoder, frame);
            stopTake = true;
            break;
        case RecErrorType::PrimaryWrite:
            TSY_LOG("%s [enc %d] primary write FAILURE for frame %d", m_logPrefix.c_str(), encoder, frame);
            break;
        case RecErrorType::RedundantWrite:
            TSY_LOG("%s [enc %d] redundant write FAILURE for frame %d", m_logPrefix.c_str(), encoder, frame);
            break;
        case RecErrorType::OpenFailed:
            // The write manager has reported the file and the reason as a writer error.
            TSY_LOG("%s [enc %d] opening FAILURE, the take ends", m_logPrefix.c_str(), encoder);
            stopTake = true;
            break;
        case RecErrorType::NameTooLong:
            TSY_LOG("%s [enc %d] opening FAILURE. Too long file name", m_logPrefix.c_str(), encoder);
            raise(&TessarayCaptureMgr::encoderError, TsyCaptureError::FileNameTooLong, master);
            stopTake = true;
            break;
        default:
            TSY_LOG("%s unknown REC error %d for frame %d", m_logPrefix.c_str(), int(error.type), frame);
            break;
        }
    }
    if (!stopTake)
        return;
    m_takeFailed = true;
    raise(&TessarayCaptureMgr::captureError, TsyCaptureError::RecordStopped);
    stopEncoders();
}

void MgrImpl::handleDiskEvents(const std::vector<DiskEvent>& events)
{
    for (const DiskEvent& event : events) {
        Encoder* target = slot(size_t(event.encoder));
        if (!target || !target->isOpen())
            continue;
        switch (event.code) {
        case DiskEventCode::LowPrimary: target->lowDiskOnPrimary(); break;
        case DiskEventCode::LowSecondary: target->lowDiskOnSecondary(); break;
        case DiskEventCode::RemovedPrimary: target->primaryDiskRemoved(); break;
        case DiskEventCode::RemovedSecondary: target->secondaryDiskRemoved(); break;
        }
    }
}

} // namespace Capture
