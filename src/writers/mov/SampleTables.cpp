#include "writers/mov/SampleTables.h"

#include "base/FourCC.h"
#include "base/TessarayDbg.h"

#include <algorithm>

Stsz::Stsz(uint32_t reserveBytes) : ListTable(fourCC("stsz"), reserveBytes, 4, 20, 16)
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(0)); // sample size 0: the sizes follow
    addProperty(uint32Field(0));
}

bool Stsz::addSizes(const std::vector<uint32_t>& sizes) { return addEntries(sizes); }

bool Stsz::writeEntries(Writer& writer) { return commitPending(writer, 4); }

std::vector<uint32_t> Stsz::truncate(uint32_t first, uint32_t end, Reader& reader)
{
    return readBack(first, end, reader, 4);
}

FixedSizeStsz::FixedSizeStsz(uint32_t sampleSize) : PlacedAtom(fourCC("stsz"))
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(sampleSize));
    addProperty(uint32Field(0));
}

bool FixedSizeStsz::writeCount(Writer& writer) { return rewrite(writer, 16, uint32Field(m_sampleCount)); }

Stts::Stts(uint32_t sampleDuration) : PlacedAtom(fourCC("stts"))
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(1));
    addProperty(uint32Field(0));
    addProperty(uint32Field(sampleDuration));
}

bool Stts::setSampleCount(Writer& writer, uint32_t count) { return rewrite(writer, 16, uint32Field(count)); }

Stsc::Stsc(uint32_t reserveBytes) : ReservedTable(fourCC("stsc"), reserveBytes, 12, 16, 12)
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(0));
}

bool Stsc::addChunk(uint32_t samples)
{
    const uint32_t previous = m_pending.empty() ? m_lastSamplesPerChunk : m_pending.back();
    const bool newRun = samples != previous;
    if (newRun && !takes(1))
        return false;
    m_pendingRuns += newRun ? 1 : 0;
    m_pending.push_back(samples);
    return true;
}

bool Stsc::takesChunks(std::span<const uint32_t> samplesPerChunk) const
{
    uint32_t previous = m_pending.empty() ? m_lastSamplesPerChunk : m_pending.back();
    uint32_t runs = 0;
    for (uint32_t samples : samplesPerChunk) {
        runs += samples != previous ? 1 : 0;
        previous = samples;
    }
    return runs <= room();
}

uint32_t Stsc::keepPendingSamples(uint32_t samples)
{
    std::vector<uint32_t> kept;
    for (uint32_t count : m_pending) {
        if (samples == 0)
            break;
        kept.push_back(std::min(count, samples));
        samples -= kept.back();
    }
    m_pending = kept;
    m_pendingRuns = 0;
    uint32_t previous = m_lastSamplesPerChunk;
    for (uint32_t count : m_pending) {
        m_pendingRuns += count != previous ? 1 : 0;
        previous = count;
    }
    return uint32_t(m_pending.size());
}

bool Stsc::writeEntries(Writer& writer)
{
    if (!m_pending.empty() && !placed())
        return false;
    std::vector<uint8_t> encoded;
    uint32_t runs = 0;
    for (uint32_t samples : m_pending) {
        if (samples != m_lastSamplesPerChunk) {
            appendBigEndian(encoded, m_chunkCount + 1, 4);
            appendBigEndian(encoded, samples, 4);
            appendBigEndian(encoded, 1, 4); // sample description index
            m_lastSamplesPerChunk = samples;
            ++runs;
        }
        ++m_chunkCount;
    }
    clearPending();
    return commitEntries(writer, encoded, runs);
}

void Stsc::clearPending()
{
    m_pending.clear();
    m_pendingRuns = 0;
}

std::pair<uint32_t, uint32_t> Stsc::truncateAtSample(uint32_t sample, Reader& reader)
{
    clearPending();
    const uint32_t runs = m_written;
    auto readRun = [&](uint32_t i) {
        const int64_t at = entryOffset(i);
        return std::pair<uint32_t, uint32_t>(uint32_t(readBigEndian(reader, at, 4)),
                                             uint32_t(readBigEndian(reader, at + 4, 4)));
    };
    auto [firstChunk, perChunk] = runs ? readRun(0) : std::pair<uint32_t, uint32_t>(0, 0);
    if (perChunk == 0) {
        // Nothing written, or a run that cannot describe samples: the whole table goes.
        m_written = m_chunkCount = m_lastSamplesPerChunk = 0;
        return {0, 0};
    }
    if (runs == 1) {
        const uint32_t kept = sample / perChunk;
        m_chunkCount = kept;
        if (kept == 0)
            m_written = m_lastSamplesPerChunk = 0;
        return {kept, kept * perChunk};
    }
    m_lastSamplesPerChunk = 0;
    m_chunkCount = 0;
    uint32_t before = 0; // samples before the current run
    for (uint32_t i = 1; i < runs; ++i) {
        const auto [nextFirst, nextPerChunk] = readRun(i);
        const uint32_t end = before + (nextFirst - firstChunk) * perChunk;
        if (sample < end) {
            const uint32_t t = (sample - before) / perChunk;
            m_written = t > 0 ? i : i - 1;
            m_chunkCount = firstChunk + t - 1;
            if (t > 0)
                m_lastSamplesPerChunk = perChunk;
            return {firstChunk + t - 1, before + t * perChunk};
        }
        m_lastSamplesPerChunk = perChunk;
        firstChunk = nextFirst;
        perChunk = nextPerChunk;
        before = end;
        if (perChunk == 0)
            break;
    }
    const uint32_t t = perChunk ? (sample - before) / perChunk : 0;
    if (t == 0)
        --m_written;
    m_chunkCount = firstChunk + t - 1;
    if (t > 0)
        m_lastSamplesPerChunk = perChunk;
    return {firstChunk + t - 1, before + t * perChunk};
}

void Stsc::truncateSingleRun(uint32_t chunks)
{
    if (m_written != 1)
        return;
    m_chunkCount = chunks;
    if (chunks == 0)
        m_written = m_lastSamplesPerChunk = 0;
}

// Both forms reserve 8 bytes per entry: "co64" needs them, and "stco" may become "co64";
// "stco" 8 more, so that the rest of its reserve is always long enough for a free atom.
Stco::Stco(uint32_t type, uint32_t reserveEntries, uint32_t width)
    : ListTable(type, std::min(reserveEntries, UINT32_MAX / 8 - 1) * 8 + (width == 4 ? 8 : 0), width, 16, 12,
                std::min(reserveEntries, UINT32_MAX / 8 - 1)),
      m_width(width)
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(0));
}

bool Stco::addChunkOffset(uint64_t offset)
{
    if (!addEntries({offset}))
        return false;
    if (m_width == 4)
        m_all.push_back(offset);
    return true;
}

bool Stco::writeEntries(Writer& writer)
{
    const bool wider = m_width == 4 && std::any_of(m_pending.begin(), m_pending.end(),
                                                   [](uint64_t offset) { return offset > UINT32_MAX; });
    if (!wider)
        return commitPending(writer, int(m_width));
    if (!placed())
        return false;
    m_width = 8;
    std::vector<uint8_t> encoded;
    encoded.reserve(m_all.size() * 8);
    for (uint64_t offset : m_all)
        appendBigEndian(encoded, offset, 8);
    const auto count = uint32_t(m_all.size());
    m_all = {};
    m_pending.clear();
    return rewriteWider(writer, fourCC("co64"), 8, encoded, count);
}

void Stco::keepPending(uint32_t chunks)
{
    ListTable::keepPending(chunks);
    m_all.resize(std::min<size_t>(m_all.size(), size_t(m_written) + m_pending.size()));
}

int64_t Stco::truncate(uint32_t chunk, Reader& reader)
{
    if (chunk >= m_written)
        return -1;
    m_pending.clear();
    m_written = chunk;
    m_all.resize(std::min<size_t>(chunk, m_all.size()));
    return int64_t(readBigEndian(reader, entryOffset(chunk), int(m_width)));
}

Stco64::Stco64(uint32_t reserveEntries) : Stco(fourCC("co64"), reserveEntries, 8) {}

Stco32::Stco32(uint32_t reserveEntries) : Stco(fourCC("stco"), reserveEntries, 4) {}
