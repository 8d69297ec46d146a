#pragma once
// The slice callback that the readers install: the slices of a picture are decoded by the
// calling thread together with jobs on the video thread pool (four workers in all unless the
// decoder's sliceUser names another count), each taking the next unit of the picture from a
// shared counter until none is left, so that a worker held up on a busy core delays no fixed
// share of the picture. The call returns when all units are done, without waiting for a job
// whose worker has not started by then (it finds nothing left). Without a pool the slices are
// decoded on the calling thread.

#include <cstdint>
#include <functional>
#include <vector>

struct Mpeg2Decoder;

void decodeSlicesParallel(void* user, Mpeg2Decoder* decoder);

// What the decoder's sliceUser may point at: the number of workers, the calling thread among
// them (taken to 1..kMpeg2MaxSliceWorkers).
struct Mpeg2SliceWorkers {
    int count;
};

constexpr int kMpeg2MaxSliceWorkers = 16;

// One unit of slice work: slice table entries first to end - 1, writing only macroblock rows
// firstRow to endRow - 1.
struct Mpeg2SliceUnit {
    int first, end;
    int32_t firstRow, endRow;
    friend bool operator==(const Mpeg2SliceUnit&, const Mpeg2SliceUnit&) = default;
};

// The slice table of `count` slices cut into units where the macroblock row (`rowOf`) changes.
// Each unit may write from its row up to the next unit's (the last one to the picture's end); the
// limits only ever grow, so that no two units share a row even when a damaged stream names rows
// out of order.
std::vector<Mpeg2SliceUnit> sliceUnits(int count, const std::function<int32_t(int)>& rowOf);
