#include "mp4/MovTimecodeEntry.h"

#include "base/FourCC.h"

namespace {
// From the entry's size field: header (8), reserved and data reference (8), reserved (4),
// flags at 20, time scale, frame duration, frame count at 32 and a reserved byte.
constexpr size_t kFlagsAt = 20, kFrameDurationAt = 28, kFrameCountAt = 32, kTimecodeEntryBytes = 34;
} // namespace

MovEntryVerdict interpretMovTimecodeEntry(std::span<const uint8_t> bytes, MovTimecodeEntry& out, std::string* problem)
{
    uint32_t type = 0;
    const auto entry = movEntryBytes(bytes, &type, problem);
    if (!entry)
        return MovEntryVerdict::Damaged;
    if (type != fourCC("tmcd"))
        return MovEntryVerdict::Unsupported;
    if (entry->size() < kTimecodeEntryBytes)
        return movEntryDamaged(problem, "the timecode sample entry is shorter than its description");
    out.flags = movbytes::be32(entry->data() + kFlagsAt);
    out.dropFrame = (out.flags & 1) != 0;
    out.frameCount = (*entry)[kFrameCountAt];
    out.frameDuration = movbytes::be32(entry->data() + kFrameDurationAt);
    return MovEntryVerdict::Used;
}

std::optional<uint32_t> movTimecodeSampleValue(std::span<const uint8_t> sample)
{
    if (sample.size() < 4)
        return std::nullopt;
    return movbytes::be32(sample.data());
}
