#pragma once
// A playback clip of one media file or recording folder, read through the one reader the reader
// factory finds for it (or the reader the playlist already holds). Its path is the stored form
// ("E:\media\take01.mov"), read through the drive map. Opening registers the file in the clip
// database when it has no row there, and finds the frame-to-IRIG database beside it
// ("E:\media\take01.db"), whose times the reader thread gives the frames.

#include "playback/TessarayPlaybackClip.h"
#include "readers/MediaReaderFactory.h"

#include <QImage>

class TessarayDriveDB;

class TessaraySinglePlaybackClip final : public TessarayPlaybackClip {
public:
    // `driveDb` is not owned and may be null for a clip that no database knows.
    TessaraySinglePlaybackClip(TessarayDriveDB* driveDb, std::string path);
    // Stops the threads, then closes the media.
    ~TessaraySinglePlaybackClip() override;

    void getTakeInfo(TYDbTakeInfo& take) override { take = m_takeInfo; }
    bool hasIrigDatabase() override { return !m_irigDbPath.empty(); }
    // The take record is the file's row in the clip database; a file without one gets a row (in
    // no project, under its folder, with a thumbnail) made from the clip's media values. A row
    // that cannot be written is logged and the clip still opens.
    // Opens the media (with `reader` when given, else through the factory with the format code)
    // and takes the media values from `take` when given, else from the reader.
    bool open(int32_t formatCode, const TYDbTakeInfo* take, std::shared_ptr<TessarayMediaFileReader> reader) override;
    // Opens the first take's file; the media values come from the reader.
    bool openFromTakes(const std::vector<TYDbTakeInfo>& takes) override;
    bool primeAtCurrentFrame() override;
    bool isSequence() const override { return false; }
    std::shared_ptr<TessarayPlaybackClip> clone() override;
    void addToPlaylistContent(PlaylistContent& content) override;
    // The frame count of the file's row (0 when it has none) into `duration`; true when it
    // differs from the clip's.
    bool hasDurationChanged(uint32_t& duration) override;
    // The first frame of the media as the clip database stores it; null when not open. Reads
    // through the clip's reader, so never while the clip is active.
    QImage getThumbnail();

protected:
    void createReaderThread() override;

private:
    bool openMedia(int32_t formatCode, const TYDbTakeInfo* take, std::shared_ptr<TessarayMediaFileReader> reader);
    bool setMediaInfoFromSource(const TYDbTakeInfo* take);
    void findIrigDatabase();
    void registerInDatabase();
    void unload();

    TessarayDriveDB* m_driveDb;
    TYDbTakeInfo m_takeInfo;
    ReaderMatch m_mediaReader;
    // The native path of the frame-to-IRIG database beside the file; empty when there is none.
    std::string m_irigDbPath;
};
