#pragma once
// The interface's one file and folder chooser page: the drives, the folders at the current
// level, the sub-folders of the current folder and its files, a file name the operator types or
// picks, and folder creation, renaming and deletion. The folder last used for a kind of choice
// (its hint) is remembered in prefs.ini under "file_manager_hint_<hint>".
//
// A caller drops the receivers of fileChosen and filesChosen (forgetReceivers), connects its own, turns the
// overwrite check on when it saves (setCheckOverwrite), then sets, in this order, the button
// text, the hint, the name filters, the folder-only flag, the multi-selection flag and the
// drive-list flag, reloads the disk list (update()) and pushes the page (UIManager's
// switchToFileManagerView does all but the connections). The choice is emitted while the page
// is left by accepting, after the overwrite question when that is on; leaving by cancel
// (onCancel first) emits nothing and remembers nothing.
//
// Folders are native paths. The disk list shows the drive map's drives, and the browser stays
// inside them: a drive's own folder is a root, above which nothing goes up, which is never
// renamed or deleted, and at the root of "C:" (the working folder) only the program's own
// folders are offered. Names the operator types for folders are single path components: a name
// with a separator, "..", or a control character is refused. GUI thread only.

#include "qtui/Controller.h"
#include "utils/AppFolders.h"

#include <QDir>
#include <QString>
#include <QStringList>

class DiskModel;
class DirModelPrimary;
class DirModelSecondary;
class FileModel;
class PopupNotifier;
class SortControllerProxyModel;
class TessarayDriveMgr;

class FileManager : public Controller {
    Q_OBJECT
    Q_PROPERTY(QObject* diskModel READ diskModel CONSTANT)
    Q_PROPERTY(QObject* dirModel READ dirModel CONSTANT)
    Q_PROPERTY(QObject* dirModelSecondary READ dirModelSecondary CONSTANT)
    Q_PROPERTY(QObject* fileModel READ fileModel CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY buttonTextChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileNameChanged)
    Q_PROPERTY(bool onlyDirectories READ onlyDirectories NOTIFY onlyDirectoriesChanged)
    Q_PROPERTY(bool multiselect READ multiselect NOTIFY multiselectChanged)
    Q_PROPERTY(bool root READ root NOTIFY dirChanged)
    Q_PROPERTY(bool hasEmptyPath READ hasEmptyPath NOTIFY dirChanged)
    // The current folder in its stored form ("E:\playlists\"), for the page's path line.
    Q_PROPERTY(QString path READ path NOTIFY dirChanged)

public:
    // `stack` is the page stack and Qt parent; refusals and questions go to `popups`; the disk
    // list reads `drives`; `folders` is the program's folder table. All outlive the manager.
    // Every missing folder of the table is created.
    FileManager(UIStack* stack, PopupNotifier& popups, TessarayDriveMgr& drives,
                const AppFolderTable& folders = appFolderTable());
    ~FileManager() override;

    QObject* diskModel() const;
    QObject* dirModel() const;
    QObject* dirModelSecondary() const;
    QObject* fileModel() const;
    const QString& buttonText() const { return m_buttonText; }
    const QString& fileName() const { return m_fileName; }
    bool onlyDirectories() const { return m_onlyDirectories; }
    bool multiselect() const { return m_multiselect; }
    // The current folder is a drive's own folder (or the file-system root).
    bool root() const;
    // No folder is chosen.
    bool hasEmptyPath() const { return m_folderPath.isEmpty(); }
    QString path() const;
    // The current folder (native, absolute) with the name filters of the current use; empty when
    // none is chosen.
    const QString& folderPath() const { return m_folderPath; }
    const QStringList& nameFilters() const { return m_nameFilters; }

    // The configuration of a use, in the order a caller makes the calls.
    // Announced also when the text is the same.
    void setButtonText(const QString& text);
    // A non-empty hint moves the folder to the one remembered for it (none when nothing is);
    // an empty hint leaves the folder where it is.
    void setHint(const QString& hint);
    // Names are shown with their extensions unless exactly one pattern is given.
    void setNameFilters(const QStringList& filters);
    // Announced also when unchanged.
    void setOnlyDirectories(bool onlyDirectories);
    void setMultiselect(bool multiselect);
    // The disk list shows the drive manager's bays instead of every drive of the drive map.
    void setUseDriveList(bool useDriveList);
    // Disconnects every receiver of fileChosen and filesChosen, so that the next choice reaches
    // only the receivers of the use that opens the page next.
    void forgetReceivers();
    // Only those of fileChosen.
    void forgetFileReceivers();
    // Ask before an existing file is chosen; cleared each time the page is left.
    void setCheckOverwrite(bool check) { m_checkOverwrite = check; }
    bool checkOverwrite() const { return m_checkOverwrite; }

    // What accepting would choose now, native: the folder for a folder-only use, else the folder
    // joined with the file name and the extension of the single name pattern ("*.csv" adds
    // ".csv"); empty when no folder is chosen.
    QString chosenPath() const;

    bool canDeactivate(Controller* other, bool covered) override;
    void onDeactivated(Controller* other, bool covered) override;

public slots:
    void upOneLevel();
    void setFileName(const QString& name);
    // Emits the choice (nothing without a folder), then reloads the disk list.
    void chooseFile();
    // The disk list reloads for the current folder, which follows the disk it marks.
    void update();
    // In the current folder; refused with "Failed to create folder".
    void createFolder(const QString& name);
    // The current folder gets the new name within its parent; refused with "Failed to rename
    // folder" (also at a drive root).
    void renameFolder(const QString& newName);
    // Asks first; the answer Yes runs deleteFolder.
    void onDeleteFolder();
    // Only an empty folder goes ("Folder is not empty" otherwise; hidden entries do not count,
    // and then make the removal fail with "Failed to delete folder").
    void deleteFolder();
    void selectNone();
    // The page is being left without a choice.
    void onCancel() { m_cancelled = true; }

signals:
    void buttonTextChanged();
    void fileNameChanged();
    // One path chosen (native separators).
    void fileChosen(QString absFileName);
    // Several files chosen (absolute, native separators), in the file list's order.
    void filesChosen(QStringList files);
    void onlyDirectoriesChanged();
    void multiselectChanged();
    void dirChanged();

private slots:
    void setCurrentPathToDrivesRoot();
    void onFirstLevelFolderChanged();
    void onSecondLevelFolderChanged();
    void onFileChanged();
    void overwriteFile();

private:
    QDir folder() const;
    void setFolder(const QString& path);
    // Reloads a column for the current folder and sorts its proxy again.
    void reloadPrimary();
    void reloadSecondaryAndFiles();
    // False, with the refusal shown, for a name that cannot be a folder's.
    bool acceptFolderName(const QString& name, const QString& refusal);
    void showError(const QString& message);
    void ask(const QString& question, void (FileManager::*onYes)());

    PopupNotifier& m_popups;
    QString m_folderPath;
    QStringList m_nameFilters;
    DiskModel* m_diskModel;
    DirModelPrimary* m_dirModel;
    DirModelSecondary* m_dirModelSecondary;
    FileModel* m_fileModel;
    SortControllerProxyModel* m_sortedDirModel;
    SortControllerProxyModel* m_sortedDirModelSecondary;
    SortControllerProxyModel* m_sortedFileModel;
    QString m_hintKey;
    QString m_buttonText;
    QString m_fileName;
    bool m_onlyDirectories = false;
    bool m_multiselect = false;
    bool m_cancelled = false;
    bool m_checkOverwrite = false;
};
