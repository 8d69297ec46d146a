// An Avid OP-Atom file's description read from memory: whatever the bytes, the read ends with a
// result of 0 to -4, and a failed read leaves the record as a fresh one.

#include "FuzzSupport.h"

#include "readers/AvidMXFInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<mxf::MxfFile> file = mxf::MxfFile::openMemory(std::vector<uint8_t>(data, data + size));
    AvidMXFInfo info;
    const int result = ReadAvidMXFInfo(*file, info);
    FUZZ_CHECK(result <= 0 && result >= -4);
    if (result != 0)
        FUZZ_CHECK(info.clipName.empty() && info.userComments.empty() && info.frameLayout == 255);
    else
        FUZZ_CHECK(info.tracksString.size() <= 255);
    return 0;
}
