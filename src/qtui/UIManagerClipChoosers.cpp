// The file chooser's uses for a channel's clip manager: media chosen for adding are scanned into
// the clip database, a destination folder chosen for a copy receives the current drive, the
// current folder or the selected takes, and the folder chosen for a rewrap receives the copies.

#include "qtui/UIManager.h"

#include "library/MediaFileFilters.h"
#include "qtui/FileManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "utils/DriveMap.h"

namespace {

// The chooser gives native paths; the clip manager's tasks take the clip database's stored form
// ("E:\Copy"), which names the drive the rows belong to.
QString storedForm(const QString& native) { return QString::fromStdString(storedPath(native.toStdString())); }

void chooseFolderFor(FileManager& chooser, ClipManager& clips, void (ClipManager::*action)(QString))
{
    chooser.forgetReceivers();
    QObject::connect(&chooser, &FileManager::fileChosen, &clips,
                     [&clips, action](const QString& path) { (clips.*action)(storedForm(path)); });
}

} // namespace

void UIManager::switchToAddMediaView(QObject* clipManagerObj)
{
    auto* clips = qobject_cast<ClipManager*>(clipManagerObj);
    if (!m_fileManager || !clips)
        return;
    chooseFolderFor(*m_fileManager, *clips, &ClipManager::scanFolder);
    connect(m_fileManager, &FileManager::filesChosen, clips, [clips](const QStringList& files) {
        QStringList stored;
        for (const QString& file : files)
            stored << storedForm(file);
        clips->scanFiles(stored);
    });
    switchToFileManagerView(tr("add"), false, true, QStringLiteral("media"), mediaFileFilters(QStringLiteral("*.%1")),
                            true);
}

void UIManager::switchToCopyToView(QObject* clipManagerObj, void (ClipManager::*copy)(QString), const QString& hint)
{
    auto* clips = qobject_cast<ClipManager*>(clipManagerObj);
    if (!m_fileManager || !clips)
        return;
    chooseFolderFor(*m_fileManager, *clips, copy);
    switchToFileManagerView(tr("select"), true, true, hint, mediaFileFilters(QStringLiteral("*.%1")));
}

void UIManager::switchToCopyDiskToView(QObject* clipManagerObj)
{
    switchToCopyToView(clipManagerObj, &ClipManager::copyDisk, QStringLiteral("copy_disk"));
}

void UIManager::switchToCopyFolderToView(QObject* clipManagerObj)
{
    switchToCopyToView(clipManagerObj, &ClipManager::copyFolder, QStringLiteral("copy_folder"));
}

void UIManager::switchToCopyClipsToView(QObject* clipManagerObj)
{
    switchToCopyToView(clipManagerObj, &ClipManager::copyTakes, QStringLiteral("copy_clips"));
}

void UIManager::switchToRewrapFileView()
{
    ChannelUIManager* channel = currentChannel();
    if (!m_fileManager || !channel || !channel->clipManager())
        return;
    chooseFolderFor(*m_fileManager, *channel->clipManager(), &ClipManager::setOutputFolder);
    switchToFileManagerView(tr("ok"), true, false, QString());
}
