/*
 * Runs the chooser's columns as a chain: the disk list's currentDriveChanged settles m_folderPath
 * and reloads the first folder column, whose currentIndexChanged moves to the picked folder and
 * reloads the sub-folder and file columns. The shared state is m_folderPath, which is either empty
 * for no folder or a cleaned absolute path. Going down, going up, renaming and deleting set it,
 * emit dirChanged and re-enter the chain at the first column. On leaving, canDeactivate checks the
 * typed name and the overwrite question before chooseFile emits, and onDeactivated then stores the
 * hint and resets the cancel and overwrite flags.
 */
#include "qtui/FileManager.h"

#include "base/TessarayDbg.h"
#include "qtui/UIStack.h"
#include "qtui/ui/DriveBayImage.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/clips/ClipPaths.h"
#include "qtui/ui/models/DirModelPrimary.h"
#include "qtui/ui/models/DirModelSecondary.h"
#include "qtui/ui/models/DiskModel.h"
#include "qtui/ui/models/FileModel.h"
#include "qtui/ui/models/SortControllerProxyModel.h"
#include "system/TessarayFileMgr.h"
#include "utils/AppFolders.h"
#include "utils/DriveMap.h"
#include "utils/Prefs.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

SortControllerProxyModel* sortedOver(QAbstractItemModel* source, QObject* parent)
{
    auto* proxy = new SortControllerProxyModel(parent);
    proxy->setSourceModel(source);
    return proxy;
}

void sortAgain(SortControllerProxyModel* proxy)
{
    // Column 0 in the direction the proxy already has, so a reload does not undo the chosen sort
    // order.
    proxy->sort(0, proxy->sortOrder());
}

// The drive part of a native folder in stored form, "E:/" for a folder on drive E; a folder on
// no drive gives its first native section ("/"), which no disk row holds.
QString drivePartOf(const QString& folder)
{
    const QString stored = QString::fromStdString(storedPath(folder.toStdString()));
    // The text before the first separator of either kind, plus a slash: "E:\playlists\" gives "E:"
    // and so "E:/", the form compared with the current disk.
    return stored.section(QRegularExpression(QStringLiteral("[\\\\/]")), 0, 0) + QLatin1Char('/');
}

// Empty stays empty because it stands for no folder. Anything else becomes absolute without "..",
// doubled or trailing separators: "/a/../b/" gives "/b".
QString cleanAbsolute(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// Members are initialised in the order the header declares them, and the sorted proxies are built
// over the models, so the models must stay declared ahead of the proxies. Until a use sets a hint,
// the folder is the process's working directory.
FileManager::FileManager(UIStack* stack, PopupNotifier& popups, TessarayDriveMgr& drives, const AppFolderTable& folders)
    : Controller(stack)
    , m_popups(popups)
    , m_folderPath(cleanAbsolute(QDir::currentPath()))
    , m_diskModel(new DiskModel(drives, [](DrivePosition position) { return driveBayImagePath(position.position, false); },
                                this))
    , m_dirModel(new DirModelPrimary(folders, this))
    , m_dirModelSecondary(new DirModelSecondary(folders, this))
    , m_fileModel(new FileModel(this))
    , m_sortedDirModel(sortedOver(m_dirModel, this))
    , m_sortedDirModelSecondary(sortedOver(m_dirModelSecondary, this))
    , m_sortedFileModel(sortedOver(m_fileModel, this))
{
    connect(m_diskModel, &DiskModel::currentDriveChanged, this, &FileManager::setCurrentPathToDrivesRoot);
    connect(m_dirModel, &DirModel::currentIndexChanged, this, &FileManager::onFirstLevelFolderChanged);
    connect(m_dirModelSecondary, &DirModel::currentIndexChanged, this, &FileManager::onSecondLevelFolderChanged);
    connect(m_fileModel, &FileModel::currentIndexChanged, this, &FileManager::onFileChanged);
    createAppFolders(folders);
}

FileManager::~FileManager() = default;

// The page gets the disk model itself but sorted proxies for folders and files. The slots below
// read the current choice from the source models, so they do not depend on the sort order.
QObject* FileManager::diskModel() const { return m_diskModel; }
QObject* FileManager::dirModel() const { return m_sortedDirModel; }
QObject* FileManager::dirModelSecondary() const { return m_sortedDirModelSecondary; }
QObject* FileManager::fileModel() const { return m_sortedFileModel; }

bool FileManager::root() const { return !m_folderPath.isEmpty() && isDriveRoot(m_folderPath); }

QString FileManager::path() const
{
    return m_folderPath.isEmpty() ? QString() : QString::fromStdString(storedPath(m_folderPath.toStdString()));
}

// An empty path would make QDir mean the working directory, so callers test m_folderPath first.
QDir FileManager::folder() const
{
    QDir dir(m_folderPath);
    dir.setNameFilters(m_nameFilters);
    return dir;
}

// Silent by design of its callers: the navigation slots emit dirChanged themselves once the new
// folder is in place.
void FileManager::setFolder(const QString& path) { m_folderPath = cleanAbsolute(path); }

void FileManager::setButtonText(const QString& text)
{
    m_buttonText = text;
    emit buttonTextChanged();
}

void FileManager::setHint(const QString& hint)
{
    if (hint.isEmpty()) {
        // Without a key, onDeactivated writes nothing, so a use with no hint leaves the remembered
        // folders alone.
        m_hintKey.clear();
        return;
    }
    // The hint "export" gives "file_manager_hint_export". The key is kept until the page is left,
    // when the folder of that moment is written under it.
    m_hintKey = QStringLiteral("file_manager_hint_") + hint;
    const QString remembered = readPrefsValue(m_hintKey.toUtf8().constData(), QString()).toString();
    // A folder that went since (its drive unplugged, say) is as good as none remembered.
    setFolder(QFileInfo(remembered).isDir() ? remembered : QString());
}

void FileManager::setNameFilters(const QStringList& filters)
{
    m_nameFilters = filters;
    // With a single pattern chosenPath appends the extension itself, so names shown with it would
    // end up carrying it twice.
    m_fileModel->setShowExtension(filters.size() != 1);
}

void FileManager::setOnlyDirectories(bool onlyDirectories)
{
    m_onlyDirectories = onlyDirectories;
    m_fileModel->setOnlyDirectories(onlyDirectories);
    emit onlyDirectoriesChanged();
}

void FileManager::setMultiselect(bool multiselect)
{
    if (multiselect == m_multiselect)
        return;
    m_multiselect = multiselect;
    m_fileModel->setMultiselect(multiselect);
    emit multiselectChanged();
}

void FileManager::setUseDriveList(bool useDriveList) { m_diskModel->setShowDrivesFromDB(useDriveList); }

void FileManager::forgetReceivers()
{
    forgetFileReceivers();
    // A null receiver and null slot match every connection of this one signal; the model
    // connections made in the constructor are untouched.
    disconnect(this, &FileManager::filesChosen, nullptr, nullptr);
}

void FileManager::forgetFileReceivers() { disconnect(this, &FileManager::fileChosen, nullptr, nullptr); }

void FileManager::update()
{
    // With no folder the disk list is asked for a folder on none of its disks, so that its first
    // disk becomes current.
    m_diskModel->updateModel(m_folderPath.isEmpty() ? QDir(QStringLiteral("/")) : folder());
}

void FileManager::setCurrentPathToDrivesRoot()
{
    const QString disk = m_diskModel->currentDisk();
    if (disk.isEmpty() && m_diskModel->rowCount() > 0) {
        // Marking the first row is left to bring this slot back through currentDriveChanged, so
        // the folder and columns are not touched in this pass.
        m_diskModel->setCurrentIndex(0);
        return;
    }
    if (disk.isEmpty())
        setFolder(QString());
    else if (m_folderPath.isEmpty() || drivePartOf(m_folderPath).compare(disk, Qt::CaseInsensitive) != 0)
        setFolder(QString::fromStdString(nativePath(disk.toStdString())));
    // A folder already on the marked disk was kept above, so reloading the disk list does not
    // throw the operator back to the drive's root. Only another disk, or no folder, moves it
    // there.
    emit dirChanged();
    reloadPrimary();
}

// Fills the first column only. The second column and the files follow when the first-level model
// announces its current index.
void FileManager::reloadPrimary()
{
    if (m_folderPath.isEmpty())
        m_dirModel->showNoFolder();
    else
        m_dirModel->updateModel(folder());
    sortAgain(m_sortedDirModel);
}

void FileManager::reloadSecondaryAndFiles()
{
    if (m_folderPath.isEmpty()) {
        m_dirModelSecondary->showNoFolder();
        m_fileModel->showNoFolder();
    } else {
        m_dirModelSecondary->updateModel(folder());
        m_fileModel->updateModel(folder());
    }
    sortAgain(m_sortedDirModelSecondary);
    sortAgain(m_sortedFileModel);
}

void FileManager::onFirstLevelFolderChanged()
{
    const QString picked = m_dirModel->currentText();
    if (!m_folderPath.isEmpty() && !picked.isEmpty()) {
        QDir dir(m_folderPath);
        // The first column holds the current folder's siblings, or at a root the root's own
        // sub-folders. From "/m/clips" picking "edl" goes up to "/m" and down to "/m/edl"; from
        // the root "/m" it goes straight down, as cdUp is skipped.
        if ((!root() && !dir.cdUp()) || !dir.cd(picked)) {
            TSY_LOG("FileManager::onFirstLevelFolderChanged: Can not change dir\n");
            return;
        }
        setFolder(dir.absolutePath());
        emit dirChanged();
    }
    // Reached also with nothing picked, so the lower columns still match the folder, or are
    // emptied when there is none.
    reloadSecondaryAndFiles();
}

void FileManager::onSecondLevelFolderChanged()
{
    const QString picked = m_dirModelSecondary->currentText();
    if (picked.isEmpty() || m_folderPath.isEmpty())
        return;
    QDir dir(m_folderPath);
    if (!dir.cd(picked)) {
        TSY_LOG("FileManager::onSecondLevelFolderChanged: Can not change dir\n");
        return;
    }
    setFolder(dir.absolutePath());
    emit dirChanged();
    // The folder is now one level deeper, so the first column must show that level; the lower
    // columns follow from it.
    reloadPrimary();
}

void FileManager::upOneLevel()
{
    // A drive's own folder is as far up as the chooser goes.
    if (m_folderPath.isEmpty() || root())
        return;
    QDir dir(m_folderPath);
    if (!dir.cdUp())
        return;
    setFolder(dir.absolutePath());
    emit dirChanged();
    reloadPrimary();
}

void FileManager::onFileChanged()
{
    // A pick replaces whatever name was typed, since both write m_fileName; the last one wins.
    m_fileName = m_fileModel->currentFileName();
    emit fileNameChanged();
}

void FileManager::setFileName(const QString& name)
{
    m_fileName = name;
    emit fileNameChanged();
}

void FileManager::selectNone() { m_fileModel->selectNone(); }

QString FileManager::chosenPath() const
{
    if (m_folderPath.isEmpty())
        return QString();
    if (m_onlyDirectories)
        return QDir::toNativeSeparators(m_folderPath);
    QString chosen = QDir(m_folderPath).filePath(m_fileName);
    if (m_nameFilters.size() == 1) {
        const QString& pattern = m_nameFilters.front();
        // The extension runs from the last dot: "*.csv" turns the name "list" into "list.csv", and
        // a pattern without a dot adds nothing.
        const int dot = int(pattern.lastIndexOf(QLatin1Char('.')));
        if (dot >= 0)
            chosen += pattern.mid(dot);
    }
    return QDir::toNativeSeparators(chosen);
}

void FileManager::chooseFile()
{
    if (m_folderPath.isEmpty())
        return;
    // With multi-selection on but no file marked, the choice falls back to the single path from
    // chosenPath.
    const QStringList marked = m_multiselect ? m_fileModel->selectedFilePaths() : QStringList();
    if (!marked.isEmpty())
        emit filesChosen(marked);
    else
        emit fileChosen(chosenPath());
    update();
}

// Returning false keeps the page open. Being covered or cancelled passes at once, so neither emits
// a choice; otherwise the choice is emitted here, before the page has gone.
bool FileManager::canDeactivate(Controller*, bool covered)
{
    if (covered || m_cancelled)
        return true;
    // A typed name is one file name: with a separator or ".." it would land outside the folder.
    const bool typedName = !m_onlyDirectories && !(m_multiselect && !m_fileModel->selectedFilePaths().isEmpty());
    if (typedName && !m_fileName.isEmpty() && !acceptFolderName(m_fileName, QString()))
        return false;
    if (m_checkOverwrite && QFileInfo::exists(chosenPath())) {
        // The question is answered later through a signal, so leaving is refused for now and
        // overwriteFile takes it up again on Yes.
        ask(tr("File already exists. Do you want to overwrite it?"), &FileManager::overwriteFile);
        return false;
    }
    chooseFile();
    return true;
}

void FileManager::overwriteFile()
{
    // Cleared before the pop, so that canDeactivate does not ask the same question again. The page
    // is popped only if it is still on top when the answer comes.
    m_checkOverwrite = false;
    if (stack()->top() == this)
        stack()->pop();
}

void FileManager::onDeactivated(Controller*, bool covered)
{
    // A covered page is still in use, so its hint and flags must survive until it is really left.
    if (covered)
        return;
    // Must come before the key and the cancel flag are reset, as both decide whether the folder is
    // remembered.
    if (!m_cancelled && !m_hintKey.isEmpty())
        writePrefsValue(m_hintKey.toUtf8().constData(), m_folderPath);
    m_hintKey.clear();
    m_cancelled = false;
    m_checkOverwrite = false;
}

// Also guards typed file names, through canDeactivate. An empty refusal selects the standard
// message.
bool FileManager::acceptFolderName(const QString& name, const QString& refusal)
{
    if (isAcceptableTypedName(name.toStdString()))
        return true;
    TSY_LOG("FileManager: Refused name '%s': it must be one folder or file name\n", qPrintable(name));
    showError(refusal.isEmpty() ? tr("A name may not hold \"/\", \"\\\", \"..\" or control characters") : refusal);
    return false;
}

void FileManager::showError(const QString& message) { m_popups.showErrorMessage(message); }

void FileManager::ask(const QString& question, void (FileManager::*onYes)())
{
    auto* box = new PopupBox(PopupBox::TYPE_CONFIRM, question, PopupBox::BTN_YES, PopupBox::BTN_NO);
    // Connected before the box is handed over, so the answer finds its slot; No has no handler and
    // changes nothing.
    connect(box, &PopupBox::accepted, this, onYes);
    m_popups.addPopup(box);
}

void FileManager::createFolder(const QString& name)
{
    if (m_folderPath.isEmpty() || !acceptFolderName(name, QString()))
        return;
    if (!QDir(m_folderPath).mkdir(name)) {
        showError(tr("Failed to create folder"));
        return;
    }
    // At a root the new folder belongs in the first column, elsewhere in the second, which lists
    // the current folder's children.
    if (root()) {
        reloadPrimary();
    } else {
        m_dirModelSecondary->updateModel(folder());
        sortAgain(m_sortedDirModelSecondary);
    }
}

void FileManager::renameFolder(const QString& newName)
{
    if (m_folderPath.isEmpty() || !acceptFolderName(newName, QString()))
        return;
    QDir parent(m_folderPath);
    // cdUp moves parent before filePath uses it: "/m/old" with "new" gives "/m/new". A root gives
    // an empty string, which the next test turns into the error.
    const QString renamed = root() || !parent.cdUp() ? QString() : parent.filePath(newName);
    // Never over an existing folder: the rename refuses a target that is there.
    if (renamed.isEmpty() || tsyFailed(TessarayFileMgr::moveFile(m_folderPath.toStdString(), renamed.toStdString()))) {
        showError(tr("Failed to rename folder"));
        return;
    }
    setFolder(renamed);
    emit dirChanged();
    reloadPrimary();
}

void FileManager::onDeleteFolder()
{
    ask(tr("Are you sure you want to delete current folder?"), &FileManager::deleteFolder);
}

void FileManager::deleteFolder()
{
    if (m_folderPath.isEmpty())
        return;
    const QDir current(m_folderPath);
    // Hidden entries do not count here; the removal below then fails on them, so they stay.
    if (!current.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
        showError(tr("Folder is not empty"));
        return;
    }
    QDir parent(m_folderPath);
    // The folder is removed by name from its parent, and parent then becomes the current folder.
    // QDir::rmdir removes only empty directories.
    if (root() || !parent.cdUp() || !parent.rmdir(current.dirName())) {
        showError(tr("Failed to delete folder"));
        return;
    }
    setFolder(parent.absolutePath());
    emit dirChanged();
    reloadPrimary();
}
