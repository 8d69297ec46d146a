// Input reports of a keypad, one after another: each is a length byte and then that many bytes
// (fewer at the end of the input), read with the state the earlier ones left. Each report is
// copied to a block of exactly its size, so that a read past it is caught.

#include "FuzzSupport.h"

#include "system/PIKeypadEvent.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PIKeypadState state;
    while (size > 0) {
        const size_t length = std::min<size_t>(data[0], size - 1);
        const auto report = std::make_unique<uint8_t[]>(length);
        std::copy(data + 1, data + 1 + length, report.get());
        for (const PIKeypadMessage& m : keypadMessages(report.get(), length, state)) {
            FUZZ_CHECK(m.message >= WM_PI_JOG && m.message <= WM_PI_KEY_UP);
            FUZZ_CHECK(m.message == WM_PI_JOG || m.message == WM_PI_SHUTTLE || m.wParam < 12);
        }
        data += 1 + length;
        size -= 1 + length;
    }
    return 0;
}
