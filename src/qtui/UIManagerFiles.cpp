#include "qtui/UIManager.h"

#include "qtui/FileManager.h"
#include "system/TessarayDriveMgr.h"

void UIManager::attachFileManager(TessarayDriveMgr& drives)
{
    m_fileManager = new FileManager(this, *m_popupNotifier, drives);
    // Queued: the drive manager also rebuilds its list while the disk list asks it about a row,
    // and the disk list must not be listed anew under its own feet.
    connect(&drives, &TessarayDriveMgr::drivesChanged, m_fileManager, &FileManager::update, Qt::QueuedConnection);
    // The page's cancel and the Escape key both leave the page without saving: nothing is chosen.
    connect(this, &UIManager::cancel, m_fileManager, [this] {
        if (top() == m_fileManager)
            m_fileManager->onCancel();
    });
}

QObject* UIManager::fileManagerView() const { return m_fileManager; }

void UIManager::switchToFileManagerView(const QString& buttonText, bool onlyDirectories, bool showDrivesFromDB,
                                        const QString& hint, const QStringList& nameFilters, bool multiselect)
{
    if (!m_fileManager)
        return;
    m_fileManager->setButtonText(buttonText);
    m_fileManager->setHint(hint);
    m_fileManager->setNameFilters(nameFilters);
    m_fileManager->setOnlyDirectories(onlyDirectories);
    m_fileManager->setMultiselect(multiselect);
    m_fileManager->setUseDriveList(showDrivesFromDB);
    m_fileManager->update();
    push(m_fileManager);
}
