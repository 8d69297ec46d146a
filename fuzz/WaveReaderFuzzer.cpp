// A WAV file opened by the reader, then sample ranges read at its start, across the 64 KiB
// window in its middle, at its end and past it (which must read as zeros).

#include "FuzzSupport.h"

#include "utils/WaveReader.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.wav", data, size);
    WaveReader reader;
    if (!reader.open(path))
        return 0;
    const int64_t samples = reader.sampleCount();
    const uint32_t align = reader.blockAlignment();
    FUZZ_CHECK(samples >= 0 && align > 0);
    // Enough samples to span more than one window.
    const uint32_t count = 2 * WaveReader::kWindowSize / align + 1;
    std::vector<uint8_t> buffer(size_t(count) * align);
    for (const int64_t first : {int64_t(0), samples / 2, std::max<int64_t>(samples - 1, 0)})
        FUZZ_CHECK(reader.readSamples(buffer.data(), count, first));
    std::fill(buffer.begin(), buffer.end(), uint8_t(1));
    FUZZ_CHECK(reader.readSamples(buffer.data(), count, samples + 5));
    FUZZ_CHECK(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0; }));
    return 0;
}
