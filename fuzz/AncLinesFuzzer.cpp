// The vertical blanking lines of a v210 picture scanned for ancillary packets, then the block of
// packets packed as the OP1a writer stores it. The first bytes choose the scan (line pitch,
// field order, block capacity, forced caption line); the rest are the lines. The block must
// hold whole packets only, every one of which the packer takes.

#include "FuzzSupport.h"

#include "decode/captions/AncData.h"
#include "writers/op1a/AncPacketsSt436.h"

#include <vector>

namespace {

constexpr size_t kChoiceBytes = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kChoiceBytes)
        return 0;
    // A pitch of 1 to 64 groups of six pixels, with 0 to 15 bytes of padding that no group uses.
    const int32_t pitch = (data[0] % 64 + 1) * 16 + data[1] % 16;
    const bool interleaved = data[1] & 0x10;
    const bool forceCaptionLine = data[1] & 0x20;
    const size_t capacity = size_t(data[2]) * 16;
    const int32_t secondFieldOffset = data[3];
    const uint8_t* lines = data + kChoiceBytes;
    const size_t linesSize = size - kChoiceBytes;

    std::vector<uint8_t> block(capacity);
    AncData scanner;
    scanner.buffer = block.data();
    scanner.capacity = int32_t(capacity);
    scanner.lineFormat = AncData::kFormatV210;
    scanner.lineCount = int32_t(linesSize / size_t(pitch));
    scanner.lineBytes = pitch;
    scanner.firstLine = 9;
    scanner.fieldShift = interleaved ? 1 : 0;
    scanner.secondFieldOffset = secondFieldOffset;
    // With no capacity the vector may have no buffer at all, which the scanner refuses.
    const auto found = size_t(scanner.parseFromLines(lines, forceCaptionLine));
    FUZZ_CHECK(found == size_t(scanner.length) && found <= capacity);

    size_t packets = 0;
    size_t at = 0;
    while (at + 5 <= found) {
        at += 5 + block[at + 4];
        ++packets;
    }
    FUZZ_CHECK(at == found);
    AncPacketSpan caption;
    if (findCaptionPacket(block.data(), int32_t(found), caption))
        FUZZ_CHECK(size_t(caption.offset + caption.count) <= found);
    readTimePacket(block.data(), int32_t(found));
    const std::vector<uint8_t> element = packAncPacketsSt436(block.data(), size_t(found));
    FUZZ_CHECK(element.size() >= 2 && size_t(element[0] << 8 | element[1]) == packets);
    return 0;
}
