#pragma once
// The root of a QuickTime movie and the object through which a writer records one movie
// file. It creates the tracks (one video track, any number of sound tracks, at most one
// timecode and one caption track), writes the head of the file once before the first sample
// ("ftyp", the whole "moov" with the room of every table reserved, the header of an "mdat"
// that runs to the end of the file), hands every sample to its track, and rewrites the tables
// and durations in place every 128 video frames, so that a file whose recording stopped
// without a close still opens with the frames up to the last update.
//
// Used by one thread at a time; results report failures, nothing is thrown.

#include "writers/mov/MdatWriter.h"
#include "writers/mov/MovieAtoms.h"
#include "writers/mov/Trak.h"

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

class Moov : public MovAtom {
public:
    static constexpr uint32_t kRefreshInterval = 128; // video frames between table updates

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

    // With force off, writes only when the frame count is a multiple of 128.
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
    // Commits every buffered chunk and writes the final tables and durations.
    bool finish(uint32_t movieTime);
    bool finishAt(uint32_t unixTime);

    uint32_t frameCount() const { return m_frameCount; }
    size_t audioTrackCount() const { return m_audioTracks.size(); }
    const Trak* videoTrack() const { return m_videoTrack.get(); }
    const Trak* audioTrack(size_t index) const { return index < m_audioTracks.size() ? m_audioTracks[index].get() : nullptr; }
    const Trak* timecodeTrack() const { return m_timecodeTrack.get(); }
    const Trak* captionTrack() const { return m_captionTrack.get(); }

private:
    std::vector<Trak*> tracksInOrder() const;

    Writer& m_writer;
    std::shared_ptr<Mvhd> m_mvhd;
    std::shared_ptr<Trak> m_videoTrack;
    std::shared_ptr<Trak> m_captionTrack;
    std::shared_ptr<Trak> m_timecodeTrack;
    std::vector<std::shared_ptr<Trak>> m_audioTracks;
    uint32_t m_frameCount = 0;
    int32_t m_frameDuration = 0;
    int32_t m_trackCount = 0;
    std::unique_ptr<MdatWriter> m_mdat;
};

std::shared_ptr<Moov> makeMoov(Writer& writer, const MovieParams& params);
