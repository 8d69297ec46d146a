// The drive actions of the clip manager, on the drive of the browser's current row, and the
// answers of the drive manager to them.

#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "system/DriveOperations.h"
#include "system/TessarayDriveMgr.h"

void ClipManager::renameDrive(QString label)
{
    TYDbDriveInfo drive;
    if (!m_db->getDrive(currentDriveId(), drive)) {
        TSY_LOG("[Ch%d] %s: Failed to get current drive\n", m_channel, "ClipManager::renameDrive");
        return;
    }
    // A label that is set rebuilds the list itself; one refused leaves it to be rebuilt here.
    if (tsyFailed(m_drives->setVolumeLabel(drive.dirpath + "\\", label.toStdString()))) {
        TSY_LOG("[Ch%d] %s: Failed to rename current drive\n", m_channel, "ClipManager::renameDrive");
        m_drives->rebuildDriveList();
    }
}

void ClipManager::ejectDrive()
{
    TYDbDriveInfo drive;
    if (!m_db->getDrive(currentDriveId(), drive)) {
        TSY_LOG("[Ch%d] %s: Failed to get current drive\n", m_channel, "ClipManager::ejectDrive");
        notifyEjectFailed();
        return;
    }
    // A refused eject never reaches the drive manager, which would answer the others.
    if (!m_operations || tsyFailed(m_operations->ejectDrive(drive.dirpath)))
        notifyEjectFailed();
}

void ClipManager::formatDrive(QString fs)
{
    const TYInt64 driveId = currentDriveId();
    TYDbDriveInfo drive;
    if (!m_db->getDrive(driveId, drive)) {
        TSY_LOG("[Ch%d] %s: Failed to obtain drive with id %i\n", m_channel, "ClipManager::formatDrive", int(driveId));
        notifyFormatFailed();
        return;
    }
    // The rows go once the drive is formatted (notifyFormatFinished): a format that fails leaves
    // the media on the drive, and the rows with them.
    if (!m_operations || tsyFailed(m_operations->formatDrive(drive.dirpath, fs.toStdString()))) {
        notifyFormatFailed();
        return;
    }
    setFormatting(driveId);
}

void ClipManager::setFormatting(TYInt64 driveId)
{
    if (m_formatting == driveId)
        return;
    m_formatting = driveId;
    emit formattingChanged();
}

void ClipManager::forgetFormattedDrive(TYInt64 driveId)
{
    m_db->deleteThumbnailsOnDrive(driveId);
    if (!m_db->deleteTakesOnDrive(driveId) || !m_db->deletePathsOnDrive(driveId))
        TSY_LOG("[Ch%d] %s: Failed to delete the takes and folders of drive with id %i\n", m_channel,
                "ClipManager::formatDrive", int(driveId));
}

void ClipManager::checkDrive()
{
    const TYInt64 driveId = currentDriveId();
    TYDbDriveInfo drive;
    if (!m_db->getDrive(driveId, drive)) {
        TSY_LOG("[Ch%d] %s: Failed to obtain drive with id %i\n", m_channel, "ClipManager::checkDrive", int(driveId));
        return;
    }
    if (m_operations)
        m_operations->checkDrive(drive.dirpath);
}

void ClipManager::scanForHardwareChanges()
{
    TSY_LOG("[Ch%d] %s: Scanning for hardware changes...\n", m_channel, "ClipManager::scanForHardwareChanges");
    m_drives->rebuildDriveList();
    TSY_LOG("[Ch%d] %s: Scanning for hardware changes completed\n", m_channel, "ClipManager::scanForHardwareChanges");
}

void ClipManager::notifyEjectFinished()
{
    post(PopupBox::TYPE_CONFIRM, tr("The drive can now be safely ejected"));
    emit updateRequested();
}

void ClipManager::notifyEjectFailed() { post(PopupBox::TYPE_ERROR, tr("The drive can not be ejected")); }

void ClipManager::notifyFormatFinished()
{
    if (m_formatting) {
        forgetFormattedDrive(m_formatting);
        setFormatting(0);
    }
    post(PopupBox::TYPE_CONFIRM, tr("The drive was formatted successfully"));
    emit updateRequested();
}

void ClipManager::notifyFormatFailed()
{
    setFormatting(0);
    post(PopupBox::TYPE_ERROR, tr("Failed to format drive"));
    emit updateRequested();
}
