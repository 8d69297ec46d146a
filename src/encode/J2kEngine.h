#pragma once
// The JPEG 2000 coding engine: one 4:2:2 picture (or field) in, one codestream out, written
// into a bounded memory target. Lossy codestreams follow the single-tile broadcast profile at
// main level 5 (CPRL order, five levels, 9/7 wavelet, 32x32 code blocks, 256x256 precincts with
// 128x128 at the lowest resolution) and stay within a byte budget; lossless ones use the 5/3
// wavelet. OpenJPEG does the coding.

#include <cstddef>
#include <cstdint>

// Takes the engine's bytes into a fixed block; a write that would pass its capacity is refused
// whole, which ends the codestream.
class J2kMemoryTarget {
public:
    J2kMemoryTarget(uint8_t* destination, int32_t capacity) : m_destination(destination), m_capacity(capacity) {}

    bool write(const uint8_t* data, int32_t count);
    int32_t written() const { return m_written; }
    uint8_t* data() const { return m_destination; }

private:
    uint8_t* m_destination;
    int32_t m_written = 0;
    int32_t m_capacity;
};

// A 4:2:2 picture as interleaved Cb Y Cr Y samples: 8-bit (UYVY) or 16-bit little-endian
// samples aligned high, of which `precision` bits are taken.
struct J2kSource {
    const uint8_t* firstLine = nullptr;
    ptrdiff_t lineStep = 0; // bytes from one coded line to the next (two lines for a field)
    int32_t width = 0;
    int32_t height = 0; // coded lines
    bool sixteenBit = false;
    int32_t precision = 8;
};

struct J2kCoding {
    bool lossless = false;
    int32_t maxBytes = 0; // budget of the codestream; 0 none
};

// Appends one codestream to `target`; false when the engine fails or the target refuses.
bool encodeJ2kCodestream(const J2kSource& source, const J2kCoding& coding, J2kMemoryTarget& target);
