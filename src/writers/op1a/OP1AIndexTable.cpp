/*
 * Collects, for each edit unit, where its content package starts in the essence stream, and writes
 * this as index table segments. Elements are registered first, in package order, and
 * finaliseElements then fixes the entry layout. After that, setEntry records the picture data of
 * an edit unit and addContentPackage counts the unit, taking m_duration as its position and
 * m_streamOffset as its start before moving both on. A constant-size index keeps one segment for
 * the whole file, while a variable-size one builds entries as bytes and releases them in
 * writeSegments. seekToPosition and restoreHeld move the index back so that writing can resume
 * earlier.
 */
#include "writers/op1a/OP1AIndexTable.h"

#include "mxf/Klv.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/PartitionList.h"

#include <algorithm>

namespace {

int entrySum(const OP1AIndexEntry& entry)
{
    return entry.temporalOffset + entry.keyFrameOffset + entry.flags;
}

// The recorded flag is left out, as it is never written to the file.
bool sameBytes(const OP1AIndexEntry& a, const OP1AIndexEntry& b)
{
    return a.temporalOffset == b.temporalOffset && a.keyFrameOffset == b.keyFrameOffset && a.flags == b.flags;
}

} // namespace

OP1AIndexTable::OP1AIndexTable(uint32_t indexSid, uint32_t bodySid, const mxf::Rational& editRate)
    : m_indexSid(indexSid), m_bodySid(bodySid), m_editRate(editRate)
{
}

OP1AIndexTable::~OP1AIndexTable() = default;

OP1AIndexTableElement& OP1AIndexTable::addElement(int32_t elementIndex, bool constantSize)
{
    auto element = std::make_unique<OP1AIndexTableElement>();
    element->elementIndex = elementIndex;
    element->constantSize = constantSize;
    m_elements.push_back(std::move(element));
    return *m_elements.back();
}

OP1AIndexTableElement* OP1AIndexTable::findElement(int32_t elementIndex)
{
    for (auto& element : m_elements)
        if (element->elementIndex == elementIndex)
            return element.get();
    return nullptr;
}

// Goes to the front because the element order must match the order of the sizes given to
// addContentPackage, whatever order the elements were registered in.
void OP1AIndexTable::addSystemItemElement()
{
    auto element = std::make_unique<OP1AIndexTableElement>();
    m_elements.insert(m_elements.begin(), std::move(element));
}

// Makes constantSegmentKnown wait for two packages instead of one.
void OP1AIndexTable::addConstantVideoElement(int32_t elementIndex)
{
    addElement(elementIndex, true);
    m_pairFirstPackages = true;
}

// One variable element is enough to turn the whole index into one with an entry per edit unit.
void OP1AIndexTable::addVariableElement(int32_t elementIndex)
{
    addElement(elementIndex, false);
    m_constantSize = false;
}

// Call it after the last element is registered. An entry has 11 fixed bytes (two offsets, flags
// and an 8-byte stream offset) plus 4 for each further slice. A new slice begins after each
// variable element that has a successor: a constant system item, a variable picture and two sound
// elements get slices 0, 0, 1, 1, which makes one slice offset and 15 bytes per entry.
void OP1AIndexTable::finaliseElements()
{
    m_entrySize = 11;
    m_sliceCount = 0;
    for (size_t i = 1; i < m_elements.size(); ++i) {
        if (!m_elements[i - 1]->constantSize) {
            m_entrySize += 4;
            ++m_sliceCount;
        }
        m_elements[i]->slice = m_sliceCount;
    }
    m_segments.clear();
    openSegment();
}

// The segment starts at m_duration, so that must already be the position of the next entry. For a
// constant-size index the delta entries may still be empty here; addContentPackage fills them in
// with the first package.
void OP1AIndexTable::openSegment()
{
    OP1AIndexTableSegment added;
    added.segment.instanceUid = mxf::generateUuid();
    added.segment.indexEditRate = m_editRate;
    added.segment.indexStartPosition = m_duration;
    added.segment.indexSid = m_indexSid;
    added.segment.bodySid = m_bodySid;
    added.segment.sliceCount = m_sliceCount;
    if (m_constantSize)
        added.segment.deltaEntries = m_deltaEntries;
    m_segments.push_back(std::move(added));
}

// An unknown element is ignored, and a second call for the same position replaces the first. The
// true marks the entry as recorded, which canStartPartition looks for.
void OP1AIndexTable::setEntry(int32_t elementIndex, int64_t position, int8_t temporalOffset, int8_t keyFrameOffset,
                              uint8_t flags)
{
    if (OP1AIndexTableElement* element = findElement(elementIndex))
        element->entries[position] = {temporalOffset, keyFrameOffset, flags, true};
}

void OP1AIndexTable::updateTemporalOffset(int32_t elementIndex, int64_t position, int8_t temporalOffset)
{
    // The edit unit is not yet counted, so its entry still waits in the map. If there is none,
    // this creates one that is not marked as recorded.
    if (position >= m_duration) {
        if (OP1AIndexTableElement* element = findElement(elementIndex))
            element->entries[position].temporalOffset = temporalOffset;
        return;
    }
    // Walk back from the newest segment; a correction for a segment already written is lost.
    int64_t back = m_duration - position;
    // Example with segments of 60 and 40 entries and position 50: back starts at 50, the newest
    // segment holds only 40, so back becomes 10, and the older one is patched at entry 60 - 10 =
    // 50. The temporal offset is the first byte of an entry.
    for (auto segment = m_segments.rbegin(); segment != m_segments.rend(); ++segment) {
        const int64_t held = segment->segment.indexDuration;
        if (held >= back) {
            segment->entryBytes[static_cast<size_t>(held - back) * m_entrySize] = static_cast<uint8_t>(temporalOffset);
            return;
        }
        back -= held;
    }
}

// Offsets count from the start of the element's slice. With sizes 512, 100000, 6144, 6144 and
// slices 0, 0, 1, 1 they are 0, 512, 0, 6144. A variable element is the last of its slice, so its
// size never enters a later offset and the sizes of the first package hold for all.
void OP1AIndexTable::buildDeltaEntries(const std::vector<uint32_t>& elementSizes)
{
    m_deltaEntries.clear();
    uint32_t offset = 0;
    uint8_t previousSlice = 0;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        OP1AIndexTableElement& element = *m_elements[i];
        if (element.slice != previousSlice)
            offset = 0;
        previousSlice = element.slice;
        m_deltaEntries.push_back({0, element.slice, offset});
        const uint32_t size = i < elementSizes.size() ? elementSizes[i] : 0;
        offset += size;
        if (element.constantSize)
            element.size = size;
    }
    // A single entry equal to the default locates nothing, so none is kept; the size estimate and
    // the writer take an empty list as no array.
    if (m_deltaEntries.size() == 1 && m_deltaEntries[0] == mxf::DeltaEntry{})
        m_deltaEntries.clear();
}

void OP1AIndexTable::appendVariableEntry(const std::vector<uint32_t>& elementSizes)
{
    // Asked before the loop below, which erases the very entries that canStartPartition looks for.
    const bool splitPossible = canStartPartition();

    // The first element with a non-zero entry for this edit unit decides.
    OP1AIndexEntry entry;
    for (auto& element : m_elements) {
        const auto found = element->entries.find(m_duration);
        if (found == element->entries.end())
            continue;
        const OP1AIndexEntry taken = found->second;
        element->entries.erase(found);
        if (entrySum(taken) != 0 && (entrySum(entry) == 0 || sameBytes(entry, taken)))
            entry = taken;
    }

    // One offset per slice after the first, from the package start. For sizes 512, 100000, 6144,
    // 6144 with the second slice at the third element, it is 100512.
    std::vector<uint32_t> sliceOffsets;
    uint32_t packageOffset = 0;
    uint8_t lastSlice = 0;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i]->slice != lastSlice) {
            sliceOffsets.push_back(packageOffset);
            lastSlice = m_elements[i]->slice;
        }
        packageOffset += i < elementSizes.size() ? elementSizes[i] : 0;
    }
    sliceOffsets.resize(m_sliceCount, 0);

    // addContentPackage adds the package size only after this call, so m_streamOffset is still the
    // start of this package.
    appendEntryBytes(entry.temporalOffset, entry.keyFrameOffset, entry.flags, static_cast<uint64_t>(m_streamOffset),
                     sliceOffsets, splitPossible);
}

void OP1AIndexTable::appendEntryBytes(int8_t temporalOffset, int8_t keyFrameOffset, uint8_t flags, uint64_t streamOffset,
                                      const std::vector<uint32_t>& sliceOffsets, bool splitPossible)
{
    // A full segment is always closed; within the last 30 entries before the limit it is closed
    // early if a partition can start here. With 15-byte entries an early split is possible from
    // 64550 bytes on, and otherwise the segment grows to 65010 bytes, the first multiple of 15
    // past 65000.
    const size_t used = m_segments.empty() ? 0 : m_segments.back().entryBytes.size();
    if (m_segments.empty() || used >= kMaxSegmentEntryBytes ||
        (used >= kMaxSegmentEntryBytes - 30 * m_entrySize && splitPossible))
        openSegment();

    // Taken only now, because openSegment adds to the vector and can move its segments.
    OP1AIndexTableSegment& segment = m_segments.back();
    const size_t start = segment.entryBytes.size();
    // Makes room for 250 entries at a time, so that not every edit unit reallocates.
    if (segment.entryBytes.capacity() < start + m_entrySize)
        segment.entryBytes.reserve(start + 250 * size_t{m_entrySize});
    segment.entryBytes.resize(start + m_entrySize);
    uint8_t* out = segment.entryBytes.data() + start;
    out[0] = static_cast<uint8_t>(temporalOffset);
    out[1] = static_cast<uint8_t>(keyFrameOffset);
    out[2] = flags;
    mxf::storeBE(out + 3, streamOffset, 8);
    for (size_t i = 0; i < m_sliceCount; ++i)
        mxf::storeBE(out + 11 + 4 * i, i < sliceOffsets.size() ? sliceOffsets[i] : 0, 4);
    // Has to stay in step with entryBytes, since patching, seeking and writing all find entries by
    // this count.
    ++segment.segment.indexDuration;
}

void OP1AIndexTable::restoreHeld(int64_t start, const std::vector<mxf::IndexEntry>& entries, int64_t streamOffset)
{
    m_segments.clear();
    // Set before openSegment, which takes the start position from it, and moved on with each entry
    // so that a segment opened midway through the list also starts at the right edit unit.
    m_duration = start;
    openSegment();
    for (const mxf::IndexEntry& entry : entries) {
        appendEntryBytes(entry.temporalOffset, entry.keyFrameOffset, entry.flags, entry.streamOffset, entry.sliceOffsets,
                         false);
        ++m_duration;
    }
    m_streamOffset = streamOffset;
    // Entries waiting for later edit units belong to frames that will be written again.
    for (auto& element : m_elements)
        element->entries.erase(element->entries.lower_bound(m_duration), element->entries.end());
}

void OP1AIndexTable::addContentPackage(uint64_t packageSize, const std::vector<uint32_t>& elementSizes)
{
    if (m_segments.empty() && m_constantSize)
        openSegment();
    // Also true after a seek back to 0, when the delta entries are built again from the new first
    // package.
    if (m_duration == 0) {
        buildDeltaEntries(elementSizes);
        if (m_constantSize)
            m_segments.front().segment.deltaEntries = m_deltaEntries;
    }
    if (m_constantSize) {
        mxf::IndexTableSegment& segment = m_segments.front().segment;
        // The first package fixes the byte count, and all later ones are taken to have the same
        // size.
        if (segment.editUnitByteCount == 0)
            segment.editUnitByteCount = static_cast<uint32_t>(packageSize);
        ++segment.indexDuration;
        m_editUnitByteCount = static_cast<uint32_t>(packageSize);
    } else {
        appendVariableEntry(elementSizes);
    }
    ++m_duration;
    m_streamOffset += static_cast<int64_t>(packageSize);
}

bool OP1AIndexTable::constantSegmentKnown() const
{
    return m_duration >= (m_pairFirstPackages ? 2 : 1);
}

bool OP1AIndexTable::canStartPartition() const
{
    if (m_constantSize)
        return true;
    // Each variable element must have had setEntry called for the coming edit unit; one made only
    // by updateTemporalOffset does not count.
    return std::all_of(m_elements.begin(), m_elements.end(), [this](const auto& element) {
        if (element->constantSize)
            return true;
        const auto found = element->entries.find(m_duration);
        return found != element->entries.end() && found->second.recorded;
    });
}

bool OP1AIndexTable::hasSegmentsToWrite() const
{
    if (m_constantSize)
        return true;
    // Looking at the front is enough: a further segment is opened only to receive an entry at
    // once, and seekToPosition keeps an emptied segment only when it is the first.
    return !m_segments.empty() && m_segments.front().segment.indexDuration > 0;
}

uint32_t OP1AIndexTable::estimateSegmentsSize() const
{
    // With four delta entries and 250 entries of 15 bytes in one segment this gives 92 + 24 + 3750
    // + 22 = 3888.
    uint64_t size = m_deltaEntries.empty() ? 80 : 92 + 6 * m_deltaEntries.size();
    if (!m_constantSize)
        for (const OP1AIndexTableSegment& segment : m_segments)
            if (segment.segment.indexDuration > 0)
                size += static_cast<uint64_t>(segment.segment.indexDuration) * m_entrySize + 22;
    return static_cast<uint32_t>(size);
}

bool OP1AIndexTable::writeSegments(mxf::MxfFile& file, mxf::Partition& partition, bool final)
{
    if (!mxf::markIndexStart(file, partition))
        return false;
    bool ok = true;
    if (m_constantSize) {
        // Before its segment is known there is none, unless one was written before (a take cut back).
        if ((constantSegmentKnown() || m_segmentWritten) && !m_segments.empty()) {
            m_segmentWritten = true;
            // Works on a copy, so that the held segment keeps its true duration while 0 is written
            // until the final pass.
            mxf::IndexTableSegment segment = m_segments.front().segment;
            if (!final)
                segment.indexDuration = 0;
            ok = mxf::writeIndexTableSegment(file, segment);
        }
    } else {
        for (const OP1AIndexTableSegment& held : m_segments) {
            const mxf::IndexTableSegment& segment = held.segment;
            if (segment.indexDuration <= 0)
                continue;
            const auto count = static_cast<uint32_t>(segment.indexDuration);
            ok = ok && mxf::writeIndexTableSegmentHeader(file, segment, static_cast<uint32_t>(m_deltaEntries.size()), count);
            if (ok && !m_deltaEntries.empty()) {
                ok = mxf::writeDeltaEntryArrayHeader(file, static_cast<uint32_t>(m_deltaEntries.size()));
                for (const mxf::DeltaEntry& delta : m_deltaEntries)
                    ok = ok && mxf::writeDeltaEntry(file, delta);
            }
            // The entry bytes are already in file form, so they go out in one piece behind the
            // array header.
            ok = ok && mxf::writeIndexEntryArrayHeader(file, m_sliceCount, 0, count) &&
                 file.write(held.entryBytes.data(), held.entryBytes.size());
        }
        // The written entries are released here. The next package opens a new segment at
        // m_duration, and a seek to before that point is refused until restoreHeld brings entries
        // back.
        m_segments.clear();
    }
    // The fill comes before markIndexEnd, so it is part of the partition's index byte count.
    // Partition offsets do not include the run-in, which is therefore added to get a file
    // position.
    ok = ok && mxf::fillToKag(file, static_cast<int64_t>(partition.thisPartition) + file.runIn(), partition.kagSize);
    return ok && mxf::markIndexEnd(file, partition);
}

int64_t OP1AIndexTable::heldStart() const
{
    if (m_constantSize)
        return 0;
    for (const OP1AIndexTableSegment& held : m_segments)
        if (held.segment.indexDuration > 0)
            return held.segment.indexStartPosition;
    // With nothing held, the only position a variable-size index can seek to is the current one.
    return m_duration;
}

bool OP1AIndexTable::seekToPosition(int64_t position)
{
    if (position < 0 || position > m_duration)
        return false;
    if (m_constantSize) {
        if (!m_segments.empty())
            m_segments.front().segment.indexDuration = position;
        // Packages of equal size need no entries: the offset is a plain product.
        m_streamOffset = position * m_editUnitByteCount;
        m_duration = position;
        return true;
    }
    if (position < heldStart())
        return false;
    if (position < m_duration) {
        std::vector<OP1AIndexTableSegment> kept;
        for (OP1AIndexTableSegment& held : m_segments) {
            const int64_t start = held.segment.indexStartPosition;
            // Segments that end at or before the position stay whole.
            if (position >= start + held.segment.indexDuration) {
                kept.push_back(std::move(held));
                continue;
            }
            // The segment holding `position`: its entry gives where that edit unit starts.
            const auto count = static_cast<size_t>(position - start);
            // Bytes 3 to 10 of the entry hold the stream offset; it has to be read before the
            // resize below cuts the entry off.
            m_streamOffset = static_cast<int64_t>(mxf::loadBE(held.entryBytes.data() + count * m_entrySize + 3, 8));
            // With segments of 60 and 40 entries, a seek to 70 cuts the second to 10 entries. A
            // seek to 60 leaves it none, so it is dropped and new entries continue in the first,
            // which ends exactly there. An emptied first segment is kept, as its start is the
            // position itself.
            if (count > 0 || kept.empty()) {
                held.entryBytes.resize(count * m_entrySize);
                held.segment.indexDuration = static_cast<int64_t>(count);
                kept.push_back(std::move(held));
            }
            break;
        }
        m_segments = std::move(kept);
    }
    m_duration = position;
    // Entries recorded for the frames given up are written again with the new frames.
    for (auto& element : m_elements)
        element->entries.erase(element->entries.lower_bound(position), element->entries.end());
    return true;
}
