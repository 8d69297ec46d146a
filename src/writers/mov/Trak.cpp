#include "writers/mov/Trak.h"

#include "base/FourCC.h"
#include "base/TessarayDbg.h"
#include "utils/CachedFileReader.h"
#include "utils/CachedFileWriter.h"
#include "writers/mov/MdatWriter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

std::shared_ptr<Trak> Trak::make(MediaKind kind, const TrakParams& params, int32_t trackId, bool withTref)
{
    auto track = std::make_shared<Trak>(kind, params, trackId, withTref);
    return track->valid() && !track->oversized() ? track : nullptr;
}

Trak::Trak(MediaKind kind, const TrakParams& params, int32_t trackId, bool withTref)
    : MovAtom(fourCC("trak")), m_kind(kind), m_params(params), m_trackId(trackId), m_rule(chunkRule(kind, params))
{
    m_mdia = makeMdia(kind, params, m_tables);
    if (!m_mdia)
        return;
    m_tkhd = std::make_shared<Tkhd>(trackId, params.width, params.height, params.creationTime, params.modificationTime);
    addChild(m_tkhd);
    if (withTref) {
        m_tref = std::make_shared<Tref>();
        addChild(m_tref);
    }
    m_edts = std::make_shared<Edts>();
    addChild(m_edts);
    addChild(m_mdia);
    m_buffer.assign(m_rule.capacity, 0);
}

bool Trak::tablesTake(uint32_t pendingChunks, uint32_t directSamples) const
{
    const uint32_t chunks = pendingChunks + (directSamples ? 1 : 0);
    const uint32_t sizes = (pendingChunks ? uint32_t(m_pendingSizes.size()) : 0) + (directSamples ? 1 : 0);
    bool fits = m_tables.stco->room() >= chunks;
    if (m_tables.sizes)
        fits = fits && m_tables.sizes->room() >= sizes;
    if (pendingChunks && directSamples)
        fits = fits && m_tables.stsc->takesChunks({m_pendingCount, directSamples});
    else if (pendingChunks)
        fits = fits && m_tables.stsc->takesChunks({m_pendingCount});
    else if (directSamples)
        fits = fits && m_tables.stsc->takesChunks({directSamples});
    return fits;
}

bool Trak::appendChunk(MdatWriter& mdat, const uint8_t* data, uint32_t length, uint32_t samples,
                       const std::vector<uint32_t>& sizes)
{
    bool ok = true;
    const int64_t end = mdat.endOffset();
    const int64_t offset = (end + m_rule.alignment - 1) / m_rule.alignment * m_rule.alignment;
    static const uint8_t kZeros[8192] = {};
    if (offset > end)
        ok = mdat.append(kZeros, uint32_t(offset - end));
    ok = mdat.append(data, length) && ok;
    if (m_rule.slot && length % m_rule.slot)
        ok = mdat.append(kZeros, m_rule.slot - length % m_rule.slot) && ok;
    // Room was checked before: these adds cannot be refused.
    m_tables.stsc->addChunk(samples);
    if (m_tables.sizes)
        m_tables.sizes->addSizes(sizes);
    else
        m_tables.fixedSizes->addSamples(samples);
    m_tables.stco->addChunkOffset(uint64_t(offset));
    m_committed += samples;
    return ok;
}

bool Trak::commit(MdatWriter& mdat)
{
    if (m_pendingCount == 0)
        return true;
    const bool ok = appendChunk(mdat, m_buffer.data(), m_fill, m_pendingCount, m_pendingSizes);
    m_pendingSizes.clear();
    m_pendingCount = 0;
    m_fill = 0;
    return ok;
}

bool Trak::addFrame(MdatWriter& mdat, const uint8_t* data, uint32_t length)
{
    if (!valid() || !data || length == 0)
        return false;
    if (m_rule.streamed)
        return addStreamed(mdat, data, length);
    if (m_rule.sampleBytes && length != m_rule.sampleBytes) {
        TSY_LOG("Track %d: a sample of %u bytes where every sample has %u", m_trackId, length, m_rule.sampleBytes);
        return false;
    }
    const bool direct = m_rule.capacity == 0 || length > m_rule.capacity;
    const bool full = m_pendingCount > 0 && ((m_rule.maxSamples && m_pendingCount >= m_rule.maxSamples) ||
                                             uint64_t(m_fill) + length > m_rule.capacity);
    if (!tablesTake(full ? 1 : 0, direct ? 1 : 0)) {
        if (!m_refusalLogged)
            TSY_LOG("Track %d: the movie has no room for more samples; sample %u is refused", m_trackId,
                    m_committed + m_pendingCount);
        m_refusalLogged = true;
        return false;
    }
    bool ok = full ? commit(mdat) : true;
    if (direct)
        return appendChunk(mdat, data, length, 1, {length}) && ok;
    std::memcpy(m_buffer.data() + m_fill, data, length);
    m_fill += length;
    m_pendingSizes.push_back(length);
    ++m_pendingCount;
    return ok;
}

bool Trak::addStreamed(MdatWriter& mdat, const uint8_t* data, uint32_t length)
{
    const uint32_t frameBytes = m_rule.sampleBytes;
    if (length % frameBytes) {
        TSY_LOG("Track %d: %u bytes of sound are not whole sample frames of %u bytes", m_trackId, length, frameBytes);
        return false;
    }
    // A call that fills the buffer exactly commits nothing; every chunk but the last is full.
    const uint64_t total = uint64_t(m_fill) + length;
    const uint64_t commits = total > m_rule.capacity ? (total - 1) / m_rule.capacity : 0;
    const uint32_t perChunk = m_rule.capacity / frameBytes;
    if (commits && (m_tables.stco->room() < commits || !m_tables.stsc->takesChunks({perChunk}))) {
        if (!m_refusalLogged)
            TSY_LOG("Track %d: the movie has no room for more sound; %u bytes are refused", m_trackId, length);
        m_refusalLogged = true;
        return false;
    }
    bool ok = true;
    while (length) {
        if (m_fill == m_rule.capacity) {
            ok = appendChunk(mdat, m_buffer.data(), m_fill, perChunk, {}) && ok;
            m_fill = 0;
        }
        const uint32_t take = std::min(length, m_rule.capacity - m_fill);
        std::memcpy(m_buffer.data() + m_fill, data, take);
        m_fill += take;
        data += take;
        length -= take;
    }
    m_pendingCount = m_fill / frameBytes;
    return ok;
}

bool Trak::writeTables(Writer& writer, uint32_t modificationTime)
{
    if (!valid())
        return false;
    bool ok = m_tables.stts->setSampleCount(writer, m_committed);
    ok = m_tables.stsc->writeEntries(writer) && ok;
    ok = (m_tables.sizes ? m_tables.sizes->writeEntries(writer) : m_tables.fixedSizes->writeCount(writer)) && ok;
    ok = m_tables.stco->writeEntries(writer) && ok;
    const uint64_t mediaDuration = uint64_t(m_committed) * m_tables.sampleDuration;
    const uint64_t movieDuration =
        m_tables.mediaTimeScale ? mediaDuration * uint32_t(m_params.timeScale) / m_tables.mediaTimeScale : 0;
    ok = m_tkhd->update(writer, uint32_t(movieDuration), modificationTime) && ok;
    ok = m_edts->elst().setDuration(writer, uint32_t(movieDuration)) && ok;
    return m_tables.mdhd->update(writer, uint32_t(mediaDuration)) && ok;
}

bool Trak::finish(MdatWriter& mdat, Writer& writer, uint32_t modificationTime)
{
    bool ok = true;
    if (m_pendingCount) {
        if (tablesTake(1, 0)) {
            if (m_rule.streamed) {
                ok = appendChunk(mdat, m_buffer.data(), m_fill, m_pendingCount, {});
                m_fill = m_pendingCount = 0;
            } else {
                ok = commit(mdat);
            }
        } else {
            TSY_LOG("Track %d: the movie has no room for its last %u samples", m_trackId, m_pendingCount);
            ok = false;
        }
    }
    return writeTables(writer, modificationTime) && ok;
}

void Trak::keepPending(uint32_t count)
{
    m_pendingCount = count;
    if (m_rule.streamed) {
        m_fill = count * m_rule.sampleBytes;
        return;
    }
    m_pendingSizes.resize(count);
    m_fill = std::accumulate(m_pendingSizes.begin(), m_pendingSizes.end(), 0u);
}

int64_t Trak::cutAt(uint32_t sample, Reader& reader)
{
    if (!valid() || uint64_t(sample) > uint64_t(m_committed) + m_pendingCount)
        return -1;
    if (sample >= m_committed) {
        keepPending(sample - m_committed);
        return reader.size();
    }
    // The cut falls inside a written chunk: its samples before the cut come back into the buffer
    // and are written again, at the new end, with the next commit.
    const auto [chunk, first] = m_tables.stsc->truncateAtSample(sample, reader);
    std::vector<uint32_t> kept;
    if (m_tables.sizes) {
        kept = m_tables.sizes->truncate(first, sample, reader);
    } else {
        m_tables.fixedSizes->setSampleCount(first);
        kept.assign(sample - first, m_rule.sampleBytes);
    }
    const int64_t offset = m_tables.stco->truncate(chunk, reader);
    const uint64_t bytes = std::accumulate(kept.begin(), kept.end(), uint64_t(0));
    m_committed = first;
    if (offset < 0 || kept.size() != sample - first || bytes > m_buffer.size()) {
        // Tables that do not describe the file: nothing of the chunk can be kept.
        keepPending(0);
        return offset < 0 ? -1 : offset;
    }
    if (bytes) {
        reader.seek(offset);
        reader.read(m_buffer.data(), uint32_t(bytes));
    }
    m_pendingSizes = m_rule.streamed ? std::vector<uint32_t>() : kept;
    m_pendingCount = sample - first;
    m_fill = uint32_t(bytes);
    return offset;
}
