/*
 * Collects stream offsets into one list that tells where a frame starts. Reading a segment appends
 * one offset per entry as it is parsed, then thins out doubled entries, a step that needs the full
 * list and the duration and so comes last.
 */
#include "readers/mxf_reader/FrameOffsetIndexTableSegment.h"

#include "mxf/MxfLog.h"

namespace {

// The offsets list grows in steps of this many entries.
constexpr size_t kOffsetsStep = 8192;

} // namespace

FrameOffsetIndexTableSegment::FrameOffsetIndexTableSegment()
{
    indexDuration = -1;
}

std::unique_ptr<FrameOffsetIndexTableSegment> FrameOffsetIndexTableSegment::read(mxf::MxfFile& file, uint64_t length)
{
    auto segment = std::make_unique<FrameOffsetIndexTableSegment>();
    FrameOffsetIndexTableSegment* target = segment.get();
    // Entries are not kept: each gives its stream offset.
    const auto onEntry = [target](const mxf::IndexEntry& entry) {
        target->appendFrameOffset(int64_t(entry.streamOffset));
        return true;
    };
    MXF_REQUIRE(mxf::readIndexTableSegment(file, length, segment.get(), onEntry));
    segment->dropSecondEntriesOfFrames();
    return segment;
}

bool FrameOffsetIndexTableSegment::haveFrameOffset(int64_t position) const
{
    return position >= 0 && position < int64_t(mFrameOffsets.size());
}

int64_t FrameOffsetIndexTableSegment::getFrameOffset(int64_t position) const
{
    // When the list has a closing offset, position N of an N-frame index is valid too and gives
    // the end of the last frame.
    MXF_REQUIRE(position >= 0);
    MXF_REQUIRE(position < (int64_t)mFrameOffsets.size());
    return mFrameOffsets[size_t(position)];
}

void FrameOffsetIndexTableSegment::dropSecondEntriesOfFrames()
{
    const int64_t frames = indexDuration;
    if (frames <= 0 || int64_t(mFrameOffsets.size()) != 2 * frames + 1)
        return;
    // A single unequal pair leaves the whole list as it was read.
    for (int64_t f = 0; f < frames; ++f) {
        if (mFrameOffsets[size_t(2 * f)] != mFrameOffsets[size_t(2 * f + 1)])
            return;
    }
    // Compacting in place works because the read index 2f is never behind the write index f: for 2
    // frames, 0 0 100 100 240 becomes 0 100 240.
    for (int64_t f = 0; f <= frames; ++f)
        mFrameOffsets[size_t(f)] = mFrameOffsets[size_t(2 * f)];
    mFrameOffsets.resize(size_t(frames) + 1);
}

void FrameOffsetIndexTableSegment::appendFrameOffset(int64_t offset)
{
    if (mFrameOffsets.size() == mFrameOffsets.capacity())
        mFrameOffsets.reserve(mFrameOffsets.size() + kOffsetsStep);
    mFrameOffsets.push_back(offset);
}
