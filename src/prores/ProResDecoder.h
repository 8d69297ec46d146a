#pragma once
// The decoder object behind a decoder handle: its reusable job lists and its worker pool. The
// frame decode driver (decodeProResFrameDriver) splits a frame into one job per macroblock row
// and lets the pool run them; each worker decodes its rows with its own scratch.

#include "prores/PictureHeader.h"
#include "prores/ProResCodec.h"
#include "prores/ProResScratch.h"
#include "prores/ProResWorkerPool.h"
#include "prores/SliceDecoder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct ProResDecoder {
    std::vector<DecoderRowJob> jobs;        // one per macroblock row of the frame's pictures
    std::vector<DecoderSliceJob> slices;    // one per slice
    std::atomic<bool> rowFailed{false};     // a worker could not grow its row buffer this frame
    std::atomic<int32_t> undecodableSlices{0}; // of this frame
    std::unique_ptr<ProResWorkerPool> pool; // last: its workers use the members above

    // A decoder with its pool, or null when the pool cannot be built.
    static std::unique_ptr<ProResDecoder> create(int32_t threads, ProResThreadStartHook startHook);
};

// The per-thread context of a decoder worker.
struct ProResDecodeContext {
    SliceDecoderContext slice;
    ProResScratch rowBuffer;    // one macroblock row of an intermediate format
    ProResScratch alphaPlane;   // the decoded alpha of one macroblock row, at full resolution
};

// Decodes one macroblock row: its slices into the destination (or the row buffer), then the
// packed-row conversion into the destination. Returns the slices that could not be decoded
// (packed black).
int32_t runProResDecodeJob(ProResDecodeContext& context, DecoderRowJob& job);

// Decoding modes of the frame driver: 1 full frame, 2 half height (first field of an
// interlaced frame), 3 top field, 4 bottom field, 5 as 2, 6 half size, 7 half size from a
// quarter of the coefficients, 8 half width and quarter height, 9 quarter size, 10 quarter
// width and eighth height, 11 eighth size.
int32_t decodeProResFrameDriver(ProResDecoder& decoder, const uint8_t* frame, int32_t size,
                                const ProResPixelBuffer& destination, int32_t mode, bool skipAlpha);
