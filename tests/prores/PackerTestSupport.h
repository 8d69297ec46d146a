#pragma once
// Buffers for packer tests: destinations with a guard pattern around them, 16-byte aligned
// macroblocks and alpha planes, and the implementations to run (scalar, and SSE4.1 when the
// processor has it).

#include "prores/ProResSimd.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// `lines` lines of `pitch` bytes starting `misalign` bytes after a 16-byte boundary, inside a
// larger block filled with a guard byte, so that any byte written outside shows.
class TestImage {
public:
    TestImage(int32_t pitch, int lines, int misalign = 0, uint8_t guard = 0xa5)
        : pitch_(pitch), storage_(size_t(pitch) * size_t(lines) + 64, guard)
    {
        const auto base = reinterpret_cast<uintptr_t>(storage_.data());
        offset_ = ((16 - base % 16) % 16) + 16 + size_t(misalign);
    }
    uint8_t* data() { return storage_.data() + offset_; }
    uint8_t* line(int l) { return data() + ptrdiff_t(l) * pitch_; }
    int32_t pitch() const { return pitch_; }
    // Everything, guard bytes included.
    const std::vector<uint8_t>& storage() const { return storage_; }
    // Offset of a byte of the image within storage().
    size_t offsetOf(int line, int byte) const { return offset_ + size_t(line) * pitch_ + byte; }

    uint16_t word(int line, int byte) const { return uint16_t(at(line, byte) | at(line, byte + 1) << 8); }
    float f32(int line, int byte) const
    {
        float f;
        std::memcpy(&f, &storage_[offsetOf(line, byte)], sizeof f);
        return f;
    }
    uint8_t at(int line, int byte) const { return storage_[offsetOf(line, byte)]; }

private:
    int32_t pitch_;
    std::vector<uint8_t> storage_;
    // An offset rather than a pointer: a copy reads its own bytes (it may not be aligned).
    size_t offset_;
};

// One decoded macroblock: room for twelve full-size blocks.
struct alignas(16) TestMacroblock {
    int16_t s[12 * 64] = {};
    void fill(int16_t value)
    {
        for (int16_t& v : s)
            v = value;
    }
    void randomise(std::mt19937& rng, int lo, int hi)
    {
        std::uniform_int_distribution<int> d(lo, hi);
        for (int16_t& v : s)
            v = int16_t(d(rng));
    }
};

// A full-resolution alpha plane of 16 lines, wide enough for 16 float samples per line.
struct alignas(16) TestAlpha {
    static constexpr uint32_t kPitch = 80;
    uint8_t bytes[16 * kPitch] = {};
    // Random valid floats in [0, 1): their bytes serve the 8- and 16-bit planes as well.
    void randomise(std::mt19937& rng)
    {
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        for (size_t i = 0; i < sizeof bytes; i += 4) {
            const float f = d(rng);
            std::memcpy(bytes + i, &f, 4);
        }
    }
    const uint8_t* line(int l) const { return bytes + l * kPitch; }
};

inline std::vector<bool> packerImplementations()
{
    return proResSimdAvailable() ? std::vector<bool>{false, true} : std::vector<bool>{false};
}
