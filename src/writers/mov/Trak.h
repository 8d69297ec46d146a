#pragma once
// One track of a movie: an atom of the movie tree ("trak" with "tkhd", for video a "tref",
// "edts" and the media subtree) and the engine that lays its samples out in the media data.
//
// Samples gather in a chunk buffer and are appended to the end of the file a chunk at a time
// (the chunk rule of the media kind says how). The entries that describe the appended chunks
// wait in the tables until writeTables puts them into the reserves of the movie atom, which
// the movie asks for at every refresh and at close (each refresh commits the buffer first,
// so that every track ends at the same frame). Before a chunk is committed every
// table is asked for room: a sample that would need more than the reserve holds is refused,
// the track stays as it was, and the movie in the file stays whole.
//
// A track whose chunk rule writes through (ProRes) keeps no copy of its open chunk: each sample
// goes to the end of the file as it comes, at the chunk's aligned start, and the tables enter
// the chunk when it closes. While it is open the other tracks hold the chunks they close, in
// buffers of their own, and the movie appends them right after it.
//
// A failed append is reported in the result; the bookkeeping still advances, so the tables
// keep describing the bytes the track meant to write (the file stays valid up to the last
// table update that reached the disk). The track remembers where each chunk appended since
// the last table update ends, so that after a failed write it can keep exactly the samples
// whose chunks reached the file.

#include "writers/mov/MediaContainers.h"
#include "writers/mov/MovieAtoms.h"

#include <memory>
#include <vector>

class MdatWriter;
class Reader;
class Writer;

class Trak : public MovAtom {
public:
    // Null when the parameters give no sample description or the reserves are too large.
    static std::shared_ptr<Trak> make(MediaKind kind, const TrakParams& params, int32_t trackId, bool withTref);

    Trak(MediaKind kind, const TrakParams& params, int32_t trackId, bool withTref);

    // One sample (for PCM: the sample frames of one video frame). Long-GOP video also takes the
    // key-frame flag, the composition offset and the dependency byte; other tracks ignore them.
    // False, changing nothing, when a fixed-size sample has another size or a table has no
    // room for it; false, with the sample counted, when an append fails.
    bool addFrame(MdatWriter& mdat, const uint8_t* data, uint32_t length, bool keyFrame = true,
                  int32_t compositionOffset = 0, uint8_t dependency = 0);
    // Samples in chunks already appended.
    uint32_t getFrameCount() const { return m_committed; }
    // Samples received: committed and buffered.
    uint32_t samplesReceived() const { return m_committed + m_heldSamples + m_pendingCount; }
    // Whether the samples received show every frame up to the last one's decode time and no
    // later one: long-GOP video whose last sample is a reference picture waits for the pictures
    // shown before it. Always true for other tracks.
    bool endsOnAShownFrame() const;
    // Appends the buffered samples as a chunk (false, logged, when the tables have no room).
    bool commitBuffered(MdatWriter& mdat);
    // Closes the chunk this track is writing to the file, as commitBuffered; true when none is open.
    bool closeOpenChunk(MdatWriter& mdat);
    // Appends the chunks held while another track's chunk was open, in the order they closed.
    bool placeHeld(MdatWriter& mdat);
    // Writes the waiting table entries, the sample count and the durations in place.
    bool writeTables(Writer& writer, uint32_t modificationTime);
    // The committed samples whose chunks end at or before `settledEnd` (at least those the
    // tables in the file hold).
    uint32_t samplesInFile(int64_t settledEnd) const;
    // Forgets the buffer and every committed sample from `samples` on that the tables in the
    // file do not hold yet; a chunk the cut falls in keeps its first samples.
    void keepSamples(uint32_t samples);

    // The frame at or before `frame` at which this track can be cut: the last key frame whose
    // chunk is written for long-GOP video, any frame for the others.
    uint32_t getCutFrame(uint32_t frame, Reader& reader) const;
    // Forgets every sample from `sample` on: samples of a written chunk before it are read back
    // into the buffer. Returns the file offset from which this track's data may be overwritten,
    // or -1 (nothing changed) when the track has fewer samples, or a chunk open or held. The
    // movie closes the open chunk and writes the tables before, so every committed entry can be
    // read back from the file.
    int64_t cutAt(uint32_t sample, Reader& reader);

    int32_t trackId() const { return m_trackId; }
    Tref* tref() const { return m_tref.get(); }
    const MediaTables& tables() const { return m_tables; }

private:
    bool valid() const { return m_mdia != nullptr; }
    bool longGop() const { return m_tables.ctts != nullptr; }
    // Whether the tables have room for the held chunks and, as asked, the pending chunk and one
    // sample written directly (a sync sample with `directKey`).
    struct TableEntries {
        bool pendingChunk = false;
        bool direct = false;
        bool directKey = false;
    };
    bool tablesTake(TableEntries entries) const;
    bool commit(MdatWriter& mdat);
    // Appends zeros up to the alignment; returns where the chunk starts.
    int64_t startChunk(MdatWriter& mdat, bool& ok);
    // Appends a chunk with its alignment, padding and gap; returns where it starts.
    int64_t writeChunk(MdatWriter& mdat, const uint8_t* data, uint32_t length, bool& ok);
    void enterChunk(int64_t offset, uint32_t length, uint32_t samples, const std::vector<uint32_t>& sizes);
    // Enters a chunk whose records are the pending lists, and empties them.
    void enterPending(int64_t offset, uint32_t length, uint32_t samples);
    // Appends a chunk of `samples` samples whose records are the pending lists, and empties
    // them; while another track's chunk is open the chunk is held instead.
    bool appendChunk(MdatWriter& mdat, const uint8_t* data, uint32_t length, uint32_t samples);
    void hold(const uint8_t* data, uint32_t length, uint32_t samples);
    // Writes a sample into the open chunk, opening it at the end of the data first.
    bool writeThrough(MdatWriter& mdat, const uint8_t* data, uint32_t length);
    bool closeChunk(MdatWriter& mdat);
    // Forgets the buffered samples and their records.
    void emptyBuffer();
    void recordSample(uint32_t length, bool keyFrame, int32_t compositionOffset, uint8_t dependency);
    // After a cut: the samples kept end on a key frame's GOP boundary, every one shown.
    void showEveryFrameReceived();
    void keepPending(uint32_t count, Reader& reader);
    bool addStreamed(MdatWriter& mdat, const uint8_t* data, uint32_t length);

    TrakParams m_params;
    int32_t m_trackId;
    ChunkRule m_rule;
    MediaTables m_tables;
    std::shared_ptr<Tkhd> m_tkhd;
    std::shared_ptr<Tref> m_tref;
    std::shared_ptr<Edts> m_edts;
    std::shared_ptr<MovAtom> m_mdia;

    std::vector<uint8_t> m_decoderConfig;  // AAC: the track's own copy, which "esds" refers to
    std::vector<uint8_t> m_buffer;         // allocated once at the chunk capacity
    uint32_t m_fill = 0;
    std::vector<uint32_t> m_pendingSizes;  // sizes of the samples in the buffer
    uint32_t m_pendingCount = 0;
    uint32_t m_committed = 0;
    // Long-GOP video: the records of the buffered samples, and the offset bounds committed.
    std::vector<int32_t> m_pendingOffsets;
    std::vector<uint32_t> m_pendingSyncs; // 1-based sample numbers of the buffered key frames
    std::vector<uint8_t> m_pendingDependencies;
    uint32_t m_keptWithRecords = 0; // leading buffered samples whose records stayed in the tables
    int32_t m_leastOffset = 0;
    int32_t m_greatestOffset = 0;
    // Long-GOP video: the latest presentation time (decode time and composition offset) of the
    // samples received; -1 before the first.
    int64_t m_latestShown = -1;
    bool m_refusalLogged = false;
    // The chunks appended since the last table update: where each ends, and the committed
    // count after it.
    struct ChunkEnd {
        int64_t end;
        uint32_t samples;
    };
    std::vector<ChunkEnd> m_unwrittenChunks;
    // A written-through track: where its open chunk starts (-1: none); the pending samples and
    // the fill are the chunk's.
    int64_t m_openOffset = -1;
    // Chunks closed while another track's chunk was open, waiting to be appended after it.
    struct HeldChunk {
        std::vector<uint8_t> bytes;
        uint32_t length;
        uint32_t samples;
        std::vector<uint32_t> sizes; // empty with a fixed size
    };
    std::vector<HeldChunk> m_held;
    uint32_t m_heldSamples = 0;
    std::vector<std::vector<uint8_t>> m_spareBuffers; // held buffers back from the file
    uint32_t m_samplesInTables = 0; // committed samples at the last table update
};
