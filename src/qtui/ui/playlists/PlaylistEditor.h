#pragma once
// The one object through which the interface edits a playlist: the playlist's format and timing
// settings, its assets (single clips and still-image sequences) with their order and their in
// and out points, saving to the playlist file and the clip database, and the export of every
// asset's in and out timecode to a CSV file. The editor works in place on a playback playlist:
// every property reads it, every edit changes it, and the clip and frame-rate models that QML
// shows are refreshed from it.
//
// A playlist can be a channel's loaded playlist (the interface edits what a channel plays). The
// channel's playback engine then clocks it from the thread pool, so an edit must not change the
// clip list under a tick: every edit of a playlist that one of the engines given to
// addPlaybackEngine holds runs under that engine's playlist lock. Everything else runs on the
// GUI thread.
//
// Saving writes the file first and updates the database row only after a good write; a folder
// that the clip database does not know, or a file that cannot be written, is reported to the
// operator and leaves the row as it was.

#include "playback/TessarayPlaylist.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYDbTakeInfo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class PlaylistClipModel;
class PlaylistFrameRateModel;
class PopupNotifier;
class TessarayDriveDB;
class TessarayPlaybackMgr;
struct QmlModule;

class PlaylistEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* playlistClipModel READ playlistClipModel CONSTANT)
    Q_PROPERTY(QObject* playlistFrameRateModel READ playlistFrameRateModel CONSTANT)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY playlistChanged)
    Q_PROPERTY(QString resolution READ resolution NOTIFY playlistChanged)
    Q_PROPERTY(QString resolutionDimensions READ resolutionDimensions NOTIFY playlistChanged)
    Q_PROPERTY(bool interlaced READ interlaced NOTIFY playlistChanged)
    Q_PROPERTY(QString frameRate READ frameRate NOTIFY playlistChanged)
    Q_PROPERTY(int frameRateInt READ frameRateInt NOTIFY playlistChanged)
    Q_PROPERTY(int timebase READ timebase NOTIFY playlistChanged)
    Q_PROPERTY(QString pixelFormat READ pixelFormat NOTIFY playlistChanged)
    Q_PROPERTY(QString pixelFormatShort READ pixelFormatShort NOTIFY playlistChanged)
    Q_PROPERTY(bool drop READ drop WRITE setDrop NOTIFY playlistChanged)
    Q_PROPERTY(bool canDrop READ canDrop NOTIFY playlistChanged)
    Q_PROPERTY(bool usePsf READ usePsf WRITE setUsePsf NOTIFY playlistChanged)
    Q_PROPERTY(bool audio READ audio NOTIFY playlistChanged)
    Q_PROPERTY(QString audioType READ audioType NOTIFY playlistChanged)
    Q_PROPERTY(QString start READ start NOTIFY playlistChanged)
    Q_PROPERTY(uint startFrames READ startFrames WRITE setStartFrames NOTIFY playlistChanged)
    Q_PROPERTY(QString end READ end NOTIFY playlistChanged)
    Q_PROPERTY(uint endFrames READ endFrames WRITE setEndFrames NOTIFY playlistChanged)
    Q_PROPERTY(QString duration READ duration NOTIFY playlistChanged)
    Q_PROPERTY(uint durationFrames READ durationFrames NOTIFY playlistChanged)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY playlistChanged)
    Q_PROPERTY(bool soundtrackOn READ soundtrackOn WRITE setSoundtrackOn NOTIFY playlistChanged)
    Q_PROPERTY(bool transitionsOn READ transitionsOn WRITE setTransitionsOn NOTIFY playlistChanged)
    Q_PROPERTY(bool useClipsTimecode READ useClipsTimecode WRITE setUseClipsTimecode NOTIFY playlistChanged)
    Q_PROPERTY(bool isClipTimecodeDisplay READ isClipTimecodeDisplay WRITE setIsClipTimecodeDisplay NOTIFY
                   isClipTimecodeDisplayChanged)
    Q_PROPERTY(bool addAssetBeforeSelected READ addAssetBeforeSelected WRITE setAddAssetBeforeSelected NOTIFY
                   addAssetBeforeSelectedChanged)

public:
    // The database (the system's connection) and the notifier are not owned and outlive the
    // editor; the notifier may be null (refusals are then only logged).
    PlaylistEditor(TessarayDriveDB* database, PopupNotifier* popups, QObject* parent = nullptr);
    ~PlaylistEditor() override;

    static void registerQmlType(const QmlModule& module);

    // What the UI shell calls.
    // Loads the stored playlist's file (its folder + name + ".cpl"); a playlist that cannot be
    // loaded leaves the editor empty.
    void openPlaylist(const TYDbPlaylistInfo& record);
    // Edits the given playlist in place (shared with whoever plays it).
    void setPlaylist(TessarayPlaylist::TPlaylist playlist);
    TessarayPlaylist::TPlaylist getPlaylist() const { return m_playlist; }
    void clearPlaylist();
    // The channels' playback engines, not owned; an engine is removed before it is destroyed.
    void addPlaybackEngine(TessarayPlaybackMgr* engine);
    void removePlaybackEngine(TessarayPlaybackMgr* engine);

    QObject* playlistClipModel() const;
    QObject* playlistFrameRateModel() const;
    PlaylistClipModel* clipModel() const { return m_clipModel; }

    bool hasPlaylist() const { return m_playlist != nullptr; }
    QString resolution() const;
    QString resolutionDimensions() const;
    bool interlaced() const;
    QString frameRate() const;
    int frameRateInt() const;
    int timebase() const;
    QString pixelFormat() const;
    QString pixelFormatShort() const;
    bool drop() const;
    void setDrop(bool on);
    bool canDrop() const;
    bool usePsf() const;
    void setUsePsf(bool on);
    bool audio() const;
    QString audioType() const;
    QString start() const;
    uint startFrames() const;
    void setStartFrames(uint frames);
    QString end() const;
    uint endFrames() const;
    void setEndFrames(uint frames);
    QString duration() const;
    uint durationFrames() const;
    QString playlistName() const;
    bool soundtrackOn() const;
    void setSoundtrackOn(bool on);
    bool transitionsOn() const;
    void setTransitionsOn(bool on);
    bool useClipsTimecode() const;
    void setUseClipsTimecode(bool on);
    bool isClipTimecodeDisplay() const;
    void setIsClipTimecodeDisplay(bool on);
    bool addAssetBeforeSelected() const { return m_addAssetBeforeSelected; }
    void setAddAssetBeforeSelected(bool on);

    // The playlist timecode text of a frame count: at the playlist's timecode base, drop frame
    // only at bases 30 and 60, frames halved at bases 50 and 60; empty without a playlist.
    QString playlistTimecodeText(uint32_t frames) const;

public slots:
    void deleteAllAssets();
    void deleteSelectedAssets();
    bool editSelectedAsset();
    void moveLeft();
    void moveRight();
    void duplicateSelected();
    // An asset's own in and out points, as frames counted from its first frame (-1 clears a
    // point); false without a playlist, for a row outside it or an in point after the out point.
    bool setAssetInOut(int row, int inFrame, int outFrame);
    // The playlist's clips were changed elsewhere (a channel's playback marked an asset's in or
    // out point): the clip model reads them again; the selection stays.
    void refreshAssets();
    // Writes the playlist file in the folder of the record and then updates its database row;
    // false, reported to the operator, when the folder is unknown or the file cannot be written.
    bool save();
    // Saves under a file the operator chose (its folder becomes the playlist's, its name without
    // ".cpl" the playlist's name), as save does. A name with a control character is refused.
    bool saveAs(const QString& file);
    void addAssets(const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& fileNames);
    void addStillSequence(const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& fileNames);
    // One line "in,out" ended by CR LF per asset, no header; false when nothing was written.
    bool exportPlaylistToCSV(const QString& file);
    void backupPlaylistSettings();
    void restorePlaylistSettings();

signals:
    void playlistChanged();
    void assetToEdit(uint handle);
    void isClipTimecodeDisplayChanged();
    void addAssetBeforeSelectedChanged();

private:
    void refreshModels();
    // Runs the edit of the playlist under the playlist lock of the engine that holds it, or
    // directly when none does.
    void edit(const std::function<void(TessarayPlaylist&)>& change);
    // Stores a record value through `change` and emits playlistChanged; nothing without a playlist.
    void setRecordValue(const std::function<void(TessarayPlaylist&)>& change);
    void modelsTakePlaylist();
    uint64_t insertionIndex(const std::vector<int>& sortedSelection) const;
    void reselectAfterInsert(const std::vector<int>& sortedSelection, int shift);
    void showError(const QString& message);
    bool writeAndStore(const std::string& file, const TYDbPlaylistInfo& record,
                       const std::vector<PlaylistClipEntry>& clips, const std::vector<PlaylistSequenceEntry>& sequences);

    TessarayDriveDB* m_database = nullptr;
    PlaylistClipModel* m_clipModel = nullptr;
    PlaylistFrameRateModel* m_frameRateModel = nullptr;
    TessarayPlaylist::TPlaylist m_playlist;
    PopupNotifier* m_popups = nullptr;
    bool m_addAssetBeforeSelected = false;
    TYDbPlaylistInfo m_settingsBackup;
    std::vector<TessarayPlaybackMgr*> m_engines;
};
