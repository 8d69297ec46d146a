#pragma once
// The sample tables of every track: sizes ("stsz"), durations ("stts"), samples per chunk
// ("stsc") and chunk offsets ("co64"/"stco"). The growing ones fill their reserve in place at
// each table update (ReservedTable); a cut back to a frame lowers their counts and reads the
// entries it needs back from the file, writing nothing until the next update.

#include "writers/mov/ReservedTable.h"

#include <initializer_list>
#include <span>
#include <utility>

// "stsz" with one size per sample, 4 reserve bytes per sample.
class Stsz : public ListTable<uint32_t> {
public:
    explicit Stsz(uint32_t reserveBytes);
    // The sizes of one chunk's samples; false, taking none, when they do not all fit.
    bool addSizes(const std::vector<uint32_t>& sizes);
    bool writeEntries(Writer& writer);
    // Keeps the first `first` sizes; returns those of samples first to end - 1 from the file.
    std::vector<uint32_t> truncate(uint32_t first, uint32_t end, Reader& reader);
};

// "stsz" with one size for all samples and only a count.
class FixedSizeStsz : public PlacedAtom {
public:
    explicit FixedSizeStsz(uint32_t sampleSize);
    void addSamples(uint32_t count) { m_sampleCount += count; }
    void setSampleCount(uint32_t count) { m_sampleCount = count; }
    uint32_t sampleCount() const { return m_sampleCount; }
    bool writeCount(Writer& writer);

private:
    uint32_t m_sampleCount = 0;
};

// "stts" with a single run: every sample lasts sampleDuration.
class Stts : public PlacedAtom {
public:
    explicit Stts(uint32_t sampleDuration);
    bool setSampleCount(Writer& writer, uint32_t count);
};

// "stsc": runs of chunks with equal sample counts, 12 reserve bytes per run.
class Stsc : public ReservedTable {
public:
    explicit Stsc(uint32_t reserveBytes);
    // The sample count of one written chunk; false when it would start a run the reserve
    // cannot hold.
    bool addChunk(uint32_t samples);
    bool writeEntries(Writer& writer);
    // Cut at the 0-based sample s: drops the chunk holding it and every later one; returns
    // (chunks kept, samples kept).
    std::pair<uint32_t, uint32_t> truncateAtSample(uint32_t sample, Reader& reader);
    // Cut for tables of one run: keeps `chunks` chunks.
    void truncateSingleRun(uint32_t chunks);
    // Keeps the waiting chunks that hold the first `samples` of their samples, the last one
    // shortened to the rest; returns how many chunks stay.
    uint32_t keepPendingSamples(uint32_t samples);
    // Whether chunks of these sample counts, added in this order, would fit the reserve.
    bool takesChunks(std::span<const uint32_t> samplesPerChunk) const;
    bool takesChunks(std::initializer_list<uint32_t> samplesPerChunk) const
    {
        return takesChunks(std::span(samplesPerChunk.begin(), samplesPerChunk.size()));
    }

    uint32_t chunkCount() const { return m_chunkCount; }
    uint32_t lastSamplesPerChunk() const { return m_lastSamplesPerChunk; }

private:
    uint32_t pendingCount() const override { return m_pendingRuns; }
    void clearPending();

    std::vector<uint32_t> m_pending;
    uint32_t m_pendingRuns = 0;
    uint32_t m_lastSamplesPerChunk = 0;
    uint32_t m_chunkCount = 0;
};

// Chunk offsets in chunk order.
class Stco : public ListTable<uint64_t> {
public:
    // False, taking nothing, when the reserve is full.
    bool addChunkOffset(uint64_t offset);
    uint32_t entrySize() const { return m_width; }
    // Keeps the first `chunks` offsets that wait for the next update.
    void keepPending(uint32_t chunks);
    // Keeps `chunk` entries; returns the offset of the first chunk dropped, or -1 when no chunk
    // of that index was written (nothing changes then).
    int64_t truncate(uint32_t chunk, Reader& reader);
    bool writeEntries(Writer& writer);

protected:
    Stco(uint32_t type, uint32_t reserveEntries, uint32_t width);

private:
    uint32_t m_width;
    std::vector<uint64_t> m_all; // while 4 bytes wide: every offset, to write them again wider
};

// "co64": 8-byte offsets.
class Stco64 : public Stco {
public:
    explicit Stco64(uint32_t reserveEntries);
};

// "stco": 4-byte offsets while every chunk starts below 4 GiB. The first table update with a
// chunk beyond turns the atom into "co64" and writes every offset again in 8 bytes, in the
// reserve kept for that, so a movie that grows past 4 GiB still describes all its chunks.
class Stco32 : public Stco {
public:
    explicit Stco32(uint32_t reserveEntries);
};
