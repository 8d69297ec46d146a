/*
 * Keeps a playlist model in step with the folder the explorer shows and presents it to QML through
 * a sorting proxy. A change of folder or an update refills the whole model, while single
 * additions, renames and deletions patch it in place. Refills, additions and renames end in a
 * sort; selection works on the model itself, not on the proxy's rows.
 */
#include "qtui/ui/playlists/PlaylistsView.h"

#include "library/TessarayDriveDB.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/PlaylistModel.h"
#include "qtui/ui/models/SortControllerProxyModel.h"
#include "utils/Prefs.h"

namespace {

constexpr const char* kListViewKey = "playlists_listview";

} // namespace

PlaylistsView::PlaylistsView(TessarayDriveDB& db, const DriveList& drives, TessarayDriveMgr* driveMgr, QObject* parent)
    : DBExplorerView(db, drives, driveMgr, {}, parent)
    , m_playlists(new PlaylistModel(this))
    , m_playlistProxy(new SortControllerProxyModel(this))
{
    m_playlistProxy->setSourceModel(m_playlists);
    // The base class reports that its folder listing changed; the playlists have to follow it.
    connect(this, &DBExplorerView::firstLevelPathUpdated, this, &PlaylistsView::updatePlaylistModel);
    connect(m_playlists, &PlaylistModel::selectedChanged, this, &PlaylistsView::selectedPlaylistsChanged);
}

void PlaylistsView::registerQmlType(const QmlModule& module) { module.uncreatable<PlaylistsView>("PlaylistsView"); }

QObject* PlaylistsView::playlistModel() const { return m_playlistProxy; }

bool PlaylistsView::isListView() const { return readPrefsBool(kListViewKey, false); }

void PlaylistsView::setIsListView(bool listView)
{
    writePrefsValue(kListViewKey, listView);
    emit isListViewChanged();
}

bool PlaylistsView::getPlaylists(std::vector<TYDbPlaylistInfo>& playlists) const
{
    // The model is handed this view in updatePlaylistModel and can fetch its records here.
    return m_db.getPlaylists(playlists, currentPathId());
}

std::vector<TYDbPlaylistInfo> PlaylistsView::getSelectedPlaylists() const
{
    std::vector<TYDbPlaylistInfo> playlists;
    m_playlists->getSelectedPlaylists(playlists);
    return playlists;
}

bool PlaylistsView::getPlaylistAt(int row, TYDbPlaylistInfo& playlist) const
{
    return m_playlists->getPlaylistAt(row, playlist);
}

const std::vector<TYDbPlaylistInfo>& PlaylistsView::allPlaylists() const { return m_playlists->allPlaylists(); }

void PlaylistsView::selectPlaylist(TYInt64 playlistId)
{
    // Tested before anything is deselected, so an id that is not in the list leaves the present
    // selection alone.
    if (m_playlists->rowOfId(playlistId) < 0)
        return;
    if (!m_playlists->multiSelect())
        m_playlists->selectNone();
    m_playlists->select(playlistId);
}

void PlaylistsView::setMultiSelect(bool on) { m_playlists->setMultiSelect(on); }

void PlaylistsView::update()
{
    // The explorer goes first, because the playlists are read for its current path.
    DBExplorerView::update();
    updatePlaylistModel();
}

void PlaylistsView::selectAll() { m_playlists->selectAll(); }

void PlaylistsView::selectNone() { m_playlists->selectNone(); }

void PlaylistsView::onPlaylistAdded(const TYDbPlaylistInfo& info)
{
    // A scan covers a folder tree, so playlists of other folders are reported here too.
    if (info.path_id != currentPathId())
        return;
    m_playlists->addPlaylist(info);
    sortPlaylists();
}

void PlaylistsView::onPlaylistRenamed(const TYDbPlaylistInfo& info)
{
    if (info.path_id != currentPathId())
        return;
    m_playlists->renamePlaylist(info.id, info.name);
    sortPlaylists();
}

// Just the id arrives, so there is no folder to compare as for additions and renames.
void PlaylistsView::onPlaylistDeleted(TYInt64 playlistId) { m_playlists->removePlaylist(playlistId); }

void PlaylistsView::updatePlaylistModel()
{
    m_playlists->updateModel(*this);
    sortPlaylists();
}

// Passes the proxy its own current order, so a sort direction already chosen survives a refill.
void PlaylistsView::sortPlaylists() { m_playlistProxy->sort(0, m_playlistProxy->sortOrder()); }
