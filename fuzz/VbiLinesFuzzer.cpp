// A frame's VBI line records, as the card hands them over, packed as an ST 436 VBI element.
// The element must name exactly the records that lie whole in the block and hold each one's
// samples in whole 4-byte words.

#include "FuzzSupport.h"

#include "writers/op1a/AncPacketsSt436.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> element = packVbiLinesSt436(size ? data : nullptr, size);
    if (size == 0) {
        FUZZ_CHECK(element == std::vector<uint8_t>(4, 0));
        return 0;
    }
    size_t lines = 0;
    size_t expected = 2;
    for (size_t at = 0; at + 5 <= size; ++lines) {
        const size_t samples = size_t(data[at + 1]) << 8 | data[at + 4];
        if (at + 5 + samples > size)
            break;
        expected += 14 + ((samples + 3) & ~size_t{3});
        at += 5 + samples;
    }
    FUZZ_CHECK(element.size() == expected);
    FUZZ_CHECK(size_t(element[0] << 8 | element[1]) == lines);
    return 0;
}
