#pragma once
// The clip manager of one channel (QML: ui.currentChannel.clipManager): the controller of the
// clip manager page. It acts on the drive, folder and takes the operator has made current in the
// channel's clip browser: it sends takes to the channel for playback or to the playlist editor as
// assets or as one still sequence, creates and renames folders, renames takes, removes folders
// left empty (from the clip database first, then from the disk), and renames, ejects, formats
// and checks drives through the drive manager and the drive operations.
//
// Names the operator types become one component of a path and are refused when they hold a
// separator, ".." or a control character; paths read from the clip database are used on the
// disk only when they stay inside their drive's folder. A format changes the clip database only
// once the drive was formatted, so a failed format keeps the rows of the media still there.
// Scans, recoveries, copies and deletions run as media tasks on threads of their own; the page
// shows one at a time through the process mode and progress, and cancels all but deletions. A
// rewrap of the selected takes into the output folder runs beside them, shown by the processing
// flag, the current file and the last error.
// GUI thread only.

#include "library/TaskThreads.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/clips/ClipsView.h"
#include "utils/PlaylistEntry.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TYInt64.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CaptureUnit;
class ClipCopier;
class DriveOperations;
class MediaDeleter;
class MediaRecoverer;
class PopupNotifier;
class ProgressReporter;
class RewraperThread;
class TessarayDriveDB;
class TessarayDriveMgr;
class TessarayMediaFileReader;
struct QmlModule;

class ClipManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int processMode READ processMode NOTIFY processModeChanged)
    Q_PROPERTY(double processProgress READ processProgress NOTIFY processProgressChanged)
    Q_PROPERTY(QString outputFolder READ outputFolder WRITE setOutputFolder NOTIFY outputFolderChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
    Q_PROPERTY(QString currentFile READ currentFile WRITE setCurrentFile NOTIFY currentFileChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    // A format this manager started runs: the page shows it until the drive manager answers.
    Q_PROPERTY(bool formatting READ formatting NOTIFY formattingChanged)
    // The page's browser; given once, before QML sees the manager.
    Q_PROPERTY(ClipsView* clipsView READ clipsView CONSTANT)

public:
    // The background process shown on the page.
    enum ProcessMode { noProcess = 0, scanning = 1, recovering = 2, deleting = 3, erasing = 4, copying = 5 };
    Q_ENUM(ProcessMode)

    using Readers = std::vector<std::shared_ptr<TessarayMediaFileReader>>;
    using TTakeList = std::vector<TYDbTakeInfo>;

    // The database and the drive manager belong to the system and outlive the manager; the drive
    // operations may be given later. `channelNumber` prefixes the log lines.
    ClipManager(TessarayDriveDB* driveDB, TessarayDriveMgr* driveMgr, DriveOperations* operations, int channelNumber,
                QObject* parent = nullptr);
    ~ClipManager() override;

    // Not owned; none until the channel's browser is there, and the actions that need the current
    // drive, folder or takes do nothing without it.
    void setClipBrowser(ClipBrowser* browser) { m_browser = browser; }
    // The channel's clips view: QML's browser and the one the manager acts on.
    void setClipsView(ClipsView* view)
    {
        m_clipsView = view;
        setClipBrowser(view);
    }
    ClipsView* clipsView() const { return m_clipsView; }
    void setDriveOperations(DriveOperations* operations) { m_operations = operations; }
    // Where messages to the operator go; not owned, none until the channel is given one.
    void setPopupNotifier(PopupNotifier* notifier) { m_popups = notifier; }
    // The channel's first capture unit, asked for when it is needed; none on a channel without a
    // capture side.
    using RecordingUnit = std::function<CaptureUnit*()>;
    void setRecordingUnit(RecordingUnit unit) { m_recordingUnit = std::move(unit); }

    int processMode() const { return m_processMode; }
    double processProgress() const { return m_processProgress; }
    const QString& outputFolder() const { return m_outputFolder; }
    bool processing() const { return m_processing; }
    const QString& currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString& file);
    const QString& error() const { return m_error; }
    void setError(const QString& error);
    bool formatting() const { return m_formatting != 0; }

    // Whether every take of the selection exists on disk as a file or a folder; at the first
    // that does not, asks the operator whether to remove the missing takes and returns false.
    bool checkTakeFilesExist();
    // Sends the selection: mode 0 to playback, 1 to the playlist editor, 2 checks only.
    bool sendSelectedTakes(int mode);
    Q_INVOKABLE bool playSelectedTakes();
    Q_INVOKABLE bool playAllTakesInFolder();
    // Before the page is shown: makes the channel's primary recording drive and folder current
    // in the browser, until takes were first sent to playback.
    void selectRecordingFolder();
    // Recovers the interrupted recordings of the current folder named by their journal files
    // ("<take name>_journal"); nothing starts when the folder cannot be named.
    void startRecovering(QStringList journalNames);

    static void registerQmlType(const QmlModule& module);

signals:
    void updateRequested();
    void pathDeleted(TYInt64 pathId, TYInt64 parentPathId);
    void pathRenamed(TYDbPathInfo info);
    void pathAdded(TYDbPathInfo info);
    // The readers opened for a selection of several takes, index for index; none for one take.
    void takeListSelected(std::vector<TYDbTakeInfo> takes, std::vector<std::string> fileNames,
                          ClipManager::Readers mediaReaders = {});
    void processProgressChanged();
    void processModeChanged();
    void assetListSelected(std::vector<TYDbTakeInfo> takes, std::vector<std::string> fileNames);
    void stillSequenceSelected(std::vector<TYDbTakeInfo> takes, std::vector<std::string> fileNames);
    void outputFolderChanged();
    void processingChanged();
    void currentFileChanged();
    void errorChanged();
    void formattingChanged();
    // Asks the running scan, recovery or copy to stop.
    void scanCanceled();
    void recoveringCanceled();
    void copyCanceled();
    // A deletion ended.
    void deleteFinished();
    // A playlist was made or grown from the selected takes: the page shows its playlists.
    void playlistTabRequested();
    // A take was rewrapped into a new file, which is scanned into the clip database.
    void fileRewraped(QString newPath, QString oldPath);

public slots:
    void onRecordStarted();
    void onRecordFinished(QString tc);
    // A take the channel recorded: listed, made current in the browser, and played when it is
    // the master take of the recording.
    void addRecordedTake(TYInt64 takeId, bool master);
    // Appends the full names of the takes recorded since the last record start.
    void getLastRecordedTakes(QStringList& takeList);
    void deleteEmptyFolders();
    void onPathDeleted(TYInt64 pathId, TYInt64 parentPathId);
    void onPathRenamed(TYDbPathInfo info);
    void onPathAdded(TYDbPathInfo info);
    void createPath(QString name);
    void renamePath(QString name);
    void renameTake(QString name);
    void renameDrive(QString label);
    void ejectDrive();
    void formatDrive(QString fs);
    void checkDrive();
    void scanForHardwareChanges();
    bool prepareToAddSelectedToPlaylist();
    bool addSelectedAssets();
    bool addAllAssetsInFolder();
    bool addStillSequence();
    void setOutputFolder(QString path);
    // A new playlist file (".cpl") of the selected takes, with its clip-database row.
    void newPlaylistFromSelected(QString fullPath);
    // The selected takes appended to the playlist's file, its row's duration refreshed.
    void addToExistingPlaylist(TYDbPlaylistInfo info);

    // Scans: the current folder for media (for folders only when `foledrsOnly`), or a folder,
    // files or one file chosen elsewhere; the latter tell of a media file no helper could read.
    void scanForMedia(bool foledrsOnly);
    void scanFolder(QString path);
    void scanFiles(QStringList files);
    void scanFile(QString path);
    // Recovers every interrupted recording of the current folder, or those of the selected takes
    // (a recovery over none when no selected take has a journal); nothing without a selection.
    void recoverAll();
    void recoverSelected();
    // Copies the current drive, the current folder or the selected takes into the folder `to`.
    void copyDisk(QString to);
    void copyFolder(QString to);
    void copyTakes(QString to);
    // Deletions; nothing for an empty list of takes.
    void deleteTakes(ClipManager::TTakeList takes);
    void deleteSelectedTakes();
    void deleteLastRecordedTakes();
    void deleteCurrentPath();
    void deleteAllTakesFromCurrentPath();
    void eraseCurrentDisk();
    // Stops the running scan, recovery or copy; a deletion always runs to its end.
    void cancelProcess();
    void setProcessProgress(double progress);
    // The process mode back to none and the progress to 0: the page's progress box closes.
    void resetProcessProgress();
    // Rewraps the selected takes into the output folder; nothing while a rewrap runs, without
    // an output folder or without a selection. The controls act on the running rewrap only.
    void rewrap();
    void pauseRewrap();
    void cancelCurrent();
    void cancelAll();

private slots:
    void notifyEjectFinished();
    void notifyEjectFailed();
    void notifyFormatFinished();
    void notifyFormatFailed();
    void removeNotExistingFiles();
    // What a task changed in the clip database, shown in the browser.
    void showTakeAdded(TYDbTakeInfo take);
    void showTakeDeleted(TYInt64 takeId);
    // The rewrap ended: its thread goes and the processing flag is cleared.
    void endProcessing();
    void onFileRewraped(QString newPath, QString oldPath);

private:
    enum class TakeSource { Selected, All };
    // Replaces the selection from the browser, checks that its files exist and sends it.
    bool sendFrom(TakeSource source, int mode);
    // Opens a reader for each take of a selection of several and refreshes the take from it;
    // false when a take cannot be opened, or its folder is unknown, so that no reader ever
    // stands at another take's place.
    bool openReaders(Readers& readers);
    // Fills the still-sequence takes of the current folder named after `baseName`; false (with
    // the operator told when the numbering has a gap) when there is no continuous sequence.
    bool collectStillSequence(const std::string& baseName, std::vector<TYDbTakeInfo>& takes,
                              std::vector<std::string>& fileNames);
    // The take's full name is known and names a file or a folder on disk (a take can be a folder).
    bool takeExistsOnDisk(const TYDbTakeInfo& take);
    bool fullNames(const std::vector<TYDbTakeInfo>& takes, std::vector<std::string>& names);
    // An entry per selected take whose folder the database can name, in selection order.
    std::vector<PlaylistClipEntry> buildPlaylistClips(const std::vector<TYDbTakeInfo>& takes);
    // The name the operator typed, or refused (logged and told) when it could leave its folder.
    bool acceptName(const std::string& name, const char* method);
    // Removes the folders whose rows were deleted from the disk, each only when nothing at all is
    // left in it.
    void removeDeletedFolders(const std::vector<std::string>& fullNames);
    // Forgets what the clip database knew of a drive that was formatted.
    void forgetFormattedDrive(TYInt64 driveId);
    // The drive a format of this manager runs on, 0 when none.
    void setFormatting(TYInt64 driveId);
    TYInt64 currentDriveId() const;
    TYInt64 currentPathId() const;
    void setProcessMode(int mode);
    // Shows the task's mode and progress and starts it on its own thread; the task's own
    // connections are made first.
    void startTask(ProgressReporter* task, int mode);
    void startScan(const QStringList& paths, bool foldersOnly, bool withNotifier);
    void startCopy(ClipCopier* copier);
    void startDeletion(MediaDeleter* deleter);
    void startDeletion(int mode, TYInt64 targetPathId);
    // Tells the operator what became of each take of a recovery that ended.
    void showRecovery(const MediaRecoverer& recoverer);
    void post(PopupBox::NotificationType type, const QString& message,
              void (ClipManager::*onAccept)() = nullptr);

    TessarayDriveDB* m_db;
    TessarayDriveMgr* m_drives;
    DriveOperations* m_operations;
    const int m_channel;
    ClipBrowser* m_browser = nullptr;
    ClipsView* m_clipsView = nullptr;
    PopupNotifier* m_popups = nullptr;
    RecordingUnit m_recordingUnit;
    int m_processMode = noProcess;
    double m_processProgress = 0.0;
    bool m_sentToPlayback = false;
    std::vector<TYDbTakeInfo> m_lastRecorded;
    QString m_outputFolder;
    bool m_processing = false;
    QString m_currentFile;
    QString m_error;
    std::vector<TYDbTakeInfo> m_selection;
    TYInt64 m_formatting = 0; // the drive this manager has a format running on, 0 when none
    RewraperThread* m_rewraper = nullptr; // the running rewrap, a Qt child
    TaskThreads m_tasks; // last: waited for before the rest goes
};
