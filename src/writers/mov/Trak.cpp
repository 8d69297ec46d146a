#include "writers/mov/Trak.h"

#include "base/FourCC.h"
#include "base/TessarayDbg.h"
#include "utils/CachedFileReader.h"
#include "utils/CachedFileWriter.h"
#include "writers/mov/MdatWriter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

const uint8_t kZeros[65536] = {};

// Appends `count` zero bytes.
bool appendZeros(MdatWriter& mdat, uint64_t count)
{
    bool ok = true;
    while (count) {
        const auto piece = uint32_t(std::min<uint64_t>(count, sizeof(kZeros)));
        ok = mdat.append(kZeros, piece) && ok;
        count -= piece;
    }
    return ok;
}

} // namespace

std::shared_ptr<Trak> Trak::make(MediaKind kind, const TrakParams& params, int32_t trackId, bool withTref)
{
    auto track = std::make_shared<Trak>(kind, params, trackId, withTref);
    return track->valid() && !track->oversized() ? track : nullptr;
}

Trak::Trak(MediaKind kind, const TrakParams& params, int32_t trackId, bool withTref)
    : MovAtom(fourCC("trak")), m_params(params), m_trackId(trackId), m_rule(chunkRule(kind, params))
{
    if (params.decoderConfig && params.decoderConfigLength) {
        m_decoderConfig.assign(params.decoderConfig, params.decoderConfig + params.decoderConfigLength);
        m_params.decoderConfig = m_decoderConfig.data();
    }
    m_mdia = makeMdia(kind, m_params, m_tables);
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

bool Trak::tablesTake(TableEntries entries) const
{
    // The chunks to enter, in order: the held ones, then those of this call.
    std::vector<uint32_t> chunks;
    chunks.reserve(m_held.size() + 2);
    for (const HeldChunk& held : m_held)
        chunks.push_back(held.samples);
    if (entries.pendingChunk)
        chunks.push_back(m_pendingCount);
    if (entries.direct)
        chunks.push_back(1);
    const uint32_t samples = m_heldSamples + (entries.pendingChunk ? m_pendingCount : 0) + (entries.direct ? 1 : 0);
    bool fits = m_tables.stco->room() >= chunks.size() && m_tables.stsc->takesChunks(chunks);
    if (m_tables.sizes)
        fits = fits && m_tables.sizes->room() >= samples;
    if (longGop()) {
        const uint32_t syncs =
            (entries.pendingChunk ? uint32_t(m_pendingSyncs.size()) : 0) + (entries.directKey ? 1 : 0);
        fits = fits && m_tables.stss->room() >= syncs && m_tables.ctts->room() >= samples;
        if (m_tables.sdtp)
            fits = fits && m_tables.sdtp->room() >= samples;
    }
    return fits;
}

int64_t Trak::startChunk(MdatWriter& mdat, bool& ok)
{
    const int64_t end = mdat.endOffset();
    const int64_t offset = (end + m_rule.alignment - 1) / m_rule.alignment * m_rule.alignment;
    ok = appendZeros(mdat, uint64_t(offset - end)) && ok;
    return offset;
}

int64_t Trak::writeChunk(MdatWriter& mdat, const uint8_t* data, uint32_t length, bool& ok)
{
    const int64_t offset = startChunk(mdat, ok);
    ok = mdat.append(data, length) && ok;
    if (m_rule.slot && length % m_rule.slot)
        ok = appendZeros(mdat, m_rule.slot - length % m_rule.slot) && ok;
    ok = appendZeros(mdat, m_rule.gapAfter) && ok;
    return offset;
}

void Trak::enterChunk(int64_t offset, uint32_t length, uint32_t samples, const std::vector<uint32_t>& sizes)
{
    m_unwrittenChunks.push_back({offset + int64_t(length), m_committed + samples});
    // Room was checked before: these adds cannot be refused.
    m_tables.stsc->addChunk(samples);
    if (m_tables.sizes)
        m_tables.sizes->addSizes(sizes);
    else
        m_tables.fixedSizes->addSamples(samples);
    m_tables.stco->addChunkOffset(uint64_t(offset));
    m_committed += samples;
}

void Trak::enterPending(int64_t offset, uint32_t length, uint32_t samples)
{
    enterChunk(offset, length, samples, m_pendingSizes);
    if (longGop()) {
        m_tables.stss->addSyncSamples(m_pendingSyncs);
        m_tables.ctts->addOffsets(m_pendingOffsets);
        if (m_tables.sdtp)
            m_tables.sdtp->addFlags(m_pendingDependencies);
        for (int32_t value : m_pendingOffsets) {
            m_leastOffset = std::min(m_leastOffset, value);
            m_greatestOffset = std::max(m_greatestOffset, value);
        }
    }
    emptyBuffer();
}

bool Trak::appendChunk(MdatWriter& mdat, const uint8_t* data, uint32_t length, uint32_t samples)
{
    if (mdat.chunkOpen()) {
        hold(data, length, samples);
        return true;
    }
    bool ok = true;
    const int64_t offset = writeChunk(mdat, data, length, ok);
    enterPending(offset, length, samples);
    return ok;
}

void Trak::hold(const uint8_t* data, uint32_t length, uint32_t samples)
{
    // Only sound, timecode and captions hold chunks: they keep no long-GOP records.
    HeldChunk held{{}, length, samples, std::move(m_pendingSizes)};
    if (data == m_buffer.data()) {
        // The buffer itself is held, and a spare one takes the next samples: no bytes move.
        held.bytes.swap(m_buffer);
        if (m_spareBuffers.empty()) {
            m_buffer.assign(m_rule.capacity, 0);
        } else {
            m_buffer.swap(m_spareBuffers.back());
            m_spareBuffers.pop_back();
        }
    } else {
        held.bytes.assign(data, data + length);
    }
    m_held.push_back(std::move(held));
    m_heldSamples += samples;
    emptyBuffer();
}

bool Trak::placeHeld(MdatWriter& mdat)
{
    bool ok = true;
    for (HeldChunk& held : m_held) {
        const int64_t offset = writeChunk(mdat, held.bytes.data(), held.length, ok);
        enterChunk(offset, held.length, held.samples, held.sizes);
        if (held.bytes.size() == m_rule.capacity)
            m_spareBuffers.push_back(std::move(held.bytes));
    }
    m_held.clear();
    m_heldSamples = 0;
    return ok;
}

bool Trak::writeThrough(MdatWriter& mdat, const uint8_t* data, uint32_t length)
{
    bool ok = true;
    if (m_openOffset < 0) {
        m_openOffset = startChunk(mdat, ok);
        mdat.openChunk();
        // Samples a cut read back from the file start the chunk.
        if (m_fill)
            ok = mdat.append(m_buffer.data(), m_fill) && ok;
    }
    ok = mdat.append(data, length) && ok;
    m_fill += length;
    return ok;
}

bool Trak::closeChunk(MdatWriter& mdat)
{
    enterPending(m_openOffset, m_fill, m_pendingCount);
    m_openOffset = -1;
    return mdat.closeChunk();
}

void Trak::emptyBuffer()
{
    m_pendingSizes.clear();
    m_pendingOffsets.clear();
    m_pendingSyncs.clear();
    m_pendingDependencies.clear();
    m_pendingCount = 0;
    m_keptWithRecords = 0;
    m_fill = 0;
}

bool Trak::commit(MdatWriter& mdat)
{
    if (m_openOffset >= 0)
        return closeChunk(mdat);
    return m_pendingCount == 0 || appendChunk(mdat, m_buffer.data(), m_fill, m_pendingCount);
}

void Trak::recordSample(uint32_t length, bool keyFrame, int32_t compositionOffset, uint8_t dependency)
{
    if (keyFrame && longGop())
        m_pendingSyncs.push_back(m_committed + m_pendingCount + 1);
    if (longGop()) {
        const int64_t decodeTime = int64_t(samplesReceived()) * m_params.frameDuration;
        m_latestShown = std::max(m_latestShown, decodeTime + compositionOffset);
    }
    m_pendingSizes.push_back(length);
    m_pendingOffsets.push_back(compositionOffset);
    m_pendingDependencies.push_back(dependency);
    ++m_pendingCount;
}

bool Trak::addFrame(MdatWriter& mdat, const uint8_t* data, uint32_t length, bool keyFrame, int32_t compositionOffset,
                    uint8_t dependency)
{
    // Long-GOP video keeps an empty frame as a sample of its own; other tracks take none.
    if (!valid() || (!data && length) || (length == 0 && !longGop()))
        return false;
    if (m_rule.streamed)
        return addStreamed(mdat, data, length);
    if (m_rule.sampleBytes && length != m_rule.sampleBytes) {
        TSY_LOG("Track %d: a sample of %u bytes where every sample has %u", m_trackId, length, m_rule.sampleBytes);
        return false;
    }
    const bool direct = m_rule.capacity == 0 || length > m_rule.capacity;
    const bool full = m_pendingCount > 0 && ((m_rule.maxSamples && m_pendingCount >= m_rule.maxSamples) ||
                                             direct || uint64_t(m_fill) + length > m_rule.capacity);
    if (!tablesTake({.pendingChunk = full, .direct = direct, .directKey = keyFrame})) {
        if (!m_refusalLogged)
            TSY_LOG("Track %d: the movie has no room for more samples; sample %u is refused", m_trackId,
                    m_committed + m_pendingCount);
        m_refusalLogged = true;
        return false;
    }
    const bool ok = full ? commit(mdat) : true;
    recordSample(length, keyFrame, compositionOffset, dependency);
    if (direct)
        return appendChunk(mdat, data, length, 1) && ok;
    if (m_rule.writtenThrough)
        return writeThrough(mdat, data, length) && ok;
    if (length)
        std::memcpy(m_buffer.data() + m_fill, data, length);
    m_fill += length;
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
    if (commits && (m_tables.stco->room() < commits + m_held.size() || !m_tables.stsc->takesChunks({perChunk}))) {
        if (!m_refusalLogged)
            TSY_LOG("Track %d: the movie has no room for more sound; %u bytes are refused", m_trackId, length);
        m_refusalLogged = true;
        return false;
    }
    bool ok = true;
    while (length) {
        if (m_fill == m_rule.capacity)
            ok = appendChunk(mdat, m_buffer.data(), m_fill, perChunk) && ok;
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
    if (longGop())
        ok = m_tables.stss->writeEntries(writer) && ok;
    ok = m_tables.stsc->writeEntries(writer) && ok;
    ok = (m_tables.sizes ? m_tables.sizes->writeEntries(writer) : m_tables.fixedSizes->writeCount(writer)) && ok;
    ok = m_tables.stco->writeEntries(writer) && ok;
    if (longGop()) {
        ok = m_tables.ctts->writeEntries(writer) && ok;
        if (m_tables.sdtp)
            ok = m_tables.sdtp->writeEntries(writer) && ok;
    }
    const uint64_t mediaDuration = uint64_t(m_committed) * m_tables.sampleDuration;
    const uint64_t movieDuration =
        m_tables.mediaTimeScale ? mediaDuration * uint32_t(m_params.timeScale) / m_tables.mediaTimeScale : 0;
    ok = m_tkhd->update(writer, uint32_t(movieDuration), modificationTime) && ok;
    ok = m_edts->elst().setDuration(writer, uint32_t(movieDuration)) && ok;
    ok = m_tables.mdhd->update(writer, uint32_t(mediaDuration)) && ok;
    if (longGop())
        ok = m_tables.cslg->update(writer, m_leastOffset, m_greatestOffset, uint32_t(mediaDuration)) && ok;
    m_samplesInTables = m_committed;
    m_unwrittenChunks.clear();
    return ok;
}

bool Trak::commitBuffered(MdatWriter& mdat)
{
    if (!m_pendingCount)
        return true;
    if (!tablesTake({.pendingChunk = true})) {
        TSY_LOG("Track %d: the movie has no room for its last %u samples", m_trackId, m_pendingCount);
        if (m_openOffset >= 0) {
            // The chunk's bytes are in the file, but no table will describe them; the other
            // tracks' held chunks follow them.
            emptyBuffer();
            m_openOffset = -1;
            mdat.closeChunk();
        }
        return false;
    }
    return m_rule.streamed ? appendChunk(mdat, m_buffer.data(), m_fill, m_pendingCount) : commit(mdat);
}

bool Trak::endsOnAShownFrame() const
{
    return !longGop() || m_latestShown == (int64_t(samplesReceived()) - 1) * m_params.frameDuration;
}

void Trak::showEveryFrameReceived()
{
    m_latestShown = (int64_t(samplesReceived()) - 1) * m_params.frameDuration;
}

bool Trak::closeOpenChunk(MdatWriter& mdat) { return m_openOffset < 0 || commitBuffered(mdat); }

uint32_t Trak::samplesInFile(int64_t settledEnd) const
{
    uint32_t samples = m_samplesInTables;
    for (const ChunkEnd& chunk : m_unwrittenChunks) {
        if (chunk.end > settledEnd)
            break;
        samples = chunk.samples;
    }
    return samples;
}

void Trak::keepSamples(uint32_t samples)
{
    samples = std::min(std::max(samples, m_samplesInTables), m_committed);
    const uint32_t unwritten = samples - m_samplesInTables;
    m_tables.stco->keepPending(m_tables.stsc->keepPendingSamples(unwritten));
    if (m_tables.sizes)
        m_tables.sizes->keepPending(unwritten);
    else
        m_tables.fixedSizes->setSampleCount(samples);
    if (longGop()) {
        m_tables.stss->keepPendingUpTo(samples);
        m_tables.ctts->truncate(samples);
        if (m_tables.sdtp)
            m_tables.sdtp->keepPending(unwritten);
    }
    std::erase_if(m_unwrittenChunks, [samples](const ChunkEnd& chunk) { return chunk.samples > samples; });
    m_committed = samples;
    emptyBuffer();
    showEveryFrameReceived();
}

uint32_t Trak::getCutFrame(uint32_t frame, Reader& reader) const
{
    return longGop() ? m_tables.stss->lastSyncAtOrBefore(frame, reader) : frame;
}

void Trak::keepPending(uint32_t count, Reader& reader)
{
    m_pendingCount = count;
    if (m_rule.streamed) {
        m_fill = count * m_rule.sampleBytes;
        return;
    }
    m_pendingSizes.resize(count);
    m_pendingDependencies.resize(std::min<size_t>(count, m_pendingDependencies.size()));
    if (longGop()) {
        // Samples read back by an earlier cut have their offsets and key frames in the tables.
        if (count < m_keptWithRecords) {
            m_tables.ctts->truncate(m_committed + count);
            m_tables.stss->truncate(m_committed + count, reader);
            m_keptWithRecords = count;
        }
        m_pendingOffsets.resize(std::min<size_t>(count - m_keptWithRecords, m_pendingOffsets.size()));
    }
    const uint32_t lastKept = m_committed + count; // 1-based number of the last kept sample
    std::erase_if(m_pendingSyncs, [lastKept](uint32_t number) { return number > lastKept; });
    m_fill = std::accumulate(m_pendingSizes.begin(), m_pendingSizes.end(), 0u);
    // Cuts fall on key frames, where every picture before them has been shown.
    showEveryFrameReceived();
}

int64_t Trak::cutAt(uint32_t sample, Reader& reader)
{
    if (!valid() || !m_rule.cuttable || m_openOffset >= 0 || !m_held.empty() ||
        uint64_t(sample) > uint64_t(m_committed) + m_pendingCount)
        return -1;
    if (sample >= m_committed) {
        keepPending(sample - m_committed, reader);
        return reader.size();
    }
    // The cut falls inside a written chunk: its samples before the cut come back into the buffer
    // and are written again, at the new end, with the next commit. Long-GOP tables keep their
    // entries for those samples, so only sizes and dependency bytes return with the chunk.
    const auto [chunk, first] = m_tables.stsc->truncateAtSample(sample, reader);
    std::vector<uint32_t> kept;
    if (m_tables.sizes) {
        kept = m_tables.sizes->truncate(first, sample, reader);
    } else {
        m_tables.fixedSizes->setSampleCount(first);
        kept.assign(sample - first, m_rule.sampleBytes);
    }
    std::vector<uint8_t> dependencies;
    if (m_tables.sdtp)
        dependencies = m_tables.sdtp->truncate(first, sample, reader);
    if (longGop()) {
        m_tables.stss->truncate(sample, reader);
        m_tables.ctts->truncate(sample);
    }
    const int64_t offset = m_tables.stco->truncate(chunk, reader);
    const uint64_t bytes = std::accumulate(kept.begin(), kept.end(), uint64_t(0));
    m_committed = first;
    m_pendingOffsets.clear();
    m_pendingSyncs.clear();
    m_pendingDependencies.clear();
    if (offset < 0 || kept.size() != sample - first || bytes > m_buffer.size()) {
        // Tables that do not describe the file: nothing of the chunk can be kept.
        m_keptWithRecords = 0;
        keepPending(0, reader);
        return offset < 0 ? -1 : offset;
    }
    if (bytes) {
        reader.seek(offset);
        reader.read(m_buffer.data(), uint32_t(bytes));
    }
    m_pendingSizes = m_rule.streamed ? std::vector<uint32_t>() : kept;
    m_pendingDependencies = dependencies;
    m_pendingCount = sample - first;
    m_keptWithRecords = m_pendingCount;
    m_fill = uint32_t(bytes);
    showEveryFrameReceived();
    return offset;
}
