/*
 * Writes black as fixed little-endian words, ignoring a null destination, and splits an RGB word
 * by reversing its bytes before masking out the fields.
 */
#include "video/PixelHelpers.h"

#include "video/ByteIo.h"

using namespace byteio;

void fillBlackPair8(uint8_t* destination)
{
    if (destination)
        storeLe32(destination, 0x10801080);
}

void fillBlackBlock10(uint8_t* destination)
{
    if (!destination)
        return;
    // Chroma and luma alternate, three samples to a word, so even words start with chroma and odd
    // ones with luma.
    for (int w = 0; w < 4; ++w)
        storeLe32(destination + 4 * w, w % 2 ? 0x04080040 : 0x20010200);
}

void unpackR210(uint32_t word, uint32_t& r, uint32_t& g, uint32_t& b)
{
    const uint32_t v = __builtin_bswap32(word);
    r = v >> 20 & 0x3FF;
    g = v >> 10 & 0x3FF;
    b = v & 0x3FF;
}
