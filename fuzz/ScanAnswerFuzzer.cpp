// The program's reading of a media-scanning helper's answer: a record and the thumbnail bytes it
// announces, from any bytes.

#include "library/FileScanResult.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    const ScanByteReader read = [&](void* out, size_t wanted) {
        if (size - at < wanted)
            return false;
        std::memcpy(out, data + at, wanted);
        at += wanted;
        return true;
    };
    FileScanResult result;
    QImage image;
    if (readScanAnswer(read, result, image) == ScanAnswer::Complete && result.thumbnailByteCount != 0 &&
        image.sizeInBytes() != result.thumbnailByteCount)
        __builtin_trap();
    return 0;
}
