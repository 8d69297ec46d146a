#include "encode/TessarayEncoderParams.h"

#include <random>

TessarayGuid makeTessarayGuid()
{
    static thread_local std::random_device device;
    TessarayGuid guid;
    for (size_t i = 0; i < guid.size(); i += 4) {
        const uint32_t word = device();
        for (size_t b = 0; b < 4; ++b)
            guid[i + b] = uint8_t(word >> (8 * b));
    }
    guid[6] = uint8_t((guid[6] & 0x0F) | 0x40); // version 4
    guid[8] = uint8_t((guid[8] & 0x3F) | 0x80); // variant 1
    return guid;
}
