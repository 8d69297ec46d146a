#pragma once
// ARRIRAW frames on two 10-bit SDI links and back. The raw stream is a bit string of 12-bit
// samples, most significant bit first, in 32-bit little-endian words filled from bit 31 down
// (a sample may cross into the next word); lines follow each other without padding, and the
// stream's buffer holds whole words (a last, partly used word is read and written whole).
// Each line is split in halves, the first half going to link A and the second to link B, each
// as groups of 9 samples. A group (108 bits) becomes one v210 block of 4 words: every three
// samples (36 bits) are cut into four 9-bit pieces that become the first luma, the Cb, the
// second luma and the Cr of one pixel pair. A piece p is stored as p + 512 when its bit 8 is 0
// (bit 9 is the inverse of bit 8), and every link word has bits 30 and 31 set. Links are
// streams of blocks, one line after another. Samples past the end of a half in its last group
// are sent as 0.

#include <cstdint>

constexpr int kArriRawWidth = 2880;
constexpr int kArriRawHeight = 1620;

void packRawToLinks(const uint8_t* raw, uint8_t* linkA, uint8_t* linkB, int samplesPerLine, int lines);
// One link that carries samplesPerLine samples a line into a raw stream of such lines.
void unpackLinkToRaw(const uint8_t* link, uint8_t* raw, int samplesPerLine, int lines);
// A whole 2880 x 1620 frame: for each line, 160 blocks from link A, then 160 from link B
// (6998400 bytes of raw stream).
void unpackLinksToRaw(const uint8_t* linkA, const uint8_t* linkB, uint8_t* raw);

// Single steps. put10: stores the 9-bit payload, mapped to 10 bits, at bit shift - 10 of a
// link word, starting the word afresh as 0xC0000000 when shift is 30 (so a word is filled
// from its top field down). get12 / put12: one sample of the raw stream at the cursor
// (stream, bitsLeft in the current word, 32 for a fresh word), moving the cursor on.
void put10(uint32_t& word, uint32_t payload, int shift);
uint32_t get12(const uint8_t*& stream, int& bitsLeft);
void put12(uint8_t*& stream, uint32_t value, int& bitsLeft);
