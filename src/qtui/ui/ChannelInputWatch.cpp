/*
 * Passes a timecode between threads without a lock by packing it into one 64-bit word. receive()
 * replaces the word in a single store and latestTimecode() unpacks a single load, so a reader
 * cannot see fields of two different frames mixed.
 */
#include "qtui/ui/ChannelInputWatch.h"

#include "buffers/TessarayFrame.h"

namespace {

// Needed because 00:00:00:00 with base 0 would otherwise pack to 0, the same as no frame.
constexpr uint64_t kSeen = uint64_t(1) << 56;

// The uint8_t cast keeps the low eight bits, so a negative or large value cannot spill into
// neighbouring fields.
uint64_t byteAt(int32_t value, int index) { return uint64_t(uint8_t(value)) << (8 * index); }

int32_t byteOf(uint64_t word, int index) { return int32_t((word >> (8 * index)) & 0xff); }

} // namespace

void ChannelInputWatch::receive(std::shared_ptr<TessarayFrame> frame)
{
    const TessarayTimecode timecode = frame->getTimecode();
    // For example, 01:02:03:04 with base 30 and no drop frame becomes 0x0100001E01020304. The byte
    // positions must match those in latestTimecode().
    m_latest.store(kSeen | byteAt(timecode.dropFrame, 5) | byteAt(timecode.tcBase, 4) | byteAt(timecode.hours, 3) |
                   byteAt(timecode.minutes, 2) | byteAt(timecode.seconds, 1) | byteAt(timecode.frames, 0));
}

std::optional<TessarayTimecode> ChannelInputWatch::latestTimecode() const
{
    const uint64_t word = m_latest.load();
    if (!(word & kSeen))
        return std::nullopt;
    return TessarayTimecode(byteOf(word, 3), byteOf(word, 2), byteOf(word, 1), byteOf(word, 0), byteOf(word, 5) != 0,
                            byteOf(word, 4));
}
