#include "encode/Mpeg2Aspect.h"

bool mpeg2ForceAspect16x9(uint8_t* frame, size_t length)
{
    // Sequence header: 00 00 01 B3, 12 bits width, 12 bits height, then 4 bits aspect code.
    bool found = false;
    for (size_t at = 0; frame && at + 8 <= length; ++at) {
        if (frame[at] == 0 && frame[at + 1] == 0 && frame[at + 2] == 1 && frame[at + 3] == 0xB3) {
            frame[at + 7] = uint8_t((frame[at + 7] & 0x0F) | 0x30);
            found = true;
            at += 7;
        }
    }
    return found;
}
