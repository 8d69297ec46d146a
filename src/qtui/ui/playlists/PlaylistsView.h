#pragma once
// The playlist manager's browser: the database explorer with the playlists of the current
// folder, their multi-selection, sorted by name through a proxy, and the operator's choice
// between a list and a grid (prefs.ini "playlists_listview", shared by every channel).
// GUI thread only.

#include "qtui/ui/clips/DBExplorerView.h"
#include "qtui/ui/models/PlaylistFolder.h"
#include "utils/TYDbPlaylistInfo.h"

#include <QObject>

#include <vector>

class PlaylistModel;
class SortControllerProxyModel;

struct QmlModule;

class PlaylistsView final : public DBExplorerView, public PlaylistFolder {
    Q_OBJECT
    Q_PROPERTY(QObject* playlistModel READ playlistModel CONSTANT)
    Q_PROPERTY(bool isListView READ isListView WRITE setIsListView NOTIFY isListViewChanged)

public:
    PlaylistsView(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr, QObject* parent = nullptr);

    // The sorting proxy QML shows, not the playlist model itself.
    QObject* playlistModel() const;
    PlaylistModel* model() const { return m_playlists; }
    // Read from prefs.ini on every call; every write is stored and announced.
    bool isListView() const;
    void setIsListView(bool listView);

    // The current folder's playlists as the clip database stores them.
    bool getPlaylists(std::vector<TYDbPlaylistInfo>& playlists) const override;
    // The model's selected records, in model order.
    std::vector<TYDbPlaylistInfo> getSelectedPlaylists() const;
    bool getPlaylistAt(int row, TYDbPlaylistInfo& playlist) const;
    const std::vector<TYDbPlaylistInfo>& allPlaylists() const;
    // Adds the id to the selection when the list holds it; in single selection it replaces it.
    void selectPlaylist(TYInt64 playlistId);
    void setMultiSelect(bool on);

    static void registerQmlType(const QmlModule& module);

public slots:
    // The explorer's update, then the playlists of the current folder anew.
    void update() override;
    void selectAll();
    void selectNone();
    // Each only for a playlist of the current folder.
    void onPlaylistAdded(const TYDbPlaylistInfo& info);
    void onPlaylistRenamed(const TYDbPlaylistInfo& info);
    void onPlaylistDeleted(TYInt64 playlistId);

signals:
    void isListViewChanged();
    void selectedPlaylistsChanged();

private slots:
    void updatePlaylistModel();

private:
    void sortPlaylists();

    PlaylistModel* m_playlists;
    SortControllerProxyModel* m_playlistProxy;
};
