/*
 * Converts between the packed 12-bit raw stream and the blocks sent on the links, half a line at a
 * time. packSamples draws samples with get12 and fills link words with put10; unpackSamples undoes
 * this and stores with put12. The stream cursor (pointer and bitsLeft) runs on through a whole
 * call, across lines, so the halves must be handled in stream order, A before B in each line.
 */
#include "video/ArriRawLinks.h"

#include "video/ByteIo.h"

using namespace byteio;

namespace {

constexpr int kSamplesPerGroup = 9;
constexpr int kBlockBytes = 16;

// The v210 place (sample index in the block, Cb Y Cr Y order) of piece i of sample triple t:
// first luma, Cb, second luma, Cr.
int blockIndex(int t, int piece)
{
    // For t = 1 the pieces go to places 5, 4, 7 and 6; place 5 is word 1, bits 20 to 29.
    constexpr int kPlace[4] = {1, 0, 3, 2};
    return 4 * t + kPlace[piece];
}

// `count` raw samples (then zeros up to a whole group) as blocks into the link.
void packSamples(const uint8_t*& raw, int& bitsLeft, int count, uint8_t*& link)
{
    for (int first = 0; first < count; first += kSamplesPerGroup, link += kBlockBytes) {
        uint32_t payload[12];
        for (int t = 0; t < 3; ++t) {
            uint64_t bits = 0;
            for (int k = 0; k < 3; ++k) {
                const int s = first + 3 * t + k;
                bits = bits << 12 | (s < count ? get12(raw, bitsLeft) : 0);
            }
            // Shifts of 27, 18, 9 and 0 cut from the top: piece 0 is the first sample's upper nine
            // bits, and its lower three lead piece 1.
            for (int piece = 0; piece < 4; ++piece)
                payload[blockIndex(t, piece)] = uint32_t(bits >> (27 - 9 * piece)) & 0x1FF;
        }
        for (int w = 0; w < 4; ++w) {
            uint32_t word = 0;
            // Shift 30 must come first: put10 restarts the word there and would wipe fields
            // already placed.
            put10(word, payload[3 * w + 2], 30);
            put10(word, payload[3 * w + 1], 20);
            put10(word, payload[3 * w], 10);
            storeLe32(link + 4 * w, word);
        }
    }
}

// `count` samples from the link's blocks into the raw stream.
void unpackSamples(const uint8_t*& link, int count, uint8_t*& raw, int& bitsLeft)
{
    for (int first = 0; first < count; first += kSamplesPerGroup, link += kBlockBytes) {
        for (int t = 0; t < 3; ++t) {
            uint64_t bits = 0;
            for (int piece = 0; piece < 4; ++piece) {
                const int i = blockIndex(t, piece);
                bits = bits << 9 | (loadLe32(link + i / 3 * 4) >> (i % 3 * 10) & 0x1FF);
            }
            // Samples past count are padding; putting them would shift every later sample of the
            // stream.
            for (int k = 0; k < 3; ++k)
                if (first + 3 * t + k < count)
                    put12(raw, uint32_t(bits >> (24 - 12 * k)) & 0xFFF, bitsLeft);
        }
    }
}

} // namespace

void put10(uint32_t& word, uint32_t payload, int shift)
{
    if (shift == 30)
        word = 0xC0000000;
    payload &= 0x1FF;
    // Payload 0x0FF becomes 0x2FF and 0x100 stays 0x100, so fields lie in 256 to 767, clear of the
    // codes at both ends that SDI reserves for timing references.
    const uint32_t value = payload & 0x100 ? payload : payload | 0x200;
    word |= value << (shift - 10);
}

uint32_t get12(const uint8_t*& stream, int& bitsLeft)
{
    const uint32_t word = loadLe32(stream);
    uint32_t value;
    if (bitsLeft >= 12) {
        bitsLeft -= 12;
        value = word >> bitsLeft & 0xFFF;
    } else {
        // With 8 bits left, rest is 4: the low 8 bits of this word lead the sample, the top 4 of
        // the next end it, and 28 remain.
        const int rest = 12 - bitsLeft;
        stream += 4;
        value = (word & ((1u << bitsLeft) - 1)) << rest | loadLe32(stream) >> (32 - rest);
        bitsLeft = 32 - rest;
    }
    if (bitsLeft == 0) {
        stream += 4;
        bitsLeft = 32;
    }
    return value;
}

void put12(uint8_t*& stream, uint32_t value, int& bitsLeft)
{
    value &= 0xFFF;
    const uint32_t word = bitsLeft == 32 ? 0 : loadLe32(stream); // a fresh word starts empty
    if (bitsLeft >= 12) {
        bitsLeft -= 12;
        storeLe32(stream, word | value << bitsLeft);
    } else {
        const int rest = 12 - bitsLeft;
        storeLe32(stream, word | value >> rest);
        stream += 4;
        // Stores the next word whole, clearing what the buffer held there, so samples must be put
        // in stream order.
        storeLe32(stream, value << (32 - rest));
        bitsLeft = 32 - rest;
    }
    if (bitsLeft == 0) {
        stream += 4;
        bitsLeft = 32;
    }
}

void packRawToLinks(const uint8_t* raw, uint8_t* linkA, uint8_t* linkB, int samplesPerLine, int lines)
{
    if (!raw || !linkA || !linkB || samplesPerLine < 2)
        return;
    int bitsLeft = 32;
    // With an odd samplesPerLine link B carries the extra sample: 5 gives 2 and 3.
    const int half = samplesPerLine / 2;
    for (int y = 0; y < lines; ++y) {
        packSamples(raw, bitsLeft, half, linkA);
        packSamples(raw, bitsLeft, samplesPerLine - half, linkB);
    }
}

void unpackLinkToRaw(const uint8_t* link, uint8_t* raw, int samplesPerLine, int lines)
{
    if (!link || !raw || samplesPerLine < 1)
        return;
    int bitsLeft = 32;
    for (int y = 0; y < lines; ++y)
        unpackSamples(link, samplesPerLine, raw, bitsLeft);
}

void unpackLinksToRaw(const uint8_t* linkA, const uint8_t* linkB, uint8_t* raw)
{
    if (!linkA || !linkB || !raw)
        return;
    int bitsLeft = 32;
    for (int y = 0; y < kArriRawHeight; ++y) {
        unpackSamples(linkA, kArriRawWidth / 2, raw, bitsLeft);
        unpackSamples(linkB, kArriRawWidth / 2, raw, bitsLeft);
    }
}
