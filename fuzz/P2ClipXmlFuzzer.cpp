// A P2 clip XML read for its essence list: whatever the text, the list names at most the
// picture and a bounded number of audio files.

#include "FuzzSupport.h"

#include "readers/P2ClipFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const P2EssenceList list = parseP2EssenceList(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(list.audioFiles >= 0 && list.audioFiles <= 64);
    return 0;
}
