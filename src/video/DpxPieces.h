#pragma once
// DPX image data moves in pieces of 64 KiB: full pieces while more than that remains, then the
// rest in one call. move(offset, count) returns the bytes it moved; a short piece ends it.

#include <cstddef>

constexpr size_t kDpxPieceSize = 65536;

template <typename Move>
bool moveInPieces(size_t length, Move move)
{
    size_t done = 0;
    while (length - done > kDpxPieceSize) {
        if (move(done, kDpxPieceSize) != kDpxPieceSize)
            return false;
        done += kDpxPieceSize;
    }
    return done == length || move(done, length - done) == length - done;
}
