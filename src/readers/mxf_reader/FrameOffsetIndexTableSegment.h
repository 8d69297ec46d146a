#pragma once
// An index table segment with the byte offset of every frame from the start of the essence:
// read from a track file's Avid index segment (one more offset then marks the end of the last
// frame), or built frame by frame by a parser that scans its essence.

#include "mxf/IndexTableSegment.h"
#include "mxf/MxfFile.h"

#include <cstdint>
#include <memory>
#include <vector>

class FrameOffsetIndexTableSegment : public mxf::IndexTableSegment {
public:
    FrameOffsetIndexTableSegment();

    // Reads the segment whose value of `length` bytes starts at the file's position. Throws
    // MxfException when it cannot be read.
    static std::unique_ptr<FrameOffsetIndexTableSegment> read(mxf::MxfFile& file, uint64_t length);

    bool haveFrameOffset(int64_t position) const;
    // Throws MxfException for a position the index does not hold.
    int64_t getFrameOffset(int64_t position) const;
    void appendFrameOffset(int64_t offset);
    int64_t getFrameOffsetCount() const { return int64_t(mFrameOffsets.size()); }

private:
    // Avid indexes some pictures (AVC proxies) with two equal entries a frame: 2N + 1 entries
    // for an IndexDuration of N. Such a list keeps one offset a frame, and the closing one.
    void dropSecondEntriesOfFrames();

    std::vector<int64_t> mFrameOffsets;
};
