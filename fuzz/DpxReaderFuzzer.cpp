// A DPX file: its header, its image offset in either byte order, and its image read into a
// buffer smaller than some images and larger than others, with the count of bytes it got.

#include "FuzzSupport.h"

#include "video/DpxFileReader.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.dpx", data, size);
    DpxFileReader reader;
    const bool whole = reader.open(path.c_str());
    FUZZ_CHECK(whole == (size >= kDpxHeaderSize));
    std::vector<uint8_t> image(4096);
    uint32_t moved = 0;
    const bool read = reader.readImage(image.data(), uint32_t(image.size()), &moved);
    FUZZ_CHECK(!read || reader.imageOffset() <= size);
    FUZZ_CHECK(!read || moved == std::min<size_t>(size - reader.imageOffset(), image.size()));
    return 0;
}
