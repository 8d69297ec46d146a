#pragma once
// The playlists of one clip-database folder, as the playlist manager's grid and list show them:
// each playlist's name, rate, raster, drop flag and duration as display texts made on every
// request from its record, and the selection by playlist id (MultiSelectableModel). Rows keep
// the order the database gave them; a proxy sorts. GUI thread only.

#include "qtui/ui/models/RecordListModel.h"
#include "utils/TYDbPlaylistInfo.h"

#include <QString>

#include <string>
#include <vector>

class PlaylistFolder;

inline TYInt64 recordId(const TYDbPlaylistInfo& playlist) { return playlist.id; }

class PlaylistModel : public RecordListModel<TYDbPlaylistInfo> {
    Q_OBJECT

public:
    explicit PlaylistModel(QObject* parent = nullptr);

    // Reloads the rows from the folder, keeping the selection of the playlists still there.
    void updateModel(const PlaylistFolder& folder);

    // Cleared, then the selected rows' records in row order (not in the order of selection).
    void getSelectedPlaylists(std::vector<TYDbPlaylistInfo>& playlists) const;
    // False for a row outside the list.
    bool getPlaylistAt(int row, TYDbPlaylistInfo& playlist) const;
    const std::vector<TYDbPlaylistInfo>& allPlaylists() const { return m_rows; }
    // Appends the record unless a row has its id.
    void addPlaylist(const TYDbPlaylistInfo& playlist);
    void renamePlaylist(TYInt64 id, const std::string& name);
    // The row the playlist had, -1 when none; its id leaves the selection without selectedChanged.
    int removePlaylist(TYInt64 id);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // The first selected playlist's name as stored: the rename dialog's starting text.
    QString currentText() const;
};
