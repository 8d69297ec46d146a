#pragma once
// The tables only long-GOP video tracks carry: sync samples ("stss"), composition offsets
// ("ctts"), sample dependency bytes ("sdtp") and the composition bounds ("cslg").

#include "writers/mov/ReservedTable.h"

// 1-based numbers of the sync samples; reserves the argument + 8 bytes, 4 per entry.
class Stss : public ListTable<uint32_t> {
public:
    explicit Stss(uint32_t reserveBytes);
    bool addSyncSamples(const std::vector<uint32_t>& numbers);
    bool writeEntries(Writer& writer);
    // The 0-based number of the last sync sample at or before the frame; 0 when none.
    uint32_t lastSyncAtOrBefore(uint32_t frame, Reader& reader) const;
    // Keeps the waiting sync samples among the first `samples` samples.
    void keepPendingUpTo(uint32_t samples);
    // Drops the sync samples at and after the 0-based frame; false when none was there.
    bool truncate(uint32_t frame, Reader& reader);
};

// One entry (count 1, offset) per sample, 8 reserve bytes each.
class Ctts : public ListTable<int32_t> {
public:
    explicit Ctts(uint32_t reserveBytes);
    bool addOffsets(const std::vector<int32_t>& offsets);
    bool writeEntries(Writer& writer);
    // Keeps the entries of the first `samples` samples (in memory only).
    void truncate(uint32_t samples);
};

// One dependency byte per sample; no count field, the size tells the count.
class Sdtp : public ListTable<uint8_t> {
public:
    explicit Sdtp(uint32_t reserveBytes);
    bool addFlags(const std::vector<uint8_t>& flags);
    bool writeEntries(Writer& writer);
    // Keeps `first` bytes; returns those of samples first to end - 1 from the file.
    std::vector<uint8_t> truncate(uint32_t first, uint32_t end, Reader& reader);
};

// The Stss argument for a track of at most frameLimit frames whose key frames come every
// keyFrameSpacing frames (1, or 0, for intra codecs: every frame is a sync sample).
uint32_t stssReserveBytes(uint32_t frameLimit, uint32_t keyFrameSpacing);

// 32 bytes, rewritten whole at each update.
class Cslg : public PlacedAtom {
public:
    Cslg();
    // least <= 0 <= greatest; endTime is the track's duration in media units.
    bool update(Writer& writer, int32_t least, int32_t greatest, uint32_t endTime);
};
