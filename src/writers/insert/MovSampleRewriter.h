#pragma once
// Rewrites runs of one track's samples of a movie in place with samples of other sizes: the
// samples are laid out again from the run's first, chunk after chunk, and the recorded samples
// that follow the run in its last chunk move up behind it. Sample counts and the file length
// never change, so a chunk only takes what fits before the next bytes of the file that belong
// to anything else (another chunk of any track, or the end of the media data). Where a chunk of
// the run starts right where the one before it ends, it starts wherever the samples before it
// now end, so the room the run frees in one chunk serves the next; the last chunk of a run ends
// before the chunk after it. The size and chunk-offset tables get the new values in place.
//
// A run is written whole or not at all: every chunk it touches is checked first, and a run that
// does not fit leaves the file as it was.

#include "mp4/Mp4File.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class MovSampleRewriter {
public:
    using Sample = std::vector<uint8_t>;

    // `file` is the movie opened for update; `movie` its tables as read. False (with `why`) for
    // a track whose size table is not one size per sample.
    bool open(const mp4::Mp4File& movie, const mp4::Track& track, FILE* file, std::string* why);

    uint64_t sampleCount() const { return m_sizes.size(); }
    // The sample as the file now holds it (0-based index).
    bool read(uint64_t index, Sample& sample);
    // Replaces samples first to first + samples.size() - 1. False, with nothing written, when the
    // run passes the track's end or a chunk it touches cannot hold its new samples (logged), or
    // when a write fails.
    bool replace(uint64_t first, const std::vector<Sample>& samples);

private:
    struct Placed {
        int64_t offset;
        const Sample* sample;
    };

    uint32_t chunkOf(uint64_t index) const;
    uint64_t chunkEnd(uint32_t chunk) const;
    int64_t positionOf(uint64_t index) const;
    bool writeAt(int64_t offset, const uint8_t* data, size_t size);

    FILE* m_file = nullptr;
    int64_t m_sizeTable = 0;              // file offset of the first size entry
    int64_t m_chunkTable = 0;             // file offset of the first chunk-offset entry
    uint32_t m_chunkEntryBytes = 4;
    std::vector<uint32_t> m_sizes;        // as the file now holds them
    std::vector<int64_t> m_chunkOffsets;
    std::vector<uint64_t> m_chunkFirst;   // 0-based first sample of each chunk
    std::vector<bool> m_movable;          // starts where the chunk before it ends
    std::vector<int64_t> m_chunkLimits;   // where the bytes of something else begin
};
