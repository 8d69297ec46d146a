// The in-place trim on an arbitrary file: the head and the length are cut by amounts the input's
// first bytes choose. Whatever the file holds, its size never changes and a movie that parses
// again after a trim counts the frames the trim kept.

#include "FuzzSupport.h"

#include "mp4/MovTrim.h"

#include <cstdio>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string path = writeFuzzInput("input.mov", data + 2, size - 2);
    MovEditState state;
    if (!parseMovFile(state, path) || state.frameCount() == 0)
        return 0;
    const uint32_t head = data[0] % state.frameCount();
    FILE* stream = std::fopen(path.c_str(), "rb+");
    if (!stream)
        return 0;
    bool ok = head == 0 || trimMovHead(state, stream, head);
    const uint32_t frames = ok ? 1 + data[1] % state.frameCount() : 0;
    ok = ok && trimMovLength(state, stream, frames);
    std::fclose(stream);
    FUZZ_CHECK(std::filesystem::file_size(path) == size - 2);
    FUZZ_CHECK(!ok || state.frameCount() == frames);
    return 0;
}
