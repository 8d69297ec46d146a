// A 3D LUT text file of the form LUT_FILE_TYPE names (1: "LUT_3D_SIZE", 3: "in"/"values"),
// loaded for a pixel layout chosen by the input's length (the "in"/"values" form only builds the
// table of layout 0), then applied to a small picture.

#include "FuzzSupport.h"

#include "filter/Lut3DBase.h"
#include "filter/LutKernels.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.lut", data, size);
    const auto type = LUT_FILE_TYPE == 3 ? LutTableOnly : LutProcessingType(size % 5);
    const std::shared_ptr<LUTProcessor> lut = CreateLut(path, LUT_FILE_TYPE, type, ColourMatrix::Bt601);
    FUZZ_CHECK(lut);
    if (!lut->isValid())
        return 0;
    const int64_t grid = lut->getGridSize();
    FUZZ_CHECK(grid >= 2 && grid <= kMaxLutGridSize);
    // The table holds at least the grid's points ("in"/"values" files may declare more entries).
    FUZZ_CHECK(lut->getTable() && lut->getTableSize() >= grid * grid * grid * 6);

    // Two lines of twelve pixels whose bytes run through every value.
    constexpr int32_t kWidth = 12;
    constexpr int32_t kHeight = 2;
    const auto pitch = int32_t(std::max<size_t>(lutLineBytes(type, kWidth), 1));
    std::vector<uint8_t> source(size_t(pitch) * kHeight);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 37);
    std::vector<uint8_t> destination(source.size());
    lut->apply({source.data(), destination.data(), kWidth, kHeight, pitch}, 0);
    return 0;
}
