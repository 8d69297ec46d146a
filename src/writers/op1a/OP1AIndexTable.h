#pragma once
// The index table of one OP1a file: maps every edit unit (content package) to its offset in
// the essence stream, with delta entries locating each element inside a package.
//
// Constant-size (CBE: one segment with an EditUnitByteCount, no entries) until a variable-size
// element is registered; then variable-size (VBE: one entry per edit unit, in segments of about
// 65000 bytes of entries, each written into a body partition and released).

#include "mxf/IndexTableSegment.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"
#include "mxf/Partition.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct OP1AIndexEntry {
    int8_t temporalOffset = 0;
    int8_t keyFrameOffset = 0;
    uint8_t flags = 0;
    bool recorded = false;
};

struct OP1AIndexTableElement {
    int32_t elementIndex = 0;
    bool constantSize = true;
    uint8_t slice = 0;
    uint32_t size = 0;
    std::map<int64_t, OP1AIndexEntry> entries;
};

// A segment not yet written, with its entries as the bytes they are written as.
struct OP1AIndexTableSegment {
    mxf::IndexTableSegment segment;
    std::vector<uint8_t> entryBytes;
};

class OP1AIndexTable {
public:
    // A VBE segment is closed once its entries reach this many bytes.
    static constexpr uint32_t kMaxSegmentEntryBytes = 65000;

    OP1AIndexTable(uint32_t indexSid, uint32_t bodySid, const mxf::Rational& editRate);
    ~OP1AIndexTable();

    void addSystemItemElement();
    void addConstantVideoElement(int32_t elementIndex);
    void addVariableElement(int32_t elementIndex);
    void addSoundElement(int32_t elementIndex) { addConstantElement(elementIndex); }
    void addDataElement(int32_t elementIndex) { addConstantElement(elementIndex); }
    // Fixes the slices and the entry size and opens the first segment.
    void finaliseElements();

    void setEntry(int32_t elementIndex, int64_t position, int8_t temporalOffset, int8_t keyFrameOffset, uint8_t flags);
    void updateTemporalOffset(int32_t elementIndex, int64_t position, int8_t temporalOffset);

    // One edit unit: the package's size and the on-disk size of each of its parts in order.
    void addContentPackage(uint64_t packageSize, const std::vector<uint32_t>& elementSizes);

    // Constant-size index: whether the edit units counted fix the segment. A constant-size
    // picture needs two (the writer holds its first package until the second is complete, so
    // a take of one package has no segment); sound and data of fixed room need the first.
    bool constantSegmentKnown() const;
    bool canStartPartition() const;
    bool hasSegmentsToWrite() const;
    uint32_t estimateSegmentsSize() const;
    // Writes the segments into `partition` (marking its index byte count) and fills to the KAG.
    bool writeSegments(mxf::MxfFile& file, mxf::Partition& partition, bool final);
    // Forgets every edit unit from `position` on, so that writing resumes there; false (and
    // nothing changed) when `position` lies beyond the edit units counted or, for a
    // variable-size index, before the entries still held (their segments are written).
    bool seekToPosition(int64_t position);
    // The first edit unit whose entries are still held, not yet written.
    int64_t heldStart() const;
    // Variable-size index moved back behind written segments: holds again `entries` (read back
    // from the file) for the edit units from `start` on, and resumes after them at
    // `streamOffset`.
    void restoreHeld(int64_t start, const std::vector<mxf::IndexEntry>& entries, int64_t streamOffset);

    int64_t duration() const { return m_duration; }
    int64_t streamOffset() const { return m_streamOffset; }
    bool constantSize() const { return m_constantSize; }
    bool pairFirstPackages() const { return m_pairFirstPackages; }
    uint8_t sliceCount() const { return m_sliceCount; }
    uint32_t entrySize() const { return m_entrySize; }
    const std::vector<mxf::DeltaEntry>& deltaEntries() const { return m_deltaEntries; }

private:
    OP1AIndexTableElement& addElement(int32_t elementIndex, bool constantSize);
    void addConstantElement(int32_t elementIndex) { addElement(elementIndex, true); }
    OP1AIndexTableElement* findElement(int32_t elementIndex);
    void openSegment();
    void buildDeltaEntries(const std::vector<uint32_t>& elementSizes);
    void appendVariableEntry(const std::vector<uint32_t>& elementSizes);
    void appendEntryBytes(int8_t temporalOffset, int8_t keyFrameOffset, uint8_t flags, uint64_t streamOffset,
                          const std::vector<uint32_t>& sliceOffsets, bool splitPossible);

    uint32_t m_indexSid;
    uint32_t m_bodySid;
    mxf::Rational m_editRate;
    std::vector<std::unique_ptr<OP1AIndexTableElement>> m_elements;
    bool m_constantSize = true;
    bool m_pairFirstPackages = false;
    uint8_t m_sliceCount = 0;
    uint32_t m_entrySize = 11;
    std::vector<mxf::DeltaEntry> m_deltaEntries;
    std::vector<OP1AIndexTableSegment> m_segments;
    int64_t m_duration = 0;
    int64_t m_streamOffset = 0;
    uint32_t m_editUnitByteCount = 0;
    // The constant-size segment is in the file and is rewritten in place whatever the duration.
    bool m_segmentWritten = false;
};
