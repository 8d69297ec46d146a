#pragma once
// A QuickTime movie assembled by hand from the atoms, the way a movie lays itself out: the
// file type, the whole movie atom with every table's reserve, the open media data, then
// samples appended chunk by chunk and the tables refreshed in place. One video track (frames
// given by the test), one sound track (PCM, or AAC packets given by the test) and one timecode
// track referenced by the video.

#include "base/FourCC.h"
#include "utils/CachedFileWriter.h"
#include "writers/mov/MdatWriter.h"
#include "writers/mov/MovieAtoms.h"
#include "writers/mov/SampleTables.h"
#include "writers/mov/SoundDescriptions.h"
#include "writers/mov/TimecodeCaptionAtoms.h"
#include "writers/mov/TrackHeaders.h"
#include "writers/mov/VideoDescriptions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct MovieSetup {
    VideoEntry entry = VideoEntry::UncompVide;
    std::vector<std::vector<uint8_t>> frames; // used in turn
    TrakParams video;
    TrakParams sound;   // PCM, or "mp4a" with the AAC packets below
    std::vector<std::vector<uint8_t>> aacPackets; // used in turn, one per video frame
    TrakParams timecode;
    uint32_t brand = 0x71742020; // "qt  "
    uint32_t startFrame = 0; // the start timecode as a frame count
    uint32_t samplesPerFrame = 1600; // PCM samples written with each video frame
};

class HandMadeMovie {
public:
    HandMadeMovie(const std::string& path, const MovieSetup& setup);
    ~HandMadeMovie();

    // One video frame with its sound and timecode, each as a chunk of its own; false, writing
    // nothing, when a table has no room left.
    bool addFrame();
    // Writes the new table entries and durations into the movie atom.
    bool refreshHeaders();
    // Flushes and closes the file without refreshing.
    void close();

private:
    struct Track {
        std::shared_ptr<Tkhd> tkhd;
        std::shared_ptr<Edts> edts;
        std::shared_ptr<Mdhd> mdhd;
        std::shared_ptr<Stts> stts;
        std::shared_ptr<Stsc> stsc;
        std::shared_ptr<FixedSizeStsz> stsz; // or, for sizes that vary, sizes
        std::shared_ptr<Stsz> sizes;
        std::shared_ptr<Stco> stco;
        uint32_t samples = 0;
        uint32_t movieDuration = 0;
        uint32_t mediaDuration = 0;
    };

    std::shared_ptr<MovAtom> buildTrack(Track& track, int32_t id, const TrakParams& params, uint32_t mediaScale,
                                        uint32_t handler, std::vector<std::shared_ptr<MovAtom>> headers,
                                        std::shared_ptr<MovAtom> entry, uint32_t sampleDuration, uint32_t sampleSize,
                                        std::shared_ptr<Tref> tref);
    static bool hasRoom(const Track& track, uint32_t samples);
    bool appendChunk(Track& track, const std::vector<uint8_t>& data, uint32_t samples, uint32_t movieDuration,
                     uint32_t mediaDuration);
    bool refresh(Track& track);

    MovieSetup m_setup;
    FILE* m_file = nullptr;
    std::unique_ptr<CachedFileWriter> m_writer;
    std::unique_ptr<MdatWriter> m_mdat;
    std::shared_ptr<Mvhd> m_mvhd;
    Track m_video, m_sound, m_timecode;
    std::vector<uint8_t> m_pcm;
};
