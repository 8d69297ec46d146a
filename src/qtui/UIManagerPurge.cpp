// Purging the clip database from the preferences page.

#include "qtui/UIManager.h"

#include "library/ClipDatabasePurge.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"

void UIManager::onPurgeDatabaseClicked() { purgeDatabase(); }

bool UIManager::purgeDatabase()
{
    if (!m_driveDB)
        return false;
    // Recordings and media tasks write rows while they run; their rows would go to the old file.
    bool busy = anyChannelActive();
    for (const ChannelUIManager* channel : m_channels)
        busy = busy || (channel->clipManager() && channel->clipManager()->processing());
    if (busy) {
        m_popupNotifier->showErrorMessage(
            tr("The clip database cannot be purged while a channel records or plays or a clip task runs."));
        return false;
    }
    if (!purgeClipDatabase(*m_driveDB)) {
        m_popupNotifier->showErrorMessage(tr("The clip database could not be purged; it is kept as it was."));
        return false;
    }
    return true;
}
