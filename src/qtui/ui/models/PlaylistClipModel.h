#pragma once
// The assets of the playlist being edited, one row per clip in playlist order: each clip's name,
// thumbnail take, own in, out and duration timecodes, its place on the playlist's timeline and
// its share of the playlist's length, all read afresh from the playlist on every request. The
// selection is a list of row numbers in the order they were selected, which the playlist editor
// edits by. The editor owns the model and hands it every new state of the playlist. GUI thread.

#include "playback/TessarayPlaylist.h"

#include <QAbstractListModel>
#include <QList>

class TessarayDriveDB;

class PlaylistClipModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QList<int> selectedIndices READ selectedIndices NOTIFY selectedChanged)
    Q_PROPERTY(int numSelected READ numSelected NOTIFY selectedChanged)
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)

public:
    // The database (not owned, may be null) finds a clip's take for its thumbnail.
    explicit PlaylistClipModel(TessarayDriveDB* database, QObject* parent = nullptr);

    QList<int> selectedIndices() const { return m_selected; }
    int numSelected() const { return int(m_selected.size()); }
    int size() const { return rowCount(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // For the editor.
    void select(int row);
    void deselect(int row);
    void clearSelection();
    // The playlist has already lost (got) the clip of that row.
    void notifyRowRemoved(int row);
    void notifyRowInserted(int row);

public slots:
    // The selection is left as it is: the editor adjusts it.
    void updateModel(TessarayPlaylist::TPlaylist playlist);
    void handleClickByIndex(int index);

signals:
    void selectedChanged();
    void sizeChanged();

private:
    void selectionChangedAt(int row);
    QString timelineText(uint32_t frames) const;

    TessarayPlaylist::TPlaylist m_playlist;
    // The rows the views were told of: the playlist changes before the editor announces it, and
    // a view must see the old count until the announcement ends.
    int m_rowCount = 0;
    QList<int> m_selected;
    TessarayDriveDB* m_database = nullptr;
};
