/*
 * Turns a recording's timecode component into a start timecode, with a fixed fallback whenever the
 * base or start count is absent or out of range.
 */
#include "writers/insert/MxfStartTimecode.h"

#include <cstdint>

namespace {

constexpr uint32_t kMaxTimecodeBase = 120;

} // namespace

TessarayTimecode startTimecodeOf(const mxf::TimecodeComponent* timecode)
{
    if (!timecode || !timecode->haveRoundedTimecodeBase() || !timecode->haveStartTimecode())
        return TessarayTimecode(0u, false, 25);
    const uint32_t base = timecode->getRoundedTimecodeBase();
    const int64_t start = timecode->getStartTimecode();
    // These tests come before the casts below because a start of -1 would otherwise wrap to
    // 4294967295.
    if (base == 0 || base > kMaxTimecodeBase || start < 0 || start > INT32_MAX)
        return TessarayTimecode(0u, false, 25);
    const bool drop = timecode->haveDropFrame() && timecode->getDropFrame();
    return TessarayTimecode(static_cast<uint32_t>(start), drop, static_cast<int32_t>(base));
}
