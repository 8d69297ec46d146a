#pragma once
// A playback clip of still images played as one clip, one open reader per image in play order.
// Its frames count from 0 at timecode 00:00:00:00; its name is the folder of its first image.

#include "playback/TessarayPlaybackClip.h"

class TessaraySequencePlaybackClip final : public TessarayPlaybackClip {
public:
    explicit TessaraySequencePlaybackClip(std::vector<std::string> fileNames);
    // Stops the threads, then closes the readers.
    ~TessaraySequencePlaybackClip() override;

    bool open(int32_t, const TYDbTakeInfo*, std::shared_ptr<TessarayMediaFileReader>) override { return true; }
    // One take per image, same order as the file names; false when an image has no reader.
    bool openFromTakes(const std::vector<TYDbTakeInfo>& takes) override;
    bool primeAtCurrentFrame() override { return true; }
    bool isSequence() const override { return true; }
    std::shared_ptr<TessarayPlaybackClip> clone() override;
    void addToPlaylistContent(PlaylistContent& content) override;

protected:
    void createReaderThread() override;

private:
    std::vector<std::string> m_fileNames;
    std::vector<std::shared_ptr<TessarayMediaFileReader>> m_readers;
    std::vector<TYDbTakeInfo> m_takes;
};
