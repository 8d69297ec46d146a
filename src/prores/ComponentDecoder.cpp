#include "prores/ComponentDecoder.h"

#include "prores/ProResTables.h"

#include <algorithm>

bool readCodeword(SliceBitReader& reader, uint8_t codebook, uint32_t& value)
{
    const uint32_t next = peekBits(reader);
    if (next == 0)
        return false;
    const int32_t riceOrder = codebook >> 5;
    const int32_t expOrder = (codebook >> 2) & 7;
    const int32_t switchBits = codebook & 3;
    const int32_t zeros = __builtin_clz(next);
    if (zeros > switchBits) {
        // Exp-Golomb of expOrder after the escape of switchBits + 1 zeros: the codeword read
        // as a number is the Golomb value plus 2^expOrder.
        const int32_t length = 2 * zeros - switchBits + expOrder;
        if (length > 32)
            return false;
        value = (next >> (32 - length)) - (1u << expOrder) + (uint32_t(switchBits + 1) << riceOrder);
        skipBits(reader, length);
        return true;
    }
    // Rice: the zeros, a one, riceOrder bits.
    const int32_t length = zeros + 1 + riceOrder;
    value = (uint32_t(zeros) << riceOrder) + ((next >> (32 - length)) & ((1u << riceOrder) - 1));
    skipBits(reader, length);
    return true;
}

void decodeComponent(SliceBitReader& reader, int16_t* coefficients, int32_t log2Blocks, int32_t scanPositions,
                     int32_t log2Stride, const uint8_t* scan)
{
    const int32_t blocks = 1 << log2Blocks;
    uint32_t code;

    // DC: the first as a folded value (even positive, odd negative); each further one as a
    // difference whose codebook follows the size of the previous difference and whose sign is
    // taken relative to the previous difference's.
    if (!readCodeword(reader, kProResFirstDcCodebook, code))
        return;
    // Unsigned arithmetic: damaged data may wrap, which keeps it defined.
    uint32_t dc = (code >> 1) ^ (0u - (code & 1));
    coefficients[0] = int16_t(dc);
    uint32_t magnitude = 3;
    bool negative = false;
    for (int32_t block = 1; block < blocks; ++block) {
        if (!readCodeword(reader, kProResDcCodebooks[std::min(magnitude, 3u)], code))
            return;
        magnitude = (code + 1) >> 1;
        negative = code == 0 ? false : negative != bool(code & 1);
        dc = negative ? dc - magnitude : dc + magnitude;
        coefficients[block << log2Stride] = int16_t(dc);
    }

    // AC: position t counts scan position x blocks + block, starting at scan position 1.
    const uint32_t end = uint32_t(scanPositions) << log2Blocks;
    const uint32_t blockMask = uint32_t(blocks - 1);
    uint32_t run = 4;
    uint32_t level = 2;
    for (uint32_t t = uint32_t(blocks); t < end; ++t) {
        if (!readCodeword(reader, kProResRunCodebooks[std::min(run, 15u)], run) || run >= end - t)
            return;
        t += run;
        if (!readCodeword(reader, kProResLevelCodebooks[std::min(level, 9u)], level))
            return;
        level += 1;
        const bool minus = readBits(reader, 1) != 0;
        coefficients[((t & blockMask) << log2Stride) + scan[t >> log2Blocks]] = int16_t(minus ? 0u - level : level);
    }
}
