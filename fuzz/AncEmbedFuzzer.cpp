// A packed list of ancillary packets embedded into the v210 blanking rows of an outgoing
// picture. The first bytes choose the rows (count, pitch, first line, field order); the rest is
// the list, which also fills the rows beforehand so that packets already there are walked over.
// Nothing may be written outside the rows.

#include "FuzzSupport.h"

#include "writers/AncEmbed.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kChoiceBytes = 4;
constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kChoiceBytes)
        return 0;
    AncEmbedTarget target;
    target.rows = data[0] % 16 + 1;
    target.pitch = (data[1] % 64 + 1) * 16;
    target.firstLine = data[2] % 32;
    target.shift = data[3] & 1;
    target.splitLine = 262 + (data[3] >> 1);
    target.format = data[3] & 0x80 ? AncEmbedTarget::kFormat8Bit : AncEmbedTarget::kFormatV210;
    const uint8_t* list = data + kChoiceBytes;
    const size_t listSize = size - kChoiceBytes;

    const size_t areaSize = size_t(target.rows) * size_t(target.pitch);
    std::vector<uint8_t> area(areaSize + kGuardBytes, kGuard);
    for (size_t i = 0; i < areaSize; ++i)
        area[i] = listSize ? list[i % listSize] : 0;
    target.data = area.data();
    target.size = int32_t(areaSize);
    embedAncPackets(target, list, int32_t(std::min<size_t>(listSize, INT32_MAX)));
    FUZZ_CHECK(std::all_of(area.begin() + long(areaSize), area.end(), [](uint8_t b) { return b == kGuard; }));
    return 0;
}
