// The RP188 words an AJA card hands over with a captured frame, read back into a time of day.
// Whatever the words hold, a timecode that comes back is a valid time of day.

#include "FuzzSupport.h"

#include "videoio/AJARP188.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t words[2] = {0, 0};
    std::memcpy(words, data, size < sizeof(words) ? size : sizeof(words));
    if (const auto fields = unpackAJARP188(words[0], words[1])) {
        FUZZ_CHECK(fields->hours >= 0 && fields->hours < 24);
        FUZZ_CHECK(fields->minutes >= 0 && fields->minutes < 60);
        FUZZ_CHECK(fields->seconds >= 0 && fields->seconds < 60);
        FUZZ_CHECK(fields->frames >= 0 && fields->frames < 40);
    }
    return 0;
}
