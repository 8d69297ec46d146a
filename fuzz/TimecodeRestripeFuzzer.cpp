// The restripe methods on an arbitrary file, as MXF, as a movie and as an Avid clip's AAF.
// Whatever the file holds, its size never changes: only items and samples are overwritten.

#include "FuzzSupport.h"

#include "library/TimecodeRestripe.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TessarayTimecode timecode(1, 0, 0, 0, true, 30);
    for (const char* name : {"input.mxf", "input.mov", "input.aaf"}) {
        const std::string path = writeFuzzInput(name, data, size);
        if (name[6] == 'x')
            restripeMxfHeader(path, timecode.toFrames(), true);
        else if (name[6] == 'o')
            restripeMovTimecode(path, timecode);
        else
            restripeAvidClip(path, timecode);
        FUZZ_CHECK(std::filesystem::file_size(path) == size);
    }
    return 0;
}
