/*
 * Keeps a stream's super index entries in memory and serialises them as little-endian bytes for
 * the file. The caller places the reserved chunk, gives the count field's position to reset, and
 * later writes the table bytes there; nothing here touches the file.
 */
#include "writers/avi/AviSuperIndex.h"

#include <algorithm>
#include <cstring>

namespace {

void store32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// Entries-in-use, chunk id and 12 reserved bytes come before the first entry.
constexpr size_t kCountToFirstEntry = 20;

} // namespace

std::vector<uint8_t> AviSuperIndex::emptyChunk(const char* chunkId)
{
    std::vector<uint8_t> chunk(8 + kChunkSize, 0);
    std::memcpy(chunk.data(), "indx", 4);
    store32(chunk.data() + 4, kChunkSize);
    chunk[8] = 4; // longs per entry; index sub-type and type 0: an index of indexes
    std::memcpy(chunk.data() + 16, chunkId, 4);
    return chunk;
}

void AviSuperIndex::reset(int64_t countPosition, const char* chunkId)
{
    m_countPosition = countPosition;
    std::memcpy(m_chunkId, chunkId, 4);
    m_entries.clear();
    m_segmentFirst = 0;
    m_entriesInFile = 0;
    m_duration = 0;
}

void AviSuperIndex::add(const Entry& entry)
{
    m_entries.push_back(entry);
    m_duration += entry.duration;
}

// With 25-frame entries at 2, 3 and 4 and the segment starting at 2, 75 frames are subtracted, two
// entries stay, and `whole` becomes entry 2.
void AviSuperIndex::mergeSegment(const Entry& whole)
{
    for (size_t i = m_segmentFirst; i < m_entries.size(); ++i)
        m_duration -= m_entries[i].duration;
    m_entries.resize(m_segmentFirst);
    add(whole);
}

std::vector<uint8_t> AviSuperIndex::tableBytes()
{
    // The larger count makes the write cover stale entries: going from 5 to 3 still yields 20 + 80
    // bytes, the last 32 of them zero.
    const size_t entries = std::max(m_entries.size(), m_entriesInFile);
    std::vector<uint8_t> bytes(kCountToFirstEntry + entries * 16, 0);
    store32(bytes.data(), uint32_t(m_entries.size()));
    std::memcpy(bytes.data() + 4, m_chunkId, 4);
    uint8_t* at = bytes.data() + kCountToFirstEntry;
    for (const Entry& entry : m_entries) {
        store32(at, uint32_t(entry.offset));
        store32(at + 4, uint32_t(entry.offset >> 32));
        store32(at + 8, entry.size);
        store32(at + 12, entry.duration);
        at += 16;
    }
    m_entriesInFile = m_entries.size();
    return bytes;
}
