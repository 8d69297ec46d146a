#pragma once
// What the sample-entry readers share: big-endian loads, the verdict on an entry, and a walk
// over the child atoms laid back to back inside an entry. Every size in an entry comes from the
// file, so each one is checked against the bytes really there before anything is read through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace movbytes {

inline uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint64_t be64(const uint8_t* p) { return uint64_t(be32(p)) << 32 | be32(p + 4); }

} // namespace movbytes

// What became of a sample entry. Unsupported: a kind the system does not play, so the track is
// left out as a foreign track may be. Damaged: a size or a field runs past the entry's bytes.
enum class MovEntryVerdict { Used, Unsupported, Damaged };

// One child atom: its four-character type and its body (the bytes after its 8-byte header).
struct MovChildAtom {
    uint32_t type = 0;
    std::span<const uint8_t> body;
};

// Walks the atoms of `bytes` in order while more than 8 bytes remain, so the 4-byte zero
// terminator some writers put after the last child ends the walk. An atom whose size is below
// its header or runs past the end stops the walk and marks it damaged.
class MovChildWalk {
public:
    explicit MovChildWalk(std::span<const uint8_t> bytes) : m_rest(bytes) {}

    std::optional<MovChildAtom> next();
    bool damaged() const { return m_damaged; }

private:
    std::span<const uint8_t> m_rest;
    bool m_damaged = false;
};

// The entry's own header checked: its size field at least 8 and within `bytes`. The entry is
// cut to that size and its type returned; nothing (and `problem` set) when the header is damaged.
std::optional<std::span<const uint8_t>> movEntryBytes(std::span<const uint8_t> bytes, uint32_t* type,
                                                      std::string* problem);

// Sets `problem` (when given) and answers Damaged, so readers can return in one line.
MovEntryVerdict movEntryDamaged(std::string* problem, const std::string& why);
