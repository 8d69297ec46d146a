#pragma once
// A QuickTime movie reduced to what the system plays: the tracks the atom layer chooses
// (mp4/MovTracks.h), with what a CineForm track's first sample tells. It reads samples for its
// owner (PCM tracks as runs of sample frames) and finds where long-GOP decoding must restart.
//
// The atom tree and sample tables come from the MP4 read layer over a 128 KiB cached reader, so
// opening a movie costs few system reads. Every size, count and offset taken from the file is
// checked there or here; a damaged movie fails open() with error() saying why.
//
// One owner, one thread at a time: the cached reader keeps a file position.

#include "mp4/MovTracks.h"
#include "mp4/Mp4File.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MovReader {
public:
    MovReader() = default;
    MovReader(const MovReader&) = delete;
    MovReader& operator=(const MovReader&) = delete;

    // Starts with reset(). True when the movie has at least one video track the system plays.
    bool open(const std::string& path);
    // Empties the tables and closes the file.
    void reset();
    // Why the last open() failed.
    const std::string& error() const { return m_error; }

    const MovTracks& tracks() const { return m_tracks; }
    const std::vector<MovVideoTrack>& videoTracks() const { return m_tracks.video; }
    const std::vector<MovAudioTrack>& audioTracks() const { return m_tracks.audio; }
    int32_t numFrames() const { return m_tracks.numFrames; }
    uint64_t startFrameNumber() const { return m_tracks.startFrameNumber; }
    bool timecodeDropFrame() const { return m_tracks.timecodeDropFrame; }
    int32_t timecodeFrameCount() const { return m_tracks.timecodeFrameCount; }
    // -1 when the movie has no timecode track of 4-byte samples.
    int32_t timecodeTrack() const { return m_tracks.timecodeTrack; }
    int32_t timecodeEditOffset() const { return m_tracks.timecodeEditOffset; }
    bool hasCaptions() const { return m_tracks.hasCaptions; }
    int32_t captionTrack() const { return m_tracks.captionTrack; }
    int32_t captionEditOffset() const { return m_tracks.captionEditOffset; }
    // A CineForm track holds two eyes.
    bool stereo() const { return m_stereo; }

    // The samples of a track's table; 0 for an unknown track.
    uint64_t sampleCount(uint32_t trackId) const;
    // The size of sample `sampleId` (1-based); for a PCM track the size of one sample frame;
    // 0 past the table.
    uint32_t getSampleSize(uint32_t trackId, uint64_t sampleId) const;
    // Reads sample `sampleId` into `buffer` (at most `size` bytes; `size` receives the bytes
    // read). A PCM track gives a run of sample frames up to the end of the chunk or 8192 frames.
    bool readSample(uint32_t trackId, uint8_t* buffer, uint32_t& size, uint64_t sampleId,
                    int64_t* renderingOffset = nullptr, bool* isSync = nullptr);
    // The sample index (0-based) at which decoding must start to deliver picture `frame` when
    // the decoder would deliver `nextFrame` next.
    int32_t findDecodeStart(uint32_t trackId, int32_t frame, int32_t nextFrame) const;

private:
    void probeCineForm(MovVideoTrack& video);
    const mp4::Track* track(uint32_t trackId) const;

    InputFile m_file;
    std::unique_ptr<CachedReader> m_reader;
    std::unique_ptr<mp4::Mp4File> m_movie;
    std::string m_error;
    MovTracks m_tracks;
    bool m_stereo = false;
};
