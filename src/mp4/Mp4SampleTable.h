#pragma once
// The sample tables of one track ('stbl'): sizes, chunks and their offsets, decode times,
// composition offsets and sync samples, with the lookups derived from them. Sample ids are
// 1-based as in the tables; chunk indexes are 0-based.

#include "mp4/Mp4Atom.h"

#include <optional>
#include <string>
#include <vector>

namespace mp4 {

struct SampleLocation {
    int64_t offset = 0;            // in the file
    uint32_t size = 0;             // bytes
    uint32_t chunk = 0;            // 0-based chunk index
    uint64_t bytesLeftInChunk = 0; // from the sample's start to the end of its chunk
};

class SampleTable {
public:
    // A run of samples of one duration: the run's first sample (0-based), its decode time and
    // the duration of each of its samples. The last run is the end: no samples, the end time.
    struct TimeRun {
        uint64_t firstSample;
        uint64_t startTime;
        uint32_t delta;
    };
    // A run of samples of one composition offset; the last run marks the end of the table.
    struct OffsetRun {
        uint64_t firstSample; // 0-based
        int32_t offset;
    };

    // Reads the tables of `stbl` ('stsz', 'stsc', 'stco' or 'co64', 'stts', and 'ctts' and
    // 'stss' when present) and checks that every sample lies inside the file. A track of PCM
    // sample frames whose size table gives the fixed size 1 counts one frame of `pcmFrameSize`
    // bytes per sample (0 for other tracks). `path` names the atom in messages. Throws
    // FormatError.
    void read(Mp4Source& source, const Atom& stbl, const std::string& path, uint32_t pcmFrameSize);

    uint64_t sampleCount() const { return m_sampleCount; }
    // The size of every sample when the table gives one for all, else 0.
    uint32_t fixedSampleSize() const { return m_fixedSize; }
    uint32_t chunkCount() const { return uint32_t(m_chunkOffsets.size()); }
    // The file offset of a chunk (0-based); -1 past the table.
    int64_t chunkOffset(uint32_t chunk) const { return chunk < m_chunkOffsets.size() ? m_chunkOffsets[chunk] : -1; }
    // The 0-based index of a chunk's first sample; sampleCount() past the table.
    uint64_t chunkFirstSample(uint32_t chunk) const
    {
        return chunk < m_chunkFirstSample.size() ? m_chunkFirstSample[chunk] : m_sampleCount;
    }

    // Where sample `sampleId` lies; empty for an id outside 1..sampleCount.
    std::optional<SampleLocation> locate(uint64_t sampleId) const;
    // Without a sync table every sample is a sync sample.
    bool isSync(uint64_t sampleId) const;
    bool hasSyncTable() const { return m_hasSyncTable; }
    const std::vector<uint32_t>& syncSamples() const { return m_syncSamples; }
    // Composition minus decode time; 0 without a table or past its end.
    int64_t compositionOffset(uint64_t sampleId) const;
    // Decode time in media time-scale units; empty past the time table's end.
    std::optional<uint64_t> decodeTime(uint64_t sampleId) const;

    // What an editor that rebuilds the tables needs: the runs as read, the size field as stored
    // (1 for PCM sample frames, where fixedSampleSize() gives the frame's bytes), each chunk's
    // sample description index, and the end of the last sample's time.
    const std::vector<TimeRun>& timeRuns() const { return m_timeRuns; }
    const std::vector<OffsetRun>& offsetRuns() const { return m_offsetRuns; }
    uint32_t storedFixedSize() const { return m_storedFixedSize; }
    uint32_t chunkDescription(uint32_t chunk) const
    {
        return chunk < m_chunkDescriptions.size() ? m_chunkDescriptions[chunk] : 0;
    }
    uint64_t endTime() const { return m_timeRuns.empty() ? 0 : m_timeRuns.back().startTime; }

private:
    void readSizes(Mp4Source& source, const Atom& stbl, const std::string& path, uint32_t pcmFrameSize);
    void readChunks(Mp4Source& source, const Atom& stbl, const std::string& path);
    void readTimes(Mp4Source& source, const Atom& stbl, const std::string& path);
    void readSyncSamples(Mp4Source& source, const Atom& stbl, const std::string& path);
    void checkChunksInFile(Mp4Source& source, const std::string& path) const;
    uint64_t bytesBefore(uint64_t index) const; // sizes of samples 0..index-1

    uint64_t m_sampleCount = 0;
    uint32_t m_fixedSize = 0;
    uint32_t m_storedFixedSize = 0;
    std::vector<uint64_t> m_sizePrefix;      // variable sizes: byte sums, sampleCount + 1 entries
    std::vector<int64_t> m_chunkOffsets;
    std::vector<uint64_t> m_chunkFirstSample; // 0-based, capped at sampleCount
    std::vector<uint32_t> m_chunkDescriptions;
    std::vector<TimeRun> m_timeRuns;
    std::vector<OffsetRun> m_offsetRuns;
    bool m_hasSyncTable = false;
    std::vector<uint32_t> m_syncSamples;
};

} // namespace mp4
