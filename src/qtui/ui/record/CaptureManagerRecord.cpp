// The record road of a channel: the checks before a take, the local, edit-list and ganged
// takes, pause, resume, segment breaks and stop, and what follows the engine's reports.

#include "qtui/ui/record/CaptureManager.h"

#include "qtui/ui/models/ILogger.h"
#include "qtui/ui/record/CaptureChannel.h"
#include "qtui/ui/record/CaptureCheckCodes.h"
#include "qtui/ui/record/RecordGang.h"
#include "qtui/ui/record/CaptureHelpers.h"
#include "qtui/ui/record/CaptureRemote.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/EdlSegmentNames.h"

#include "base/TessarayDbg.h"
#include "capture/CaptureResults.h"
#include "capture/TessarayCaptureMgr.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/DriveList.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/MediaCodes.h"

namespace {

// A take needs this much room on every drive it writes to.
constexpr int64_t kMinFreeBytes = 2147483648LL;

} // namespace

// Tries the ways to start in a fixed order: an insert through the remote, a take the deck cues,
// this channel's own take, then the gang's. True means the press was taken, not that a take is
// running, because a deck take returns before the deck has cued.
bool CaptureManager::startRecord(bool ignoreGang)
{
    const RemoteCtrlSettings* remoteSettings = channelSettings()->remoteCtrl();
    const bool master = remoteSettings->rs422Mode() == RemoteCtrlSettings::Master;
    CaptureRemote* remote = m_channel->remote();
    // An insert goes to the remote before the auto status setting is looked at. Without a remote
    // the press falls through to the plain or ganged take below.
    if (master && remote && isInsertMode()) {
        const InsertModeSettings* insert = m_channel->insertModeSettings();
        // Missing insert settings count as "not preview only".
        return remote->startInsert(insert && insert->isPreviewOnly());
    }
    if (master && remote && remoteSettings->autoStatus()) {
        // The deck drives the take, which starts once it has cued (onRemoteCueComplete).
        startRemoteTake(*remote);
        return true;
    }
    // With ignoreGang a ganged channel acts alone. Both calls below have to pass true as well,
    // since prepareToRecord and record would otherwise hand the work back to the gang.
    if (!m_gang || ignoreGang) {
        if (!prepareToRecord(true))
            return false;
        record(true);
        return true;
    }
    // The gang's checks come first, and its record is not called if they fail. The channel passes
    // itself along as the one that was pressed.
    if (!m_gang->prepareToRecord())
        return false;
    m_gang->record(this);
    return true;
}

QObject* CaptureManager::remote() const
{
    CaptureRemote* remote = m_channel ? m_channel->remote() : nullptr;
    return remote ? remote->remoteObject() : nullptr;
}

void CaptureManager::startRemoteTake(CaptureRemote& remote)
{
    // Without the edit-list trigger there is one range, and the deck is cued only if one is
    // attached as master. Its report then brings the in and out points to onRemoteCueComplete.
    if (automation()->trigger() != RecordTriggerEdl) {
        if (remote.hasDeckControlMaster())
            remote.recordRange();
        return;
    }
    // Segments left from an earlier take must not be at the front when the deck reports its next
    // cue, because onRemoteCueComplete takes its segment from there.
    m_edlSegments.clear();
    if (!readEditList(m_edlSegments, "CaptureManager::startRecord")) {
        // The press is taken all the same; the operator learns from the channel's log why
        // nothing records.
        if (ILogger* logger = m_channel->logger())
            logger->logError(tr("failed to parse EDL"));
        return;
    }
    // File names are put into the segments before anyone uses them. The list goes to the deck and
    // also stays in m_edlSegments, where each cue report takes the front entry, so both sides have
    // to work through it in the same order.
    placeEdlSegmentFileNames(m_edlSegments, m_units);
    remote.inOutRecord(m_edlSegments);
}

// Records a single given range on this channel alone: the checks skip the gang, and the record
// overload used here has no gang branch.
bool CaptureManager::startRecord(const TessarayEDLSegment& inOutPair, const TessarayTimecodeValue& preroll)
{
    if (!prepareToRecord(true))
        return false;
    const AutomationSettings* settings = automation();
    // The timecode source belongs to the trigger: the edit-list settings name it for an edit-list
    // trigger, the RS-422 settings for the others.
    const TimecodeSource source =
        settings->trigger() == RecordTriggerEdl ? settings->edlParams().source : settings->rs422Params().source;
    record(inOutPair, source, preroll);
    return true;
}

// Checks run from the input through the drives to existing files, and the first failure ends them.
// A false result is not always an error: it also comes back when the operator still has to name a
// take.
bool CaptureManager::prepareToRecord(bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return m_gang->prepareToRecord();
    if (!m_inputSource || !m_inputSource->isStreaming()) {
        TSY_LOG("[Ch%d] %s: input source is not streaming!\n", channelIndex(), "CaptureManager::prepareToRecord");
        emit captureError(channelSpec(), capture_check::NoInputStream, QString());
        return false;
    }
    if (!checkDrives())
        return false;
    // An insert writes into a clip that is already there, so an existing file is no obstacle to
    // it.
    if (!isInsertMode()) {
        std::string path;
        size_t index = 0;
        bool primary = true;
        if (findExistingFile(path, index, primary)) {
            TSY_LOG("[Ch%d] %s: file %s already exists!\n", channelIndex(), "CaptureManager::prepareToRecord",
                    path.c_str());
            emit captureError(encoderSpec(index, primary), TsyCaptureError::FileExists, QString::fromStdString(path));
            // New names from the templates for the next press; a typed name goes with them.
            clearManualFileNames();
            // The typed names have to be gone before this reload, because a unit reads its entered
            // name while it builds its paths. The current press still fails; only the next one
            // uses the new names.
            unload();
            load();
            return false;
        }
    }
    // The loop does not stop at the first unnamed take. If two enabled encoders lack a name, both
    // are asked for and the press returns false once.
    bool asked = false;
    for (CaptureUnit* unit : m_units) {
        if (unit->encodeSettings()->enabled() && unit->waitsForFileName()) {
            m_channel->askForFileName(unit);
            asked = true;
        }
    }
    return !asked;
}

// Looks through the planned files of the enabled encoders, primary before secondary, and stops at
// the first one on disk. The three out parameters are written only on a hit, so the caller may
// read them only after true.
bool CaptureManager::findExistingFile(std::string& path, size_t& encoderIndex, bool& primary) const
{
    for (CaptureUnit* unit : m_units) {
        const EncodeSettings* encoder = unit->encodeSettings();
        // A picture-sequence folder is written into, not replaced. A take still to be named has
        // no files yet: it is checked again once the operator has named it.
        if (!encoder->enabled() || encoder->activeCodec() == TsyCodec::DPX || unit->waitsForFileName())
            continue;
        const auto hit = [&](bool isPrimary) {
            for (const std::string& file : unit->plannedFiles(isPrimary)) {
                if (fileExists(hostPath(file))) {
                    path = file;
                    encoderIndex = unit->index();
                    primary = isPrimary;
                    return true;
                }
            }
            return false;
        };
        if (hit(true))
            return true;
        // In single disk mode there is no second copy to look for, so the secondary side is
        // skipped.
        if (!unit->driveAssignment()->singleDiskMode() && hit(false))
            return true;
    }
    return false;
}

// Stops at the first drive that fails, so one press reports at most one drive error. Disabled
// encoders are passed over, but at least one must be enabled.
bool CaptureManager::checkDrives()
{
    if (!isAnyEncoderEnabled()) {
        TSY_LOG("[Ch%d] %s: All encoders are disabled\n", channelIndex(), "CaptureManager::checkDrives");
        emit captureError(channelSpec(), capture_check::NoEncodersEnabled, QString());
        return false;
    }
    for (CaptureUnit* unit : m_units) {
        if (!unit->encodeSettings()->enabled())
            continue;
        if (!checkDrive(unit->index(), true))
            return false;
        if (!unit->driveAssignment()->singleDiskMode() && !checkDrive(unit->index(), false))
            return false;
    }
    return true;
}

// Checks one side of one encoder: a drive must be chosen and known, a path must have been built,
// and there must be enough room. The caller leaves out the secondary side in single disk mode.
bool CaptureManager::checkDrive(size_t index, bool primary)
{
    const CaptureUnit* encoderUnit = m_units[index];
    const DriveAssignmentSettings* assignment = encoderUnit->driveAssignment();
    const int32_t position = primary ? assignment->activePrimaryDrivePos() : assignment->activeSecondaryDrivePos();
    const RecordFileInfo& file = primary ? m_units[index]->primaryFile() : m_units[index]->secondaryFile();
    const DriveList* drives = driveList();
    // Position 0 means that no drive is assigned. It gives an empty optional, just as a missing
    // drive list does, and both end in the "not selected" error below.
    const auto drive =
        drives && position != 0 ? drives->driveAt({position, 0}) : std::optional<DriveRecord>();
    const char* role = primary ? "primary" : "secondary";
    const std::string profile = encoderUnit->encodeSettings()->profile();
    // Without a drive there is also no path to record to.
    if (!drive || file.filePath.empty()) {
        TSY_LOG("[Ch%d] %s: %s %s drive not selected!\n", channelIndex(), "CaptureManager::checkDrives", role,
                profile.c_str());
        emit captureError(encoderSpec(index, primary), capture_check::NoDiskSelected, QString());
        return false;
    }
    // The limit itself is enough: 2147483648 free bytes pass, 2147483647 are refused.
    if (int64_t(drive->totalFreeBytes) < kMinFreeBytes) {
        TSY_LOG("[Ch%d] %s: %s %s drive is out of space!\n", channelIndex(), "CaptureManager::checkDrives", role,
                profile.c_str());
        emit captureError(encoderSpec(index, primary), capture_check::LowDiskSpace, QString::fromStdString(drive->label));
        return false;
    }
    return true;
}

// Reads the file named in the edit-list settings. A failure is only logged here, under the
// caller's name; telling the operator is left to the caller, and each of them does it differently.
bool CaptureManager::readEditList(TessarayEditList& list, const char* caller)
{
    const std::string path = automation()->edlParams().filepath;
    if (readEditListFromFile(list, path.c_str()))
        return true;
    TSY_LOG("[Ch%d] %s: FAILED TO READ EDIT LIST FILE %s\n", channelIndex(), caller, path.c_str());
    return false;
}

// The first encoder's record mode decides for the whole channel. The result goes with every
// edit-list command sent to the engine from here.
bool CaptureManager::pauseStyle() const
{
    const auto mode = firstEncoder()->recordMode();
    return mode == EncodeSettings::PauseRecord || mode == EncodeSettings::SeekRecord;
}

void CaptureManager::record(bool ignoreGang)
{
    if (m_gang && !ignoreGang) {
        m_gang->record(this);
        return;
    }
    // The edit list is read from its file at each start, so changes saved to it since the last
    // take count.
    if (automation()->trigger() == RecordTriggerEdl) {
        TessarayEditList list;
        if (!readEditList(list, "CaptureManager::record")) {
            onCaptureError(capture_check::EdlUnreadable);
            return;
        }
        // The input's drop-frame flag is only the fallback. With an output manager, the latest
        // timecode of the project's chosen source decides instead.
        bool referenceDrop = m_inputSource && m_inputSource->isDropFrame();
        if (m_outputManager) {
            TessarayTimecode latest;
            m_outputManager->getTimecode(int32_t(projectSettings()->tcSource()), latest);
            referenceDrop = latest.dropFrame;
        }
        // The first in point stands for the list. For example, a drop-frame list against a
        // non-drop reference is refused before any file names are placed or the engine is called.
        if (!list.empty() && list.front().in.dropFrame != referenceDrop) {
            onCaptureError(capture_check::EdlTimecodeMismatch);
            return;
        }
        placeEdlSegmentFileNames(list, m_units);
        checkTaken(m_engine->recordEdl(list, automation()->edlParams().source, pauseStyle(), TessarayTimecodeValue{}),
                   tr("record"));
        return;
    }
    const InsertModeSettings* insert = m_channel->insertModeSettings();
    if (isInsertMode() && insert && insert->inVideoSet()) {
        // An insert from an in point is fed by the channel's playback from its preroll point;
        // without it the take would overwrite the clip at the wrong place.
        TSY_LOG("[Ch%d] %s: an insert from an in point needs the channel's playback; not started\n", channelIndex(),
                "CaptureManager::record");
        return;
    }
    // An insert without an in point records from the press on, like a plain take.
    checkTaken(m_engine->record(), tr("record"));
}

// Wraps the segment in a list of one, so it takes the same engine call as a whole edit list. The
// caller supplies the trigger source and the preroll; the other edit-list starts here pass an
// empty preroll.
void CaptureManager::record(const TessarayEDLSegment& edlSegment, TimecodeSource triggerSource,
                            const TessarayTimecodeValue& preroll)
{
    checkTaken(m_engine->recordEdl(TessarayEditList{edlSegment}, triggerSource, pauseStyle(), preroll), tr("record"));
}

void CaptureManager::waitForRecord() { checkTaken(m_engine->waitForRecord(), tr("record wait")); }

void CaptureManager::stopRecord(bool ignoreGang)
{
    const RemoteCtrlSettings* remoteSettings = channelSettings()->remoteCtrl();
    CaptureRemote* remote = m_channel->remote();
    // These conditions match those under which startRecord gave the deck an edit list. Ranges
    // still waiting are dropped before the stop, or the deck would go on to cue the next one and
    // its report would start another take.
    if (remote && remoteSettings->rs422Mode() == RemoteCtrlSettings::Master && remoteSettings->autoStatus() &&
        !isInsertMode() && automation()->trigger() == RecordTriggerEdl && remote->hasDeckControlMaster() &&
        remote->hasPendingEditList())
        remote->clearPendingEditList();
    if (m_gang && !ignoreGang) {
        m_gang->stopRecord(this);
        return;
    }
    // Also while a take is about to start: the engine keeps the stop until it can apply.
    checkTaken(m_engine->stopRecord(), tr("stop"));
}

// The engine judges the presses by the state they will meet behind the commands that wait, and
// drops those that cannot change it; the state the channel shows now may be a frame behind.
void CaptureManager::pauseRecord(bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        m_gang->pauseRecord(this);
    else
        checkTaken(m_engine->pauseRecord(), tr("pause"));
}

void CaptureManager::segmentBreak(bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        m_gang->segmentBreak(this);
    else
        checkTaken(m_engine->segmentBreak(), tr("segment break"));
}

void CaptureManager::resumeRecord(bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        m_gang->resumeRecord(this);
    else
        checkTaken(m_engine->resumeRecord(), tr("resume"));
}

// Only a full command queue is reported, with the translated command word as the error's data. Any
// other result passes through here without a message.
void CaptureManager::checkTaken(TessarayResult result, const QString& command)
{
    if (result != TSY_E_QUEUE_FULL)
        return;
    TSY_LOG("[Ch%d] %s: %s refused, too many commands wait\n", channelIndex(), "CaptureManager::checkTaken",
            command.toUtf8().constData());
    emit captureError(channelSpec(), capture_check::CommandRefused, command);
}

void CaptureManager::apply(bool ignoreGang)
{
    if (m_gang && !ignoreGang) {
        m_gang->apply();
        return;
    }
    InsertModeSettings* insert = m_channel->insertModeSettings();
    // The insert settings are reset only while an insert is paused. In any other state the call
    // does nothing.
    if (insert && m_engine->isRecPaused() && isInsertMode())
        insert->reset(inputSettings()->activeFrameRate(), firstEncoder()->activeCodec());
}

// Runs when the deck has cued a range, and starts or resumes the take for exactly that range.
void CaptureManager::onRemoteCueComplete(const QString& in, const QString& out)
{
    TessarayEditList list;
    // For an edit list the stored segment is used and removed, and the reported points are
    // ignored. With three segments the first report leaves two; once none are left, the in and out
    // texts count again.
    if (automation()->trigger() == RecordTriggerEdl && !m_edlSegments.empty()) {
        list.push_back(m_edlSegments.front());
        m_edlSegments.pop_front();
    } else {
        TessarayTimecode inPoint;
        TessarayTimecode outPoint;
        inPoint.fromString(in.toStdString());
        outPoint.fromString(out.toStdString());
        list.emplace_back(inPoint.value(), outPoint.value(), 0);
    }
    // The RS-422 source applies here to segments from the edit list as well, unlike in record(),
    // which uses the edit list's own source.
    const TimecodeSource source = automation()->rs422Params().source;
    if (m_engine->isRecPaused()) {
        // apply() acts only while the engine is paused, so it has to come before the resume.
        apply();
        checkTaken(m_engine->resumeRecordEdl(list, source, pauseStyle(), TessarayTimecodeValue{}), tr("resume"));
    } else {
        checkTaken(m_engine->recordEdl(list, source, pauseStyle(), TessarayTimecodeValue{}), tr("record"));
    }
}

void CaptureManager::updateRecordParams(const std::string& filename, const std::string& tapeId, bool insert, bool,
                                        int32_t recMode)
{
    const bool dropFrame = m_inputSource && m_inputSource->isDropFrame();
    for (CaptureUnit* unit : m_units) {
        // The reset cannot be left to the unit: its updateRecordParams returns at once for a
        // disabled encoder and builds no secondary file in single write mode. Without it, paths of
        // an earlier take would remain.
        unit->resetFiles();
        unit->updateRecordParams(filename, tapeId, dropFrame, insert, recMode);
    }
}

void CaptureManager::clearManualFileNames()
{
    for (CaptureUnit* unit : m_units)
        unit->setEnteredFileName({});
}

void CaptureManager::onRecordStarted()
{
    TSY_LOG("[Ch%d] %s: record started\n", channelIndex(), "CaptureManager::onRecordStarted");
    emit recordStarted();
}

void CaptureManager::onRecordPaused(QString tc)
{
    TSY_LOG("[Ch%d] %s: record paused\n", channelIndex(), "CaptureManager::onRecordPaused");
    emit recordPaused(tc);
}

void CaptureManager::onRecordFinished(QString tc)
{
    TSY_LOG("[Ch%d] %s: record finished\n", channelIndex(), "CaptureManager::onRecordFinished");
    // A typed name is good for one take. It is dropped here for inserts too, although they skip
    // the reload below.
    clearManualFileNames();
    for (CaptureUnit* unit : m_units)
        unit->copyAafAfterRecord();
    emit recordFinished(tc);
    // The next take gets fresh names from the templates; an insert keeps its clip loaded.
    if (!isInsertMode())
        load();
}
