#pragma once
// Byte access for the movie parser: exact reads at file offsets through the program's cached
// reader, and big-endian field decoding. A read that the file cannot satisfy in full fails,
// so no parser ever works on bytes that are not there.

#include "utils/CachedReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mp4 {

class Mp4Source {
public:
    explicit Mp4Source(CachedReaderBase& reader) : m_reader(reader) {}

    int64_t size() { return m_reader.size(); }
    // Whether [offset, offset + length) lies inside the file.
    bool holds(int64_t offset, uint64_t length);
    // Exactly `length` bytes at `offset` into `out`; false when the file holds fewer.
    bool read(int64_t offset, uint8_t* out, size_t length);
    bool read(int64_t offset, size_t length, std::vector<uint8_t>& out);

private:
    CachedReaderBase& m_reader;
};

inline uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint64_t be64(const uint8_t* p) { return uint64_t(be32(p)) << 32 | be32(p + 4); }

} // namespace mp4
