// Both cached readers over one file, driven by a script of seeks and reads of every length
// (around and across their windows), each compared with the file's own bytes: the window reader
// gives them whole with zeros past the end, the peeking reader cuts a request to its window and
// to the end of the file. The first two bytes size the file (up to 512 KiB, several windows);
// its bytes are a function of their position, so a byte from the wrong place shows.

#include "FuzzSupport.h"

#include "utils/CachedFileReader.h"
#include "utils/CachedReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kMaxFileSize = 0xFFFF * 8;

// The bytes of the largest file; a smaller one is its beginning.
const std::vector<uint8_t>& fileBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> made(static_cast<size_t>(kMaxFileSize));
        for (size_t at = 0; at < made.size(); ++at)
            made[at] = uint8_t(uint32_t(at) * 2654435761u >> 24);
        return made;
    }();
    return bytes;
}

uint32_t word(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The file's bytes from `position` on, zeros past its end.
bool matchesFile(const uint8_t* data, uint32_t length, int64_t position, int64_t size)
{
    const uint32_t inFile = uint32_t(std::clamp<int64_t>(size - position, 0, length));
    return (inFile == 0 || std::memcmp(data, fileBytes().data() + position, inFile) == 0)
           && std::all_of(data + inFile, data + length, [](uint8_t b) { return b == 0; });
}

// Anywhere in the file or a little past it, or near a window boundary of either reader.
int64_t seekTarget(bool nearBoundary, uint32_t value, int64_t fileSize)
{
    constexpr int64_t kWindow = CachedFileReader::kBufferSize;
    if (!nearBoundary)
        return int64_t(value % uint64_t(fileSize + 2 * kWindow));
    return std::max<int64_t>(0, int64_t(value % 9) * kWindow + int64_t(value >> 8 & 31) - 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int64_t fileSize = int64_t(data[0] | data[1] << 8) * 8;
    const std::string path = writeFuzzInput("cached.bin", fileBytes().data(), size_t(fileSize));
    InputFile file, peekFile;
    FUZZ_CHECK(file.open(path) && peekFile.open(path));

    CachedFileReader windowReader(file);
    CachedReader peekReader(&peekFile);
    FUZZ_CHECK(windowReader.size() == fileSize && peekReader.size() == fileSize);
    constexpr uint32_t kWindow = CachedFileReader::kBufferSize;
    static std::vector<uint8_t> out(3 * kWindow + 16);
    int64_t windowPosition = 0;
    // Each step: an operation byte and a 32-bit value.
    for (size_t at = 2; at + 5 <= size; at += 5) {
        const uint32_t value = word(data + at + 1);
        switch (data[at] % 5) {
        case 0:
        case 1: {
            const int64_t position = seekTarget(data[at] % 5 == 1, value, fileSize);
            windowReader.seek(position);
            windowPosition = position;
            peekReader.seek(position);
            FUZZ_CHECK(peekReader.position() == position);
            break;
        }
        case 2: { // a short or a long read through the window reader
            const uint32_t length = value & 0x80000000u ? value % (3 * kWindow + 16) : value % 64;
            windowReader.read(out.data(), length);
            FUZZ_CHECK(matchesFile(out.data(), length, windowPosition, fileSize));
            windowPosition += length;
            break;
        }
        default: { // a peek or a read through the peeking reader
            const int64_t position = peekReader.position();
            const uint32_t asked = value & 0x80000000u ? value % (2 * uint32_t(CachedReader::kBufferSize)) : value % 64;
            uint32_t length = asked;
            const uint8_t* got = data[at] % 5 == 3 ? peekReader.peek(length) : peekReader.read(length);
            const int64_t left = std::max<int64_t>(0, fileSize - position);
            FUZZ_CHECK(length == std::min<int64_t>({asked, CachedReader::kBufferSize, left}));
            FUZZ_CHECK(matchesFile(got, length, position, fileSize));
            FUZZ_CHECK(peekReader.position() == position + (data[at] % 5 == 3 ? 0 : length));
            break;
        }
        }
    }
    return 0;
}
