#pragma once
// What the tests of the hardware decoders give their fake engines and read back: a small
// configuration record with the header it gives, samples, and the NV12 surfaces the fakes
// decode into, every sample a function of its place and the picture's number, so that a packed
// picture shows where each of its bytes came from.

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline const Bytes kConfig = {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 3, 0x67, 0x64, 0x28, 1, 0, 2, 0x68, 0xEE};
// The record's sets behind start codes, then an access unit delimiter.
inline const Bytes kHeader = {0, 0, 0, 1, 0x67, 0x64, 0x28, 0, 0, 0, 1, 0x68, 0xEE, 0, 0, 0, 1, 9, 0};
inline const Bytes kIdrSample = {0, 0, 0, 3, 0x65, 0x88, 0x84};
inline const Bytes kSliceSample = {0, 0, 0, 3, 0x41, 0x9A, 0x02};

inline uint8_t fakeLuma(int x, int y, int picture)
{
    return uint8_t(x + 3 * y + 17 * picture);
}

inline uint8_t fakeCb(int cx, int cy, int picture)
{
    return uint8_t(5 * cx + 7 * cy + picture);
}

inline uint8_t fakeCr(int cx, int cy, int picture)
{
    return uint8_t(255 - fakeCb(cx, cy, picture));
}

// Luma rows of `pitch` bytes, then height / 2 rows of Cb Cr pairs.
inline void fillNv12(uint8_t* surface, int width, int height, int pitch, int picture)
{
    uint8_t* chroma = surface + size_t(pitch) * size_t(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface[size_t(y) * size_t(pitch) + size_t(x)] = fakeLuma(x, y, picture);
    for (int cy = 0; cy < height / 2; ++cy)
        for (int cx = 0; cx < width / 2; ++cx) {
            chroma[size_t(cy) * size_t(pitch) + 2 * size_t(cx)] = fakeCb(cx, cy, picture);
            chroma[size_t(cy) * size_t(pitch) + 2 * size_t(cx) + 1] = fakeCr(cx, cy, picture);
        }
}

// The first place where a packed picture of width x height differs from the surface of
// `picture`, or -1.
inline long firstPackingFault(const uint8_t* packed, int width, int height, int pitch, int picture)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = packed + size_t(y) * size_t(pitch) + 2 * size_t(x);
            const uint8_t chroma = x % 2 ? fakeCr(x / 2, y / 2, picture) : fakeCb(x / 2, y / 2, picture);
            if (pixel[0] != chroma || pixel[1] != fakeLuma(x, y, picture))
                return long(y) * width + x;
        }
    return -1;
}
