// A picture file (any format Qt reads) opened by the test signal's still-picture reader in one
// of its pixel formats, with or without a raster's matrix, as the first byte chooses. What opens
// is no larger than the largest frame and fills its pitch for every line.

#include "FuzzSupport.h"

#include "input/StillPictureReader.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static constexpr TessarayPixelFormat_t kFormats[] = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10,
                                                         TsyPixelFormat::RGB10};
    const TessarayPixelFormat_t format = kFormats[data[0] % 3];
    std::optional<ColourMatrix> matrix;
    if (data[0] & 0x10)
        matrix = data[0] & 0x20 ? ColourMatrix::Bt709 : ColourMatrix::Bt601;
    // No extension: Qt tells the format by the file's first bytes.
    const std::string path = writeFuzzInput("picture", data + 1, size - 1);
    StillPictureReader reader(format, matrix);
    if (!reader.open(path)) {
        FUZZ_CHECK(!reader.isOpen());
        return 0;
    }
    FUZZ_CHECK(reader.width() > 0 && reader.width() <= 4096 && reader.height() > 0 && reader.height() <= 2160);
    FUZZ_CHECK(reader.picture().size() == size_t(reader.pitch()) * size_t(reader.height()));
    return 0;
}
