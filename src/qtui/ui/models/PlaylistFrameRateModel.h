#pragma once
// The frame rates the playlist being edited may be switched to, as the playlist settings' rate
// buttons: a 1080 playlist moves between a progressive rate and the interlaced format of twice
// that rate (25p and 50i, 29.97p and 59.94i, 30p and 60i); any other playlist shows its own rate
// only. A click writes the chosen rate, and for 1080 playlists the matching scan, into the
// playlist's record. The playlist editor owns the model and hands it each playlist it loads or
// clears. GUI thread only.

#include "playback/TessarayPlaylist.h"

#include <QAbstractListModel>

#include <vector>

class PlaylistFrameRateModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct FrameRateChoice {
        int frameRate = 0; // frame-rate code
        bool interlaced = false;
    };

    explicit PlaylistFrameRateModel(QObject* parent = nullptr);

    const std::vector<FrameRateChoice>& choices() const { return m_choices; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // The choices of the playlist's raster and rate; none for an empty pointer.
    void updateModel(TessarayPlaylist::TPlaylist playlist);
    // Switches the playlist to the row's rate (and scan); every row's "isSelected" is read again.
    void handleClickByIndex(int index);

signals:
    void frameRateChanged();

private:
    std::vector<FrameRateChoice> m_choices;
    TessarayPlaylist::TPlaylist m_playlist;
};
