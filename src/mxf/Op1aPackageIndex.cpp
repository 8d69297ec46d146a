#include "mxf/Op1aPackageIndex.h"

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/PartitionContents.h"

#include <algorithm>
#include <map>
#include <utility>

namespace mxf {

namespace {

bool isPackageKey(const Key& key)
{
    return isGcEssenceElement(key) || isGcSystemItem(key);
}

using GopMark = Op1aPackageIndex::GopMark;

struct Indexed {
    int64_t position;
    GopMark gop;
};

GopMark gopMarkOf(const IndexEntry& entry)
{
    if (entry.keyFrameOffset != 0)
        return GopMark::None;
    return (entry.flags & kIndexRandomAccess) != 0 ? GopMark::Closed : GopMark::Open;
}

} // namespace

bool Op1aPackageIndex::build(MxfFile& file, const std::vector<Partition>& partitions, uint32_t bodySid,
                             int64_t duration, std::string* error)
{
    clear();
    const auto fail = [error](const char* why) {
        *error = why;
        return false;
    };
    std::vector<EssencePiece> pieces;
    if (!listEssencePieces(file, partitions, &pieces))
        return fail("the essence cannot be located");
    std::erase_if(pieces, [&](const EssencePiece& piece) { return piece.bodySid != bodySid; });
    if (pieces.empty())
        return fail("no partition holds the essence");
    // The first content package tells the key every package starts with.
    if (!file.seek(pieces.front().filePosition))
        return fail("the essence cannot be located");
    Key key{};
    uint8_t llen;
    uint64_t length;
    // A partition still being written may not yet count the index segments before its essence.
    while (readNextNonFillerKl(file, &key, &llen, &length) && isIndexTableSegment(key) && skipValue(file, length)) {
    }
    if (!isPackageKey(key))
        return fail("the essence does not start with a content package");
    m_startKey = key;
    const int64_t first = file.tell() - 16 - llen;
    if (!wholePackageEnd(file, first, &m_packageElements) || m_packageElements == 0)
        return fail("the first content package is not whole");

    // Index entries by frame; the first segment to give a frame wins.
    std::map<int64_t, Indexed> indexed;
    for (const Partition& partition : partitions) {
        std::vector<IndexTableSegment> segments;
        if (!readPartitionIndexSegments(file, partition, &segments))
            continue;
        for (const IndexTableSegment& segment : segments) {
            if (segment.bodySid != bodySid || segment.indexStartPosition < 0)
                continue;
            if (segment.indexEntries.empty() && segment.editUnitByteCount > 0) {
                // Constant-size edit units: as many as the essence holds.
                for (int64_t frame = 0;; ++frame) {
                    int64_t position;
                    if (!essencePosition(pieces, bodySid, uint64_t(frame) * segment.editUnitByteCount, &position))
                        break;
                    indexed.emplace(frame, Indexed{position, GopMark::Closed});
                }
            }
            for (size_t i = 0; i < segment.indexEntries.size(); ++i) {
                const IndexEntry& entry = segment.indexEntries[i];
                int64_t position;
                if (essencePosition(pieces, bodySid, entry.streamOffset, &position))
                    indexed.emplace(segment.indexStartPosition + int64_t(i), Indexed{position, gopMarkOf(entry)});
            }
        }
    }
    // The indexed frames that follow the first, in order and inside the file. Each is checked
    // when it is read; a file cut short (its index written before its essence was) loses the
    // tail of its entries, found by halving, since what was written before the cut is whole.
    m_fileSize = file.size();
    m_packages.push_back(first);
    const auto firstEntry = indexed.find(0);
    m_gops.push_back(firstEntry != indexed.end() ? firstEntry->second.gop : GopMark::None);
    for (const auto& [frame, entry] : indexed) {
        if (frame == 0)
            continue;
        if (frame != int64_t(m_packages.size()) || entry.position <= m_packages.back() || entry.position >= m_fileSize)
            break;
        m_packages.push_back(entry.position);
        m_gops.push_back(entry.gop);
    }
    if (!isPackageStart(file, m_packages.back())) {
        size_t good = 0;
        size_t bad = m_packages.size() - 1;
        while (bad - good > 1) {
            const size_t middle = good + (bad - good) / 2;
            (isPackageStart(file, m_packages[middle]) ? good : bad) = middle;
        }
        m_packages.resize(good + 1);
        m_gops.resize(good + 1);
    }
    // The last indexed package must be whole; the walk then finds what follows it.
    const int64_t last = m_packages.back();
    m_packages.pop_back();
    m_essenceEnd = last;
    walkPackages(file, last, duration);
    if (duration >= 0 && m_packages.size() > size_t(duration)) {
        m_essenceEnd = m_packages[size_t(duration)];
        m_packages.resize(size_t(duration));
    }
    m_gops.resize(std::min(m_gops.size(), m_packages.size()));
    return true;
}

bool Op1aPackageIndex::isPackageStart(MxfFile& file, int64_t position) const
{
    Key key;
    uint8_t llen;
    uint64_t length;
    return file.seek(position) && readKl(file, &key, &llen, &length) && key == m_startKey;
}

void Op1aPackageIndex::walkPackages(MxfFile& file, int64_t from, int64_t duration)
{
    std::optional<int64_t> position = from;
    while (position && (duration < 0 || m_packages.size() < size_t(duration))) {
        size_t elements = 0;
        const auto end = wholePackageEnd(file, *position, &elements);
        // A package cut short, as the last one of a file still being written may be, is left out.
        if (!end || elements < m_packageElements)
            break;
        m_packages.push_back(*position);
        m_essenceEnd = *end;
        // The next package: the next start key, past partition packs, metadata and index segments.
        position.reset();
        if (!file.seek(*end))
            break;
        Key key;
        uint8_t llen;
        uint64_t length;
        while (readKl(file, &key, &llen, &length) && valueFits(file, length)) {
            if (key == m_startKey) {
                position = file.tell() - 16 - llen;
                break;
            }
            if (!skipValue(file, length))
                break;
        }
    }
}

bool Op1aPackageIndex::endsPackage(const Key& key) const
{
    return key == m_startKey || isPartitionPack(key) || (!isPackageKey(key) && !isFill(key));
}

std::optional<int64_t> Op1aPackageIndex::wholePackageEnd(MxfFile& file, int64_t position, size_t* elements) const
{
    *elements = 0;
    if (!file.seek(position))
        return std::nullopt;
    Key key;
    uint8_t llen;
    uint64_t length;
    bool first = true;
    for (;;) {
        const int64_t keyStart = file.tell();
        // The end of the file, or a key or length cut short, ends the last package.
        if (!readKl(file, &key, &llen, &length))
            return first ? std::nullopt : std::optional(keyStart);
        if (!first && endsPackage(key))
            return keyStart;
        if (first && key != m_startKey)
            return std::nullopt;
        first = false;
        if (!valueFits(file, length) || !skipValue(file, length))
            return std::nullopt;
        if (isGcEssenceElement(key))
            ++*elements;
    }
}

size_t Op1aPackageIndex::findGopStart(size_t frame) const
{
    if (frame >= m_packages.size())
        return 0;
    while (frame > 0 && !isGopStart(frame))
        --frame;
    return frame;
}

} // namespace mxf
