#pragma once
// A QuickTime/MP4 movie opened for reading: its atom tree, movie header, tracks with their
// sample tables, and sample reads. All file access goes through the caller's cached reader;
// the layer never opens a file itself and never writes. In-place editors get file offsets
// (Atom::offset, Track::firstEditOffset, SampleLocation::offset) and write through their own
// stream.
//
// Every size, count and offset taken from the file is checked against the bytes really there.
// A damaged or unsupported movie makes open() return false with error() naming the atom at
// fault; a read that the tables or the file cannot satisfy returns false the same way. No
// exception leaves the layer.
//
//   CachedReader reader(&inputFile);
//   mp4::Mp4File movie(reader);
//   if (!movie.open()) log(movie.error());
//   for (const mp4::Track& track : movie.tracks()) ...
//   const mp4::Atom* avcC = movie.find("moov.trak[0].mdia.minf.stbl.stsd.avc1.avcC");
//
// Thread use: one thread at a time (the reader keeps a position).

#include "mp4/Mp4Atom.h"
#include "mp4/Mp4SampleTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace mp4 {

// PCM runs: a read of a PCM track returns at most this many sample frames.
constexpr uint32_t kMaxPcmRunFrames = 8192;

// 'mvhd'.
struct MovieHeader {
    const Atom* atom = nullptr;
    uint8_t version = 0; // 1: 64-bit times and duration
    uint64_t creationTime = 0;
    uint64_t modificationTime = 0;
    uint32_t timeScale = 0;
    uint64_t duration = 0; // in timeScale units
};

struct Track {
    uint32_t index = 0;         // position among the movie's 'trak' atoms ("moov.trak[index]")
    const Atom* trak = nullptr;
    // 'tkhd' (its atom is trak->find("tkhd")).
    uint8_t headerVersion = 0;
    uint32_t trackId = 0;
    uint64_t duration = 0;      // in movie time-scale units
    float width = 0, height = 0;
    // 'mdhd'.
    uint8_t mediaHeaderVersion = 0;
    uint32_t timeScale = 0;
    uint64_t mediaDuration = 0; // in timeScale units
    // The subtype of the media handler ('vide', 'soun', 'tmcd', 'clcp' ...), 0 without one.
    uint32_t handler = 0;
    // The type of the first sample description entry ('avc1', 'in24' ...), 0 without one.
    uint32_t mediaDataName = 0;
    uint32_t entryCount = 0;
    const Atom* firstEntry = nullptr;
    // The first edit of 'edts.elst': its media time (-1 for an empty edit; 0 without an edit
    // list) and the file offset of the entry (segment duration there, media time after it).
    bool hasEdit = false;
    uint8_t editVersion = 0;
    int64_t firstEditMediaTime = 0;
    int64_t firstEditOffset = -1;
    // PCM tracks (the only entry is 'twos', 'sowt', 'in24', 'in32' or 'lpcm'): bytes of one sample
    // frame, which is one sample; 0 for other tracks.
    uint32_t pcmFrameSize = 0;
    SampleTable samples;
};

class Mp4File {
public:
    // Reads through `reader`, which must outlive this object.
    explicit Mp4File(CachedReaderBase& reader) : m_source(reader) {}
    Mp4File(const Mp4File&) = delete;
    Mp4File& operator=(const Mp4File&) = delete;

    // Reads the atom tree, the movie header and every track. False (with error()) for a file
    // that is not a movie, is damaged, is fragmented or has a compressed movie atom.
    bool open();
    // What went wrong last.
    const std::string& error() const { return m_error; }

    // Top-level atoms (mdat, moov ...) are the root's children; see Atom::find for paths.
    const Atom& root() const { return m_root; }
    const Atom* find(std::string_view path) const { return m_root.find(path); }
    const MovieHeader& movieHeader() const { return m_movieHeader; }
    const std::vector<Track>& tracks() const { return m_tracks; }
    // Null when no track has this id.
    const Track* trackById(uint32_t trackId) const;

    // The bytes of an atom, its header included (so offsets counted from the atom's start
    // apply), or of its body only.
    bool readAtom(const Atom& atom, std::vector<uint8_t>& bytes);
    bool readBody(const Atom& atom, std::vector<uint8_t>& bytes);
    // The decoder-specific information of the 'esds' of the first sample entry, or of the
    // 'esds' inside its 'wave' atom (for AAC the AudioSpecificConfig). False when there is none.
    bool esConfiguration(const Track& track, std::vector<uint8_t>& config);

    // Reads sample `sampleId` (1-based) into `buffer`, at most `size` bytes; `size` receives the
    // bytes read. For a PCM track the read is a run from that sample frame: min(size, the bytes
    // up to the end of its chunk, kMaxPcmRunFrames frames). The optional outputs receive the
    // sample's composition offset and its sync flag.
    bool readSample(const Track& track, uint64_t sampleId, uint8_t* buffer, uint32_t& size,
                    int64_t* compositionOffset = nullptr, bool* isSync = nullptr);

private:
    void readMovieHeader();
    void readTrack(Atom& trak, uint32_t index);
    std::vector<uint8_t> body(const Atom& atom, size_t minimum, const std::string& path);
    bool fail(std::string message);

    Mp4Source m_source;
    Atom m_root;
    MovieHeader m_movieHeader;
    std::vector<Track> m_tracks;
    std::string m_error;
};

} // namespace mp4
