// The media-scanning helper's request pipe: any bytes, split into lines and parsed as requests.

#include "ScanRequest.h"

#include "utils/FdStreambuf.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A pipe holds the whole input (the default fuzz inputs are far below its 64 KiB).
    if (size > 60000)
        return 0;
    int ends[2];
    if (::pipe(ends) != 0)
        return 0;
    const bool written = size == 0 || ::write(ends[1], data, size) == ssize_t(size);
    ::close(ends[1]);
    FdStreambuf buffer;
    buffer.setFd(ends[0]);
    if (written) {
        // Read as the helper reads its requests.
        std::istream lines(&buffer);
        std::string line;
        size_t taken = 0;
        while (std::getline(lines, line)) {
            taken += line.size() + 1;
            if (const auto request = parseScanRequest(line)) {
                if (request->path.size() + 1 != line.size())
                    __builtin_trap();
            }
            if (taken > size + 1)
                __builtin_trap(); // more lines than bytes
        }
    }
    return 0;
}
