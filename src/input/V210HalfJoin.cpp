#include "input/V210HalfJoin.h"

#include "utils/V210Pack.h"

#include <cstring>

namespace {

constexpr uint32_t kSamplesPerGroup = 12; // six pixels of 4:2:2, three samples in each of four words
constexpr uint32_t kGroupBytes = 16;

uint32_t loadWord(const uint8_t* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void storeWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

// Sample `index` counted from `groups`: its word and the shift of its ten bits.
uint8_t* sampleWord(uint8_t* groups, uint32_t index, uint32_t& shift)
{
    shift = (index % 3) * 10;
    return groups + (index / kSamplesPerGroup) * kGroupBytes + (index % kSamplesPerGroup) / 3 * 4;
}

} // namespace

void joinV210Halves(uint8_t* line, uint32_t rightOffset, uint32_t halfPixels)
{
    uint8_t* const destination = line + halfPixels / 6 * kGroupBytes;
    // The samples of the left half's last, partial group stay where they are.
    const uint32_t firstFree = halfPixels % 6 * 2;
    if (firstFree == 0)
        return; // the halves meet on a group boundary: nothing to move
    uint8_t* const source = line + rightOffset;
    const uint32_t samples = uint32_t(v210PackedBytes(int32_t(halfPixels))) / kGroupBytes * kSamplesPerGroup;
    for (uint32_t k = 0; k < samples; ++k) {
        uint32_t fromShift = 0;
        uint32_t toShift = 0;
        const uint8_t* from = sampleWord(source, k, fromShift);
        uint8_t* to = sampleWord(destination, k + firstFree, toShift);
        const uint32_t value = (loadWord(from) >> fromShift) & 0x3FFu;
        storeWord(to, (loadWord(to) & ~(0x3FFu << toShift)) | (value << toShift));
    }
}
