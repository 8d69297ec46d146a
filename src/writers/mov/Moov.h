#pragma once
// The root of a QuickTime movie and the object through which a writer records one movie
// file. It creates the tracks (one video track, any number of sound tracks, at most one
// timecode and one caption track), writes the head of the file once before the first sample
// ("ftyp", the whole "moov" with the room of every table reserved, the header of an "mdat"
// that runs to the end of the file), hands every sample to its track, and refreshes the movie
// atom once a second of video: every track appends what it holds, so that all of them end at
// the same frame, and once those bytes reached the file the tables and durations are rewritten
// in place. A file whose recording stopped without a close (a crash) thus opens with every
// frame up to the last refresh, all tracks of the same duration; a second is the most a crash
// loses, for a few small writes a second.
//
// After a failed write (a full disk) the movie ends with the frames whose samples reached the
// file: at the close every track is cut back to the last frame that all of them hold there.
//
// Used by one thread at a time; results report failures, nothing is thrown.

#include "writers/mov/MdatWriter.h"
#include "writers/mov/MovieAtoms.h"
#include "writers/mov/Trak.h"

#include <functional>
#include <memory>
#include <vector>

struct MovieParams {
    int32_t timeScale = 0;
    uint32_t creationTime = 0;     // Unix seconds
    uint32_t modificationTime = 0; // Unix seconds
};

// Seconds since 1904 of a Unix time, in unsigned 32-bit arithmetic.
constexpr uint32_t kMovieEpochOffset = 2082844800u;
constexpr uint32_t toMovieTime(uint32_t unixTime) { return unixTime + kMovieEpochOffset; }

// The sound position (sample frames) at which a video frame starts.
using SoundPosition = std::function<uint64_t(uint32_t frame)>;

class Moov : public MovAtom {
public:
    Moov(Writer& writer, const MovieParams& params);

    // Creates the track its FourCC selects (times in Unix seconds). False for an unknown FourCC,
    // a second video, timecode or caption track, a track after start, or parameters that give
    // no sample description.
    bool addTrack(const TrakParams& params);
    // Writes "ftyp" with the brand, the movie atom and the media-data header. Once.
    bool start(uint32_t brand);
    bool started() const { return m_mdat != nullptr; }

    // keyFrame, compositionOffset and dependency matter to long-GOP video only.
    bool addVideoFrame(const uint8_t* data, uint32_t length, bool keyFrame = true, int32_t compositionOffset = 0,
                       uint8_t dependency = 0);
    bool addFrame(const uint8_t* data, uint32_t length, size_t audioIndex);
    bool addTimecodeFrame(const uint8_t* data);
    bool addCaptionFrame(const uint8_t* data, uint32_t length);

    // Video frames between refreshes: a second's worth (rounded up), 1 without a video track.
    uint32_t refreshInterval() const { return m_refreshInterval; }
    // With force off, a refresh once the frame count has reached a multiple of the refresh
    // interval and the video shows every frame it received (long-GOP video waits for the
    // pictures shown before its last reference picture, up to another interval), else nothing:
    // every track commits what it holds, so that every track ends on the same frame, and the tables are written once all
    // of it reached the file (false, the tables as they were, when it did not). With force on,
    // closes the chunk the video track writes through, if any, and writes the tables of what
    // is committed.
    bool updateHeaders(uint32_t unixTime, bool force);
    // The video frame at or before `frame` at which the movie can be cut.
    uint32_t getCutFrame(uint32_t frame, Reader& reader) const;
    // Cuts every track back (video, timecode and captions to `videoFrame`, sound to
    // `audioPosition` sample frames; AAC tracks to the access units that end at or before
    // it), makes the greatest offset the tracks return the new end
    // of the data and rewrites the tables. False, with the end and the frame count unchanged,
    // when a track cannot be cut there. Call updateHeaders with force first, and read the file
    // with everything written flushed.
    bool cutAtFrame(uint32_t videoFrame, uint32_t audioPosition, Reader& reader);
    // Commits every buffered chunk and writes the final tables and durations. When a write
    // failed, cuts every track back to the last frame whose samples all reached the file first
    // (sound tracks to that frame's `soundPosition`, the frame's 48 kHz time when not given),
    // writes the tables of that, and returns false.
    bool finish(uint32_t movieTime, const SoundPosition& soundPosition = {});
    bool finishAt(uint32_t unixTime, const SoundPosition& soundPosition = {});

    uint32_t frameCount() const { return m_frameCount; }
    size_t audioTrackCount() const { return m_audioTracks.size(); }
    const Trak* videoTrack() const { return m_videoTrack.get(); }
    const Trak* audioTrack(size_t index) const { return index < m_audioTracks.size() ? m_audioTracks[index].get() : nullptr; }
    const Trak* timecodeTrack() const { return m_timecodeTrack.get(); }
    const Trak* captionTrack() const { return m_captionTrack.get(); }

private:
    std::vector<Trak*> tracksInOrder() const;
    bool isSound(const Trak* track) const;
    // Appends every chunk the tracks held while the video track's chunk was open.
    bool placeHeldChunks();
    // The samples of `track` up to the video frame and sound position given.
    uint32_t samplesAt(const Trak* track, uint32_t frame, uint64_t soundPosition) const;
    void keepWhatReachedTheFile(const SoundPosition& soundPosition);
    bool refreshDue() const;

    Writer& m_writer;
    std::shared_ptr<Mvhd> m_mvhd;
    std::shared_ptr<Trak> m_videoTrack;
    std::shared_ptr<Trak> m_captionTrack;
    std::shared_ptr<Trak> m_timecodeTrack;
    std::vector<std::shared_ptr<Trak>> m_audioTracks;
    uint32_t m_frameCount = 0;
    int32_t m_frameDuration = 0;
    int32_t m_timeScale = 0;
    uint32_t m_refreshInterval = 1;
    uint32_t m_nextRefresh = 1; // the frame count at which a refresh is due
    int32_t m_trackCount = 0;
    std::unique_ptr<MdatWriter> m_mdat;
};

std::shared_ptr<Moov> makeMoov(Writer& writer, const MovieParams& params);
