#pragma once
// Closing the gap in the middle of a v210 line that was captured as two halves. Each half of
// `halfPixels` pixels is packed on its own, so when the width is not a multiple of six the
// left half ends in a partly filled group and the right half starts on a fresh group. The join
// moves the right half's samples left so that they follow the left half's last pixel, leaving
// the two spare bits of every word as they were.

#include <cstdint>

// Joins one line in place: the left half at `line`, the right half at `line + rightOffset`
// (at least the bytes of a packed half, so the move only ever goes to lower addresses). The
// whole joined line must fit in the `rightOffset` + packed-half bytes that start at `line`.
void joinV210Halves(uint8_t* line, uint32_t rightOffset, uint32_t halfPixels);
