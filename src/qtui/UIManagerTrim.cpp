// The trim page and its file chooser.

#include "qtui/UIManager.h"

#include "qtui/FileManager.h"
#include "qtui/Controller.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "utils/DriveMap.h"

void UIManager::switchToTrimView() { m_trimView->open(); }

void UIManager::switchToSelectTrimFile()
{
    ChannelUIManager* channel = currentChannel();
    if (!m_fileManager || !channel)
        return;
    m_fileManager->forgetReceivers();
    TrimSettings* trim = channel->trim();
    // Kept in the stored form, as the played clip's name is, so the clip manager can scan it.
    connect(m_fileManager, &FileManager::fileChosen, trim, [trim](const QString& path) {
        trim->setFilePath(QString::fromStdString(storedPath(path.toStdString())));
    });
    switchToFileManagerView(tr("save & close"), false, true, QStringLiteral("trim selector"));
}
