/*
 * Turns the sample tables of one 'stbl' atom into arrays that can be searched by sample number.
 * read() loads sizes first, because the chunk map is capped at the sample count, and checks chunk
 * extents last, when sizes and chunks are both known. Bad tables end in a FormatError that names
 * the atom. The lookups afterwards work only on the loaded arrays: locate() combines the chunk map
 * with bytesBefore(), while the time and composition lookups search run lists closed by an end
 * entry. Ids are 1-based outside and turned into 0-based indexes inside, except for sync samples,
 * which stay 1-based.
 */
#include "mp4/Mp4SampleTable.h"

#include "base/FourCC.h"

#include <algorithm>

namespace mp4 {

namespace {

// A table atom: version and flags, other fixed fields, a 32-bit entry count as the last fixed
// field, then `entrySize`-byte entries. Only the counted entries are read: our own tables are
// followed by a 'free' atom inside the table after an update. Returns the entries' bytes.
std::vector<uint8_t> readEntries(Mp4Source& source, const Atom& table, const std::string& path, uint32_t fixedBytes,
                                 uint32_t entrySize, uint32_t& count, std::vector<uint8_t>* head = nullptr)
{
    std::vector<uint8_t> fixed;
    if (table.bodySize() < fixedBytes || !source.read(table.bodyOffset(), fixedBytes, fixed))
        throw FormatError(path + ": truncated header");
    count = be32(fixed.data() + fixedBytes - 4);
    // The product is taken in 64 bits: a count of 0x40000001 with 4-byte entries would wrap to 4
    // in 32 bits and pass. An entry size of 0 always passes, which lets readSizes() fetch the
    // header alone.
    if (uint64_t(count) * entrySize > uint64_t(table.bodySize() - fixedBytes))
        throw FormatError(path + ": " + std::to_string(count) + " entries do not fit in " +
                          std::to_string(table.bodySize()) + " bytes");
    std::vector<uint8_t> entries;
    if (!source.read(table.bodyOffset() + fixedBytes, size_t(count) * entrySize, entries))
        throw FormatError(path + ": cannot read the entries");
    if (head)
        *head = std::move(fixed);
    return entries;
}

const Atom& required(const Atom& stbl, const char* type, const std::string& path)
{
    const Atom* atom = stbl.find(type);
    if (!atom)
        throw FormatError(path + ": no '" + type + "' atom");
    return *atom;
}

} // namespace

// Needs a freshly constructed table: chunk offsets and runs are appended without clearing. After a
// throw the tables are left partly filled.
void SampleTable::read(Mp4Source& source, const Atom& stbl, const std::string& path, uint32_t pcmFrameSize)
{
    readSizes(source, stbl, path + ".stsz", pcmFrameSize);
    readChunks(source, stbl, path);
    readTimes(source, stbl, path);
    readSyncSamples(source, stbl, path + ".stss");
    checkChunksInFile(source, path);
}

void SampleTable::readSizes(Mp4Source& source, const Atom& stbl, const std::string& path, uint32_t pcmFrameSize)
{
    const Atom& stsz = required(stbl, "stsz", path);
    std::vector<uint8_t> head;
    uint32_t count = 0;
    // Only the header is read at first, since a table with one size for all samples has a count
    // but no entries to fit in the atom.
    readEntries(source, stsz, path, 12, 0, count, &head);
    m_sampleCount = count;
    m_fixedSize = be32(head.data() + 4);
    m_storedFixedSize = m_fixedSize;
    // For a 6-byte PCM frame a stored size of 1 becomes 6, so bytesBefore(100) gives 600, while
    // m_storedFixedSize keeps the 1.
    if (m_fixedSize == 1 && pcmFrameSize > 0)
        m_fixedSize = pcmFrameSize;
    if (m_fixedSize != 0)
        return;
    const std::vector<uint8_t> sizes = readEntries(source, stsz, path, 12, 4, count);
    // Running sums with a leading 0: sizes 10, 20, 30 give 0, 10, 30, 60. A sample's size is the
    // difference of two neighbours, and the extra last entry lets bytesBefore() accept the sample
    // count itself.
    m_sizePrefix.resize(size_t(count) + 1);
    for (uint32_t i = 0; i < count; ++i)
        m_sizePrefix[i + 1] = m_sizePrefix[i] + be32(sizes.data() + 4 * size_t(i));
}

void SampleTable::readChunks(Mp4Source& source, const Atom& stbl, const std::string& path)
{
    uint32_t chunks = 0;
    if (const Atom* stco = stbl.find("stco")) {
        const std::vector<uint8_t> bytes = readEntries(source, *stco, path + ".stco", 8, 4, chunks);
        for (uint32_t i = 0; i < chunks; ++i)
            m_chunkOffsets.push_back(be32(bytes.data() + 4 * size_t(i)));
    } else if (const Atom* co64 = stbl.find("co64")) {
        const std::vector<uint8_t> bytes = readEntries(source, *co64, path + ".co64", 8, 8, chunks);
        for (uint32_t i = 0; i < chunks; ++i) {
            const uint64_t offset = be64(bytes.data() + 8 * size_t(i));
            // Checked while still unsigned, so a value above the int64_t range cannot turn
            // negative in the cast below.
            if (offset > uint64_t(source.size()))
                throw FormatError(path + ".co64: chunk " + std::to_string(i) + " starts past the end of the file");
            m_chunkOffsets.push_back(int64_t(offset));
        }
    } else {
        throw FormatError(path + ": no 'stco' or 'co64' atom");
    }

    const std::string stscPath = path + ".stsc";
    uint32_t runs = 0;
    const std::vector<uint8_t> bytes = readEntries(source, required(stbl, "stsc", path), stscPath, 8, 12, runs);
    // The sample count as first sample marks a chunk as empty; chunks that no run reaches keep it.
    m_chunkFirstSample.assign(chunks, m_sampleCount);
    m_chunkDescriptions.assign(chunks, 1);
    uint64_t sample = 0;
    for (uint32_t run = 0; run < runs; ++run) {
        const uint8_t* entry = bytes.data() + 12 * size_t(run);
        const uint32_t firstChunk = be32(entry);
        const uint32_t perChunk = be32(entry + 4);
        // The last run has no successor, so it extends to the last chunk through the min() in the
        // loop below.
        const uint32_t nextFirst = run + 1 < runs ? be32(entry + 12) : UINT32_MAX;
        // Runs must start at chunk 1 and ascend, so no chunk is skipped or assigned twice.
        if (firstChunk == 0 || (run == 0 && firstChunk != 1) || nextFirst <= firstChunk)
            throw FormatError(stscPath + ": entry " + std::to_string(run) + " has first chunk " +
                              std::to_string(firstChunk) + " out of order");
        if (perChunk == 0)
            throw FormatError(stscPath + ": entry " + std::to_string(run) + " has zero samples per chunk");
        // Entries naming chunks past the offset table describe nothing.
        for (uint64_t chunk = firstChunk - 1; chunk < std::min<uint64_t>(nextFirst - 1, chunks); ++chunk) {
            // With 4 chunks and 8 samples, the runs (chunk 1, 3 each) and (chunk 3, 1 each) give
            // first samples 0, 3, 6, 7. Capping the sum at the sample count keeps the array sorted
            // for locate() and leaves surplus chunks empty.
            m_chunkFirstSample[chunk] = sample;
            m_chunkDescriptions[chunk] = be32(entry + 8);
            sample = std::min(sample + perChunk, m_sampleCount);
        }
    }
    // Guarantees that every sample belongs to a chunk, which locate() relies on.
    if (sample < m_sampleCount)
        throw FormatError(stscPath + ": the chunks hold " + std::to_string(sample) + " of the " +
                          std::to_string(m_sampleCount) + " samples");
}

void SampleTable::readTimes(Mp4Source& source, const Atom& stbl, const std::string& path)
{
    uint32_t count = 0;
    const std::vector<uint8_t> times = readEntries(source, required(stbl, "stts", path), path + ".stts", 8, 8, count);
    uint64_t sample = 0, time = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t samples = be32(times.data() + 8 * size_t(i));
        const uint32_t delta = be32(times.data() + 8 * size_t(i) + 4);
        if (samples == 0)
            continue;
        // Counts and durations (3, 100), (2, 50) become the runs {0, 0, 100}, {3, 300, 50} and the
        // end {5, 400, 0}. Skipping empty runs keeps the first samples strictly ascending.
        m_timeRuns.push_back({sample, time, delta});
        sample += samples;
        time += uint64_t(samples) * delta;
    }
    m_timeRuns.push_back({sample, time, 0}); // the end

    const Atom* ctts = stbl.find("ctts");
    if (!ctts)
        return;
    const std::vector<uint8_t> offsets = readEntries(source, *ctts, path + ".ctts", 8, 8, count);
    sample = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t samples = be32(offsets.data() + 8 * size_t(i));
        // Version 0 offsets are unsigned by the letter but written signed by some encoders;
        // real offsets never reach 2^31, so both read the same as signed.
        const auto offset = int32_t(be32(offsets.data() + 8 * size_t(i) + 4));
        if (samples == 0)
            continue;
        m_offsetRuns.push_back({sample, offset});
        sample += samples;
    }
    m_offsetRuns.push_back({sample, 0}); // past the table
}

void SampleTable::readSyncSamples(Mp4Source& source, const Atom& stbl, const std::string& path)
{
    const Atom* stss = stbl.find("stss");
    // A table that is present but empty differs from a missing one: isSync() is then false for
    // every sample.
    m_hasSyncTable = stss != nullptr;
    if (!stss)
        return;
    uint32_t count = 0;
    const std::vector<uint8_t> bytes = readEntries(source, *stss, path, 8, 4, count);
    m_syncSamples.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        m_syncSamples[i] = be32(bytes.data() + 4 * size_t(i));
        // Strictly ascending ids are required by the binary search in isSync().
        if (m_syncSamples[i] == 0 || (i > 0 && m_syncSamples[i] <= m_syncSamples[i - 1]))
            throw FormatError(path + ": entry " + std::to_string(i) + " is out of order");
    }
}

void SampleTable::checkChunksInFile(Mp4Source& source, const std::string& path) const
{
    for (size_t chunk = 0; chunk < m_chunkOffsets.size(); ++chunk) {
        const uint64_t first = m_chunkFirstSample[chunk];
        const uint64_t end = chunk + 1 < m_chunkFirstSample.size() ? m_chunkFirstSample[chunk + 1] : m_sampleCount;
        // Checking whole chunks covers each sample in them, so locate() needs no file check.
        // Offsets of empty chunks are not checked here.
        if (end > first && !source.holds(m_chunkOffsets[chunk], bytesBefore(end) - bytesBefore(first)))
            throw FormatError(path + ": chunk " + std::to_string(chunk) + " runs past the end of the file");
    }
}

// Accepts 0 up to and including the sample count.
uint64_t SampleTable::bytesBefore(uint64_t index) const
{
    return m_fixedSize != 0 ? index * m_fixedSize : m_sizePrefix[index];
}

std::optional<SampleLocation> SampleTable::locate(uint64_t sampleId) const
{
    if (sampleId == 0 || sampleId > m_sampleCount)
        return std::nullopt;
    const uint64_t index = sampleId - 1;
    // The last chunk whose first sample is at or before this one.
    const auto after = std::upper_bound(m_chunkFirstSample.begin(), m_chunkFirstSample.end(), index);
    const auto chunk = size_t(after - m_chunkFirstSample.begin() - 1);
    const uint64_t chunkEnd = after != m_chunkFirstSample.end() ? *after : m_sampleCount;
    SampleLocation location;
    location.chunk = uint32_t(chunk);
    location.offset = m_chunkOffsets[chunk] + int64_t(bytesBefore(index) - bytesBefore(m_chunkFirstSample[chunk]));
    location.size = uint32_t(bytesBefore(index + 1) - bytesBefore(index));
    location.bytesLeftInChunk = bytesBefore(chunkEnd) - bytesBefore(index);
    return location;
}

bool SampleTable::isSync(uint64_t sampleId) const
{
    return !m_hasSyncTable || std::binary_search(m_syncSamples.begin(), m_syncSamples.end(), sampleId);
}

int64_t SampleTable::compositionOffset(uint64_t sampleId) const
{
    // Id 0 wraps to the largest index and lands at the end, giving 0, as does an empty list
    // without a 'ctts'.
    const auto after = std::upper_bound(m_offsetRuns.begin(), m_offsetRuns.end(), sampleId - 1,
                                        [](uint64_t index, const OffsetRun& run) { return index < run.firstSample; });
    return after == m_offsetRuns.begin() || after == m_offsetRuns.end() ? 0 : (after - 1)->offset;
}

std::optional<uint64_t> SampleTable::decodeTime(uint64_t sampleId) const
{
    // Landing past the end entry means the table does not cover the sample. In the readTimes()
    // example id 5 is index 4, in the run starting at 3: 300 + 1 * 50 = 350.
    const auto after = std::upper_bound(m_timeRuns.begin(), m_timeRuns.end(), sampleId - 1,
                                        [](uint64_t index, const TimeRun& run) { return index < run.firstSample; });
    if (sampleId == 0 || after == m_timeRuns.begin() || after == m_timeRuns.end())
        return std::nullopt;
    const TimeRun& run = *(after - 1);
    return run.startTime + (sampleId - 1 - run.firstSample) * run.delta;
}

} // namespace mp4
