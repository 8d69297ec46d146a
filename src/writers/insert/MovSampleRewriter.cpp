#include "writers/insert/MovSampleRewriter.h"

#include "base/TessarayDbg.h"

#include <algorithm>

bool MovSampleRewriter::open(const mp4::Mp4File& movie, const mp4::Track& track, FILE* file, std::string* why)
{
    const mp4::SampleTable& table = track.samples;
    const mp4::Atom* stsz = track.trak->find("mdia.minf.stbl.stsz");
    if (!stsz || table.fixedSampleSize() != 0) {
        *why = "track " + std::to_string(track.trackId) + " gives no size for each sample";
        return false;
    }
    m_file = file;
    m_sizeTable = stsz->bodyOffset() + 12;
    m_sizes.clear();
    for (uint64_t id = 1; id <= table.sampleCount(); ++id)
        m_sizes.push_back(table.locate(id)->size);
    const mp4::Atom* stco = track.trak->find("mdia.minf.stbl.stco");
    const mp4::Atom* co64 = track.trak->find("mdia.minf.stbl.co64");
    m_chunkEntryBytes = stco ? 4 : 8;
    m_chunkTable = (stco ? stco : co64)->bodyOffset() + 8;
    m_chunkOffsets.clear();
    m_chunkFirst.clear();
    m_movable.clear();
    for (uint32_t c = 0; c < table.chunkCount(); ++c) {
        m_chunkOffsets.push_back(table.chunkOffset(c));
        m_chunkFirst.push_back(table.chunkFirstSample(c));
    }
    // A chunk that starts where the one before it ends may start elsewhere when a run laid out
    // again across both leaves it room; a chunk with a gap or anything else before it stays.
    for (uint32_t c = 0; c < table.chunkCount(); ++c) {
        bool movable = c > 0 && m_chunkFirst[c] < chunkEnd(c);
        if (movable) {
            int64_t previousEnd = m_chunkOffsets[c - 1];
            for (uint64_t i = m_chunkFirst[c - 1]; i < chunkEnd(c - 1); ++i)
                previousEnd += m_sizes[i];
            movable = previousEnd == m_chunkOffsets[c];
        }
        m_movable.push_back(movable);
    }

    // Whatever else lies in the file: the chunks of every other track, our chunks that stay,
    // and the top-level atoms.
    std::vector<int64_t> boundaries;
    for (const mp4::Track& other : movie.tracks())
        if (&other != &track)
            for (uint32_t c = 0; c < other.samples.chunkCount(); ++c)
                boundaries.push_back(other.samples.chunkOffset(c));
    for (uint32_t c = 0; c < m_chunkOffsets.size(); ++c)
        if (!m_movable[c])
            boundaries.push_back(m_chunkOffsets[c]);
    for (const mp4::Atom& atom : movie.root().children) {
        boundaries.push_back(atom.offset);
        boundaries.push_back(atom.end());
    }
    std::sort(boundaries.begin(), boundaries.end());
    m_chunkLimits.clear();
    for (int64_t offset : m_chunkOffsets) {
        const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
        m_chunkLimits.push_back(next == boundaries.end() ? offset : *next);
    }
    return true;
}

uint32_t MovSampleRewriter::chunkOf(uint64_t index) const
{
    const auto after = std::upper_bound(m_chunkFirst.begin(), m_chunkFirst.end(), index);
    return uint32_t(after - m_chunkFirst.begin() - 1);
}

uint64_t MovSampleRewriter::chunkEnd(uint32_t chunk) const
{
    return chunk + 1 < m_chunkFirst.size() ? m_chunkFirst[chunk + 1] : m_sizes.size();
}

int64_t MovSampleRewriter::positionOf(uint64_t index) const
{
    const uint32_t chunk = chunkOf(index);
    int64_t offset = m_chunkOffsets[chunk];
    for (uint64_t i = m_chunkFirst[chunk]; i < index; ++i)
        offset += m_sizes[i];
    return offset;
}

bool MovSampleRewriter::writeAt(int64_t offset, const uint8_t* data, size_t size)
{
    return fseeko(m_file, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, m_file) == size;
}

bool MovSampleRewriter::read(uint64_t index, Sample& sample)
{
    if (index >= m_sizes.size())
        return false;
    sample.resize(m_sizes[index]);
    return std::fflush(m_file) == 0 && fseeko(m_file, positionOf(index), SEEK_SET) == 0 &&
           std::fread(sample.data(), 1, sample.size(), m_file) == sample.size();
}

bool MovSampleRewriter::replace(uint64_t first, const std::vector<Sample>& samples)
{
    if (samples.empty() || m_chunkFirst.empty() || first >= m_sizes.size() || samples.size() > m_sizes.size() - first)
        return false;
    const uint64_t last = first + samples.size() - 1;
    const uint32_t firstChunk = chunkOf(first), lastChunk = chunkOf(last);

    // The recorded samples after the run in its last chunk move with it.
    std::vector<Sample> tail(chunkEnd(lastChunk) - last - 1);
    for (size_t i = 0; i < tail.size(); ++i)
        if (!read(last + 1 + i, tail[i]))
            return false;

    std::vector<Placed> placed;
    std::vector<std::pair<int64_t, int64_t>> cleared; // the bytes the samples lie in now
    std::vector<int64_t> starts;                      // of the chunks after the first
    int64_t at = positionOf(first);
    for (uint32_t c = firstChunk; c <= lastChunk; ++c) {
        if (c > firstChunk) {
            if (!m_movable[c])
                at = m_chunkOffsets[c];
            starts.push_back(at);
        }
        int64_t oldEnd = m_chunkOffsets[c];
        for (uint64_t i = m_chunkFirst[c]; i < chunkEnd(c); ++i)
            oldEnd += m_sizes[i];
        cleared.emplace_back(c == firstChunk ? positionOf(first) : m_chunkOffsets[c], oldEnd);
        for (uint64_t i = std::max(first, m_chunkFirst[c]); i <= last && i < chunkEnd(c); ++i) {
            placed.push_back({at, &samples[i - first]});
            at += int64_t(samples[i - first].size());
        }
        if (c == lastChunk) {
            for (const Sample& sample : tail) {
                placed.push_back({at, &sample});
                at += int64_t(sample.size());
            }
        }
        // The samples run on into a chunk that moves with them; the last chunk ends before the
        // next one, wherever that now starts.
        int64_t limit = m_chunkLimits[c];
        if (c + 1 < m_chunkOffsets.size() && (c == lastChunk || !m_movable[c + 1]))
            limit = std::min(limit, m_chunkOffsets[c + 1]);
        const bool flowsOn = c < lastChunk && m_movable[c + 1];
        if (!flowsOn && at > limit) {
            TSY_LOG("MOV insert: chunk %u takes %lld bytes more than it has room for; samples %llu to %llu are left "
                    "as they were",
                    c, static_cast<long long>(at - limit), static_cast<unsigned long long>(first),
                    static_cast<unsigned long long>(last));
            return false;
        }
    }

    bool ok = true;
    for (const auto& [from, to] : cleared) {
        const Sample zeros(size_t(to - from), 0);
        ok = ok && writeAt(from, zeros.data(), zeros.size());
    }
    for (const Placed& p : placed)
        ok = ok && writeAt(p.offset, p.sample->data(), p.sample->size());
    for (uint32_t c = firstChunk + 1; c <= lastChunk; ++c) {
        const int64_t start = starts[c - firstChunk - 1];
        if (start == m_chunkOffsets[c])
            continue;
        if (m_chunkEntryBytes == 4 && start > int64_t(UINT32_MAX))
            return false;
        m_chunkOffsets[c] = start;
        std::vector<uint8_t> entry;
        for (uint32_t b = m_chunkEntryBytes; b > 0; --b)
            entry.push_back(uint8_t(uint64_t(start) >> (8 * (b - 1))));
        ok = ok && writeAt(m_chunkTable + int64_t(c) * m_chunkEntryBytes, entry.data(), entry.size());
    }
    std::vector<uint8_t> sizes;
    for (uint64_t i = first; i <= last; ++i) {
        const auto size = uint32_t(samples[i - first].size());
        m_sizes[i] = size;
        sizes.insert(sizes.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
    }
    ok = ok && writeAt(m_sizeTable + int64_t(first) * 4, sizes.data(), sizes.size());
    return std::fflush(m_file) == 0 && ok;
}
