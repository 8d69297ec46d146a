// A sound side file as an interrupted recording may leave it, mended: a file the mend takes
// keeps its length and opens in the reader with no more samples than it holds.

#include "FuzzSupport.h"

#include "utils/WaveReader.h"
#include "utils/WaveWriter.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("interrupted.wav", data, size);
    std::string why;
    if (!WaveWriter::mendInterrupted(path, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(std::filesystem::file_size(path) == size);
    WaveReader reader;
    if (reader.open(path))
        FUZZ_CHECK(reader.sampleCount() * int64_t(reader.blockAlignment()) <= int64_t(size));
    return 0;
}
