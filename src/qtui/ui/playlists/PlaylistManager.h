#pragma once
// The playlist manager of one channel (QML: ui.currentChannel.playlistManager): the controller
// of the clip manager's playlists tab. It acts on the playlists the operator selected in its
// playlists view: plays them on the channel, opens one in the playlist editor, renames one,
// deletes them (file and clip-database row), offers one to the clip manager for the takes it
// adds, and scans the current folder tree for playlist files.
//
// Deleting and scanning run as media tasks on threads of their own, one at a time; their
// reports reach the manager and its view queued, on the GUI thread.
//
// Every play and edit request first checks that the selected playlists' files are there and
// offers to forget those that are not. A new name is one path component: a name with a
// separator, "..", a control character or no text is refused. A rename never replaces a file
// that is there already. GUI thread only.

#include "library/TaskThreads.h"
#include "qtui/ui/PopupBox.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYInt64.h"

#include <QObject>
#include <QString>

#include <vector>

class DriveList;
class PlaylistsView;
class PopupNotifier;
class TessarayDriveDB;
class TessarayDriveMgr;
struct QmlModule;

class PlaylistManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(PlaylistsView* playlistsView READ playlistsView CONSTANT)
    Q_PROPERTY(int processMode READ processMode NOTIFY processModeChanged)
    Q_PROPERTY(double processProgress READ processProgress NOTIFY processProgressChanged)

public:
    // The background process shown on the page (the clip manager's numbering).
    enum ProcessMode { noProcess = 0, scanning = 1, deleting = 3 };
    Q_ENUM(ProcessMode)

    // The database and the drive manager (may be null) belong to the system and outlive the
    // manager; `drives` are the interface's drives. `channelNumber` prefixes the log lines.
    PlaylistManager(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr, int channelNumber,
                    QObject* parent = nullptr);

    PlaylistsView* playlistsView() const { return m_view; }
    int processMode() const { return m_processMode; }
    double processProgress() const { return m_processProgress; }
    // Where messages to the operator go; not owned, none until the channel is given one.
    void setPopupNotifier(PopupNotifier* notifier) { m_popups = notifier; }

    // Whether every playlist of the selection has its file; at the first that has none, asks the
    // operator whether to forget the missing ones and returns false.
    bool checkPlaylistFilesExist();
    // False when the selection is empty or a file is missing; otherwise the selection goes to
    // playback (playlistListSelected) and is cleared.
    bool sendSelectedPlaylists();
    // The model's selected playlists, or every playlist of the folder, sent as above.
    Q_INVOKABLE bool sendModelSelection();
    Q_INVOKABLE bool sendFolderPlaylists();
    void updateView();

    static void registerQmlType(const QmlModule& module);

signals:
    void playlistListSelected(std::vector<TYDbPlaylistInfo> playlistInfos);
    void playlistEditClicked(TYDbPlaylistInfo playlistInfo);
    void scanCanceled();
    void processProgressChanged();
    void processModeChanged();
    // The playlist the clip manager's selected takes go to.
    void playlistChosen(TYDbPlaylistInfo info);
    void pathAdded(TYDbPathInfo info);
    void pathDeleted(TYInt64 pathId, TYInt64 parentPathId);

public slots:
    void deletePlaylists();
    void renamePlaylist(QString name);
    void newPlaylist();
    void editPlaylist();
    void scanForPlaylists();
    void addTakesToPlaylist();
    void cancelProcess();
    void onPathDeleted(TYInt64 pathId, TYInt64 parentPathId);
    void onPathRenamed(TYDbPathInfo info);
    void onPathAdded(TYDbPathInfo info);

private slots:
    void resetProcessProgress();
    void setProcessProgress(double progress);
    void removeNotExistingPlaylists();

private:
    // The playlist's file is known to the database and is a file on disk.
    bool playlistFileExists(const TYDbPlaylistInfo& playlist);
    void setProcessMode(int mode);
    void post(PopupBox::NotificationType type, const QString& message,
              void (PlaylistManager::*onAccept)() = nullptr);

    TessarayDriveDB& m_db;
    const int m_channel;
    PlaylistsView* m_view;
    PopupNotifier* m_popups = nullptr;
    int m_processMode = noProcess;
    double m_processProgress = 0.0;
    std::vector<TYDbPlaylistInfo> m_selection;
    TaskThreads m_tasks; // last: waited for before the rest goes
};
