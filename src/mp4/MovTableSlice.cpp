/*
 * Writes the sample tables for a range of a track's samples, from slice.first up to but not
 * including slice.end. appendSlicedTables checks the range and runs one writer per table; these
 * cut the source's runs to the slice and number samples and chunks anew from 1. The head and tail
 * cuts shorten the first and last sample's duration. Sample indexes here count from 0 while
 * SampleTable's lookups take numbers from 1, hence the `index + 1` in the calls.
 */
#include "mp4/MovTableSlice.h"

#include "base/FourCC.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace mp4 {

namespace {

// Runs of (sample count, value), merged where neighbours have the same value.
template <class Value>
class RunList {
public:
    void add(uint64_t count, Value value)
    {
        // Lets callers pass an empty stretch without testing for it.
        if (count == 0)
            return;
        if (!m_runs.empty() && m_runs.back().second == value)
            m_runs.back().first += count;
        else
            m_runs.emplace_back(count, value);
    }
    const std::vector<std::pair<uint64_t, Value>>& runs() const { return m_runs; }

private:
    std::vector<std::pair<uint64_t, Value>> m_runs;
};

// Table atoms count their entries in 32 bits, as the source's sample count already is.
void putRunTable(AtomBytes& out, uint32_t type, uint8_t version, const auto& runs)
{
    const size_t atom = out.open(type);
    // The version is the top byte of this word; the three bytes of flags stay 0.
    out.put32(uint32_t(version) << 24);
    out.put32(uint32_t(runs.size()));
    for (const auto& [count, value] : runs) {
        out.put32(uint32_t(count));
        // A negative composition offset keeps its two's-complement bits: -1 is stored as
        // 0xFFFFFFFF.
        out.put32(uint32_t(value));
    }
    out.close(atom);
}

bool appendTimes(const SampleTable& table, const SampleSlice& slice, AtomBytes& out)
{
    RunList<uint32_t> durations;
    const auto& runs = table.timeRuns();
    // The last entry serves only as the end of the run before it, so the loop stops one short.
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        const uint64_t from = std::max(runs[r].firstSample, slice.first);
        const uint64_t to = std::min(runs[r + 1].firstSample, slice.end);
        if (from >= to)
            continue;
        const uint32_t delta = runs[r].delta;
        const bool holdsFirst = from == slice.first, holdsLast = to == slice.end;
        // A run's part that is the whole one-sample slice takes both cuts: a duration of 1000 cut
        // by 200 and 300 leaves 500.
        if (holdsFirst && holdsLast && to - from == 1) {
            if (slice.headCut + slice.tailCut > delta)
                return false;
            durations.add(1, uint32_t(delta - slice.headCut - slice.tailCut));
            continue;
        }
        if ((holdsFirst && slice.headCut > delta) || (holdsLast && slice.tailCut > delta))
            return false;
        // Eight samples that form the whole slice split into 1, 6 and 1. With no cuts the three
        // durations are equal and RunList joins them into one run of 8 again.
        const uint64_t inner = to - from - (holdsFirst ? 1 : 0) - (holdsLast ? 1 : 0);
        if (holdsFirst)
            durations.add(1, uint32_t(delta - slice.headCut));
        durations.add(inner, delta);
        if (holdsLast)
            durations.add(1, uint32_t(delta - slice.tailCut));
    }
    // Reached only when the cuts fit, so a false return has put nothing into `out`.
    putRunTable(out, fourCC("stts"), 0, durations.runs());
    return true;
}

void appendCompositionOffsets(const SampleTable& table, uint8_t version, const SampleSlice& slice, AtomBytes& out)
{
    RunList<int32_t> offsets;
    const auto& runs = table.offsetRuns();
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        const uint64_t from = std::max(runs[r].firstSample, slice.first);
        const uint64_t to = std::min(runs[r + 1].firstSample, slice.end);
        if (from < to)
            offsets.add(to - from, runs[r].offset);
    }
    putRunTable(out, fourCC("ctts"), version, offsets.runs());
}

void appendSyncSamples(const SampleTable& table, const SampleSlice& slice, AtomBytes& out)
{
    const auto& ids = table.syncSamples();
    // The ids count from 1, so a slice from index 10 to 20 holds the ids 11 to 20: those above 10
    // and not above 20. Id 11 is then written as 1.
    const auto from = std::upper_bound(ids.begin(), ids.end(), slice.first);
    const auto to = std::upper_bound(ids.begin(), ids.end(), slice.end);
    const size_t atom = out.open(fourCC("stss"));
    out.put32(0);
    out.put32(uint32_t(to - from));
    for (auto id = from; id != to; ++id)
        out.put32(uint32_t(*id - slice.first));
    out.close(atom);
}

void appendSizes(const SampleTable& table, const SampleSlice& slice, AtomBytes& out)
{
    const size_t atom = out.open(fourCC("stsz"));
    out.put32(0);
    out.put32(table.storedFixedSize());
    out.put32(uint32_t(slice.end - slice.first));
    // A fixed size other than 0 holds for every sample, and no list follows it.
    if (table.storedFixedSize() == 0) {
        for (uint64_t index = slice.first; index < slice.end; ++index)
            out.put32(table.locate(index + 1)->size);
    }
    out.close(atom);
}

void appendChunks(const SampleTable& table, bool largeOffsets, const SampleSlice& slice, AtomBytes& out)
{
    struct Chunk {
        int64_t offset;
        uint32_t samples;
        uint32_t description;
    };
    std::vector<Chunk> chunks;
    // An empty slice has no first sample to locate; its chunk tables are written with no entries.
    if (slice.first < slice.end) {
        for (uint32_t chunk = table.locate(slice.first + 1)->chunk;
             chunk < table.chunkCount() && table.chunkFirstSample(chunk) < slice.end; ++chunk) {
            // A chunk the slice cuts into keeps just its part: with samples 10 to 19 and a slice
            // from 14, the new chunk starts at the offset of sample 14 and holds 6.
            const uint64_t from = std::max(table.chunkFirstSample(chunk), slice.first);
            const uint64_t to = std::min(table.chunkFirstSample(chunk + 1), slice.end);
            if (from < to)
                chunks.push_back({table.locate(from + 1)->offset, uint32_t(to - from), table.chunkDescription(chunk)});
        }
    }
    size_t atom = out.open(fourCC("stsc"));
    out.put32(0);
    // The number of runs is known only after the loop, so its place is remembered and patched
    // later.
    const size_t countAt = out.size();
    out.put32(0);
    uint32_t runs = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        // An entry holds until the next one, so a chunk like its predecessor needs none: chunks of
        // 10, 10 and 4 samples under one description give entries for chunks 1 and 3.
        if (i > 0 && chunks[i].samples == chunks[i - 1].samples && chunks[i].description == chunks[i - 1].description)
            continue;
        out.put32(uint32_t(i + 1));
        out.put32(chunks[i].samples);
        out.put32(chunks[i].description);
        ++runs;
    }
    out.close(atom);
    AtomBytes count;
    count.put32(runs);
    // Overwrites four bytes with four, so the size already closed stays right.
    out.patch(countAt, count.bytes());

    // One offset beyond 32 bits makes the whole table 64-bit; a source that had large offsets
    // keeps them even if the slice would fit.
    const bool wide = largeOffsets || std::any_of(chunks.begin(), chunks.end(),
                                                  [](const Chunk& c) { return uint64_t(c.offset) > UINT32_MAX; });
    atom = out.open(wide ? fourCC("co64") : fourCC("stco"));
    out.put32(0);
    out.put32(uint32_t(chunks.size()));
    for (const Chunk& chunk : chunks) {
        if (wide)
            out.put64(uint64_t(chunk.offset));
        else
            out.put32(uint32_t(chunk.offset));
    }
    out.close(atom);
}

} // namespace

// Accepts an index at or past the sample count and answers the end time, so a slice's exclusive
// end can be passed directly.
uint64_t decodeTimeAt(const SampleTable& table, uint64_t index)
{
    return index >= table.sampleCount() ? table.endTime() : table.decodeTime(index + 1).value_or(table.endTime());
}

uint64_t sampleAtTime(const SampleTable& table, uint64_t time)
{
    if (time >= table.endTime())
        return table.sampleCount();
    const auto& runs = table.timeRuns();
    const auto after = std::upper_bound(runs.begin(), runs.end(), time,
                                        [](uint64_t t, const SampleTable::TimeRun& run) { return t < run.startTime; });
    // The last run that starts at or before `time`. The step back relies on the first run starting
    // no later than that.
    const SampleTable::TimeRun& run = *(after - 1);
    // In a run from sample 100 at time 5000 with a delta of 10, time 5037 falls in sample 103. A
    // delta of 0 would divide by zero, so the run's first sample is taken.
    return run.firstSample + (run.delta ? (time - run.startTime) / run.delta : 0);
}

uint64_t firstSampleFrom(const SampleTable& table, uint64_t time)
{
    const uint64_t index = sampleAtTime(table, time);
    // Rounds up where sampleAtTime rounds down: if sample 103 starts at 5030, time 5030 gives 103
    // and 5037 gives 104.
    return index < table.sampleCount() && decodeTimeAt(table, index) < time ? index + 1 : index;
}

uint64_t sliceDuration(const SampleTable& table, const SampleSlice& slice)
{
    const uint64_t span = decodeTimeAt(table, slice.end) - decodeTimeAt(table, slice.first);
    // Cuts longer than the span give 0 instead of wrapping below it.
    return span - std::min(span, slice.headCut + slice.tailCut);
}

bool appendSlicedTables(const SampleTable& table, const StoredTables& stored, const SampleSlice& slice, AtomBytes& out)
{
    // The times go first because they are the one table that can refuse the slice, and a refusal
    // then leaves `out` as it was.
    if (slice.first > slice.end || slice.end > table.sampleCount() || !appendTimes(table, slice, out))
        return false;
    if (stored.hasCompositionTable)
        appendCompositionOffsets(table, stored.compositionVersion, slice, out);
    // A track without this table has sync samples throughout, so writing one would change its
    // meaning.
    if (table.hasSyncTable())
        appendSyncSamples(table, slice, out);
    appendChunks(table, stored.largeOffsets, slice, out);
    appendSizes(table, slice, out);
    return true;
}

} // namespace mp4
