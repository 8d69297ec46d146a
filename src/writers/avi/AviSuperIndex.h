#pragma once
// The super index ("indx" in a stream's header list) of one stream, kept in memory: one entry
// for each standard index chunk of the stream. The table is reserved in full in the header and
// rewritten in place, count and entries in one piece, each time an index chunk is added or the
// chunks of a segment are merged into one.

#include <cstddef>
#include <cstdint>
#include <vector>

class AviSuperIndex {
public:
    // Entries the table has room for: about 4 TB of segments.
    static constexpr uint32_t kEntries = 4096;
    // The size of the "indx" chunk, after its own 8 bytes.
    static constexpr uint32_t kChunkSize = 24 + kEntries * 16;

    struct Entry {
        uint64_t offset; // of the standard index chunk
        uint32_t size; // of that chunk, with its 8-byte header
        uint32_t duration; // frames, or samples of sound
    };

    // The table's bytes when reserved: a super index for chunks `chunkId`, with no entry.
    static std::vector<uint8_t> emptyChunk(const char* chunkId);

    // Starts over for a table whose entries-in-use field is at `countPosition`.
    void reset(int64_t countPosition, const char* chunkId);
    // The entries from here on belong to the segment being written.
    void beginSegment() { m_segmentFirst = m_entries.size(); }
    void add(const Entry& entry);
    // Replaces the entries of the segment being written with `whole`.
    void mergeSegment(const Entry& whole);

    size_t size() const { return m_entries.size(); }
    size_t segmentEntries() const { return m_entries.size() - m_segmentFirst; }
    // Frames (or samples) the entries cover together.
    uint64_t duration() const { return m_duration; }

    int64_t countPosition() const { return m_countPosition; }
    // The bytes from the entries-in-use field to the last entry the file may hold: entries freed
    // by a merge are cleared. Call again only after the previous bytes reached the file.
    std::vector<uint8_t> tableBytes();

private:
    int64_t m_countPosition = 0;
    char m_chunkId[4] = {};
    std::vector<Entry> m_entries;
    size_t m_segmentFirst = 0;
    size_t m_entriesInFile = 0;
    uint64_t m_duration = 0;
};
