#pragma once
// The fixed tables of MPEG-2 video: scans, the default intra matrix, the non-linear quantiser
// scale and the variable-length code tables, each expanded into a direct look-up table indexed
// by the next `bits` bits of the stream.

#include <cstdint>

struct Mpeg2Vlc {
    int16_t value; // meaning per table; kMpeg2VlcInvalid for a code that no entry starts
    uint8_t length; // bits of the code, 0 when invalid
};

constexpr int16_t kMpeg2VlcInvalid = -32768;

// One look-up table: `bits` index bits, entries for every value.
struct Mpeg2VlcTable {
    int bits;
    const Mpeg2Vlc* entries;
};

// A coefficient code, looked up by the next 11 bits: a run-level code that fits there with its
// sign bit has its run, signed level and length with the sign; end of block and escape their run
// and code length; every other code (longer, or invalid) run kMpeg2InvalidCode and length 0.
// The length comes first, so that it is the low byte of the loaded entry: the shift that
// consumes the code takes it without an extraction, on the chain from one code to the next.
struct Mpeg2ShortCoefficient {
    uint8_t length;
    uint8_t run;
    int16_t level;
};

constexpr int kMpeg2ShortCoefficientBits = 11;

// The codes the short form leaves out all start with seven zeros, and at most nine code bits and
// the sign follow them: the long form holds those codes in the same entries, looked up by the ten
// bits after the zeros. Invalid codes have length 0 there.
constexpr int kMpeg2LongCoefficientZeros = 7;
constexpr int kMpeg2LongCoefficientBits = 10;

// A signed level as non-intra dequantisation multiplies it: 2 x level + sign.
constexpr int mpeg2NonIntraLevel(int level) { return 2 * level + (level < 0 ? -1 : 1); }

constexpr uint8_t kMpeg2EndOfBlock = 64;
constexpr uint8_t kMpeg2Escape = 65;
constexpr uint8_t kMpeg2InvalidCode = 66;

// Address increment: 1..33, 34 escape (+33), 35 stuffing.
constexpr int16_t kMpeg2IncrementEscape = 34;
constexpr int16_t kMpeg2IncrementStuffing = 35;

// Macroblock type flags.
enum : int {
    kMbIntra = 1,
    kMbPattern = 2,
    kMbBackward = 4,
    kMbForward = 8,
    kMbQuant = 16,
};

struct Mpeg2Tables {
    Mpeg2VlcTable increment;       // Table B-1
    Mpeg2VlcTable macroblockType[3]; // Tables B-2 (I), B-3 (P), B-4 (B)
    Mpeg2VlcTable codedBlockPattern; // Table B-9
    Mpeg2VlcTable motionCode;      // Table B-10, value = magnitude, sign bit follows
    Mpeg2VlcTable dcSizeLuma;      // Table B-12
    Mpeg2VlcTable dcSizeChroma;    // Table B-13
    const Mpeg2ShortCoefficient* shortZero; // Table B-14, its short and long forms
    const Mpeg2ShortCoefficient* longZero;
    // Table B-14 again with each level as 2 x level + sign, the factor of non-intra dequantisation.
    const Mpeg2ShortCoefficient* shortNonIntra;
    const Mpeg2ShortCoefficient* longNonIntra;
    const Mpeg2ShortCoefficient* shortOne; // Table B-15
    const Mpeg2ShortCoefficient* longOne;
};

// Built once, on first use; thread-safe.
const Mpeg2Tables& mpeg2Tables();

extern const uint8_t kMpeg2ZigZag[64];       // scan position -> raster position
extern const uint8_t kMpeg2AlternateScan[64];
extern const uint8_t kMpeg2DefaultIntraMatrix[64]; // raster order
extern const uint8_t kMpeg2NonLinearScale[32];
