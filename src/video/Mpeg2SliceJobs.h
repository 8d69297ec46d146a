#pragma once
// The slice callback that the readers install: the slices of a picture are decoded by four jobs
// on the video thread pool, each over its share of the slice table, and the call returns when
// all are done. Without a pool the slices are decoded on the calling thread.

#include <array>
#include <cstdint>
#include <functional>

struct Mpeg2Decoder;

void decodeSlicesParallel(void* user, Mpeg2Decoder* decoder);

// Where each of the four jobs starts in a table of `count` slices, and the end: a quarter of the
// table each (the last job takes the remainder, and all of a table of fewer than four slices),
// each boundary moved on past slices that share its macroblock row, so that no row is shared by
// two jobs. `rowOf` answers the macroblock row of a slice.
std::array<int, 5> sliceJobBounds(int count, const std::function<int32_t(int)>& rowOf);
