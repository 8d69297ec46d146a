// What the clip manager shows of the channel's recording: the takes it recorded since its last
// record start, and its recording folder when the page opens.

#include "qtui/ui/clips/ClipManager.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "settings/DriveAssignmentSettings.h"
#include "utils/PathHelpers.h"

// Keeps the list of takes recorded since the last record start and moves the browser to where
// recording happens. Each finished take is added to the list and shown in its folder, and the
// master take is also sent to playback. That send sets m_sentToPlayback, after which
// selectRecordingFolder leaves the browser alone.
void ClipManager::onRecordStarted() { m_lastRecorded.clear(); }

void ClipManager::onRecordFinished(QString) {}

void ClipManager::addRecordedTake(TYInt64 takeId, bool master)
{
    TYDbTakeInfo take;
    if (!m_db->getTake(takeId, take))
        return;
    m_lastRecorded.push_back(take);
    if (!m_browser)
        return;
    TYDbPathInfo folder;
    if (m_db->getPath(take.path_id, folder))
        m_browser->selectDrive(folder.drive_id);
    m_browser->setCurrentPath(take.path_id);
    m_browser->onTakeAdded(take);
    // The send reads the browser's selection, so the take must be the only one selected before it
    // starts.
    if (master) {
        m_browser->selectOnlyTake(take.id);
        playSelectedTakes();
    }
}

void ClipManager::getLastRecordedTakes(QStringList& takeList)
{
    for (const TYDbTakeInfo& take : m_lastRecorded) {
        std::string fullName;
        m_db->getTakeFullName(take.id, fullName);
        takeList << QString::fromStdString(fullName);
    }
}

void ClipManager::selectRecordingFolder()
{
    CaptureUnit* unit = m_recordingUnit ? m_recordingUnit() : nullptr;
    if (m_sentToPlayback || !unit || !m_browser)
        return;
    // An id of 0 means that no drive was found at that position, and the drive selection then
    // stays.
    const TYInt64 driveId = m_db->getDriveIdByPosition(uint64_t(unit->driveAssignment()->activePrimaryDrivePos()));
    if (driveId)
        m_browser->selectDrive(driveId);
    std::string folder = unit->expandTemplate(unit->getDirPathTemplate(true)).toStdString();
    trimString(folder);
    // Stored folder paths end with a separator, so one is added for the lookup to match.
    const std::string dirpath = normalizePath(folder, {true, true}) + "\\";
    if (const TYInt64 pathId = m_db->getPathId(dirpath, driveId))
        m_browser->setCurrentPath(pathId);
}
