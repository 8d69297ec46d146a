// Timecode text ("HH:MM:SS:FF", ";" before the frames for drop frame) read at a base chosen by
// the first byte, then shown again, counted and stepped.

#include "FuzzSupport.h"

#include "utils/TessarayTimecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    constexpr int32_t kBases[] = {24, 25, 30, 50, 60};
    const int32_t base = kBases[data[0] % std::size(kBases)];
    const std::string text(fuzzText(data + 1, size - 1));
    TessarayTimecode timecode;
    if (timecode.fromString(text) != TSY_OK) {
        FUZZ_CHECK(timecode.toFrames(base) == 0);
        return 0;
    }
    TessarayTimecode atBase(timecode.value(), base);
    FUZZ_CHECK(!atBase.toString().empty());
    (void)atBase.toFrames();
    (void)atBase.framesToMidnight();
    ++atBase;
    --atBase;
    atBase.normalize(base);
    return 0;
}
