#pragma once
// A playback clip of one media file or recording folder, read through the one reader the reader
// factory finds for it (or the reader the playlist already holds).

#include "playback/TessarayPlaybackClip.h"
#include "readers/MediaReaderFactory.h"

class TessaraySinglePlaybackClip final : public TessarayPlaybackClip {
public:
    explicit TessaraySinglePlaybackClip(std::string path);
    // Stops the threads, then closes the media.
    ~TessaraySinglePlaybackClip() override;

    void getTakeInfo(TYDbTakeInfo& take) override { take = m_takeInfo; }
    // Opens the media (with `reader` when given, else through the factory with the format code)
    // and takes the media values from `take` when given, else from the reader.
    bool open(int32_t formatCode, const TYDbTakeInfo* take, std::shared_ptr<TessarayMediaFileReader> reader) override;
    // Opens the first take's file; the media values come from the reader.
    bool openFromTakes(const std::vector<TYDbTakeInfo>& takes) override;
    bool primeAtCurrentFrame() override;
    bool isSequence() const override { return false; }
    std::shared_ptr<TessarayPlaybackClip> clone() override;
    void addToPlaylistContent(PlaylistContent& content) override;

protected:
    void createReaderThread() override;

private:
    bool openMedia(int32_t formatCode, const TYDbTakeInfo* take, std::shared_ptr<TessarayMediaFileReader> reader);
    bool setMediaInfoFromSource(const TYDbTakeInfo* take);
    void unload();

    TYDbTakeInfo m_takeInfo;
    ReaderMatch m_mediaReader;
};
