// The media-scanning helper's request pipe: any bytes, split into lines and parsed as requests.

#include "RequestLines.h"
#include "ScanRequest.h"

#include <cstddef>
#include <cstdint>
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
    if (written) {
        RequestLines lines(ends[0]);
        std::string line;
        size_t taken = 0;
        while (lines.next(line)) {
            taken += line.size() + 1;
            if (const auto request = parseScanRequest(line)) {
                if (request->path.size() + 1 != line.size())
                    __builtin_trap();
            }
            if (taken > size + 1)
                __builtin_trap(); // more lines than bytes
        }
    }
    ::close(ends[0]);
    return 0;
}
