/*
 * Turns the variable-length codes of the MPEG-2 standard, kept here as printed text, into tables
 * that a decoder indexes directly with the next bits of the stream. codeBits reads the text;
 * expand makes the tables for the macroblock-level and DC size codes. Coefficient codes take two
 * steps: expandCoefficients fills a table over 16-bit prefixes, from which lookUpForm cuts the
 * smaller short and long forms with the sign bit included. Built runs all this once and owns the
 * memory, and mpeg2Tables hands out the finished set of pointers.
 */
#include "video/Mpeg2Tables.h"

#include <cstddef>
#include <vector>

// Maps the place of a coefficient in the stream to its raster place (row x 8 + column) in the
// block: the fourth coefficient, index 3, goes to 16, which is row 2, column 0.
const uint8_t kMpeg2ZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The other scan a picture can select. It runs down the columns first (0, 8, 16, 24), which suits
// the strong vertical frequencies of interlaced material.
const uint8_t kMpeg2AlternateScan[64] = {
    0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49, 41, 33, 26, 18, 3,  11,
    4,  12, 19, 27, 34, 42, 50, 58, 35, 43, 51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44,
    52, 60, 37, 45, 53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63};

// Stands in raster order, unlike a matrix sent in the stream, which arrives in zigzag order. It
// must be brought into scan order before it is paired with coefficients as they are read.
const uint8_t kMpeg2DefaultIntraMatrix[64] = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

// Indexed by the 5-bit quantiser_scale_code when the picture selects the non-linear scale. The
// steps are 1 up to 8, 2 up to 24, 4 up to 56 and 8 up to 112, so code 31 gives 112 where the
// linear scale gives 62. Code 0 is forbidden in a stream; its entry keeps the index equal to the
// code.
const uint8_t kMpeg2NonLinearScale[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12,
                                          14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44,
                                          48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

namespace {

// Codes are written as the standard prints them: '0' and '1', spaces ignored.
struct CodeEntry {
    const char* code;
    int value;
};

// The sign bit that follows a run/level code in the stream is not part of `code`, so level is a
// magnitude. End of block and escape have no run of their own and put their marker value into
// `run`, with level 0.
struct CoefficientEntry {
    const char* code;
    uint8_t run;
    uint8_t level;
};

// The longest codes have 11 bits, which sets the index width used in Built. Escape and stuffing
// are not increments: they carry marker values, after which the reader has to go on with another
// code.
constexpr CodeEntry kIncrement[] = {
    {"1", 1},            {"011", 2},          {"010", 3},          {"0011", 4},         {"0010", 5},
    {"0001 1", 6},       {"0001 0", 7},       {"0000 111", 8},     {"0000 110", 9},     {"0000 1011", 10},
    {"0000 1010", 11},   {"0000 1001", 12},   {"0000 1000", 13},   {"0000 0111", 14},   {"0000 0110", 15},
    {"0000 0101 11", 16}, {"0000 0101 10", 17}, {"0000 0101 01", 18}, {"0000 0101 00", 19}, {"0000 0100 11", 20},
    {"0000 0100 10", 21}, {"0000 0100 011", 22}, {"0000 0100 010", 23}, {"0000 0100 001", 24},
    {"0000 0100 000", 25}, {"0000 0011 111", 26}, {"0000 0011 110", 27}, {"0000 0011 101", 28},
    {"0000 0011 100", 29}, {"0000 0011 011", 30}, {"0000 0011 010", 31}, {"0000 0011 001", 32},
    {"0000 0011 000", 33}, {"0000 0001 000", kMpeg2IncrementEscape}, {"0000 0001 111", kMpeg2IncrementStuffing}};

// Each picture type has its own code set for the same flags, so the same bits mean different
// things: "1" is an intra macroblock here but a forward predicted one with coded blocks in a P
// picture. A kMbQuant entry says that a new quantiser scale code follows in the macroblock.
constexpr CodeEntry kTypeI[] = {{"1", kMbIntra}, {"01", kMbQuant | kMbIntra}};

constexpr CodeEntry kTypeP[] = {{"1", kMbForward | kMbPattern},
                                {"01", kMbPattern},
                                {"001", kMbForward},
                                {"0001 1", kMbIntra},
                                {"0001 0", kMbQuant | kMbForward | kMbPattern},
                                {"0000 1", kMbQuant | kMbPattern},
                                {"0000 01", kMbQuant | kMbIntra}};

constexpr CodeEntry kTypeB[] = {{"10", kMbForward | kMbBackward},
                                {"11", kMbForward | kMbBackward | kMbPattern},
                                {"010", kMbBackward},
                                {"011", kMbBackward | kMbPattern},
                                {"0010", kMbForward},
                                {"0011", kMbForward | kMbPattern},
                                {"0001 1", kMbIntra},
                                {"0001 0", kMbQuant | kMbForward | kMbBackward | kMbPattern},
                                {"0000 11", kMbQuant | kMbForward | kMbPattern},
                                {"0000 10", kMbQuant | kMbBackward | kMbPattern},
                                {"0000 01", kMbQuant | kMbIntra}};

// The value is a bit mask of the six blocks of a 4:2:0 macroblock, with 32 for the first luma
// block down to 1 for the last chroma block: 60 means the four luma blocks and no chroma. The
// value 0 has a code because formats with more chroma send further pattern bits after it.
constexpr CodeEntry kPattern[] = {
    {"111", 60},       {"1101", 4},       {"1100", 8},       {"1011", 16},      {"1010", 32},
    {"1001 1", 12},    {"1001 0", 48},    {"1000 1", 20},    {"1000 0", 40},    {"0111 1", 28},
    {"0111 0", 44},    {"0110 1", 52},    {"0110 0", 56},    {"0101 1", 1},     {"0101 0", 61},
    {"0100 1", 2},     {"0100 0", 62},    {"0011 11", 24},   {"0011 10", 36},   {"0011 01", 3},
    {"0011 00", 63},   {"0010 111", 5},   {"0010 110", 9},   {"0010 101", 17},  {"0010 100", 33},
    {"0010 011", 6},   {"0010 010", 10},  {"0010 001", 18},  {"0010 000", 34},  {"0001 1111", 7},
    {"0001 1110", 11}, {"0001 1101", 19}, {"0001 1100", 35}, {"0001 1011", 13}, {"0001 1010", 49},
    {"0001 1001", 21}, {"0001 1000", 41}, {"0001 0111", 14}, {"0001 0110", 50}, {"0001 0101", 22},
    {"0001 0100", 42}, {"0001 0011", 15}, {"0001 0010", 51}, {"0001 0001", 23}, {"0001 0000", 43},
    {"0000 1111", 25}, {"0000 1110", 37}, {"0000 1101", 26}, {"0000 1100", 38}, {"0000 1011", 29},
    {"0000 1010", 45}, {"0000 1001", 53}, {"0000 1000", 57}, {"0000 0111", 30}, {"0000 0110", 46},
    {"0000 0101", 54}, {"0000 0100", 58}, {"0000 0011 1", 31}, {"0000 0011 0", 47}, {"0000 0010 1", 55},
    {"0000 0010 0", 59}, {"0000 0001 1", 27}, {"0000 0001 0", 39}, {"0000 0000 1", 0}};

// Magnitudes only. In the stream a sign bit follows each code but that of 0, and the reader must
// take it separately: 010 is +1 and 011 is -1.
constexpr CodeEntry kMotion[] = {
    {"1", 0},             {"01", 1},            {"001", 2},           {"0001", 3},
    {"0000 11", 4},       {"0000 101", 5},      {"0000 100", 6},      {"0000 011", 7},
    {"0000 0101 1", 8},   {"0000 0101 0", 9},   {"0000 0100 1", 10},  {"0000 0100 01", 11},
    {"0000 0100 00", 12}, {"0000 0011 11", 13}, {"0000 0011 10", 14}, {"0000 0011 01", 15},
    {"0000 0011 00", 16}};

// The value is the number of bits of the DC difference that follows the code, not the difference
// itself; 0 means that no bits follow and the predictor stands.
constexpr CodeEntry kDcLuma[] = {{"100", 0},        {"00", 1},          {"01", 2},          {"101", 3},
                                 {"110", 4},        {"1110", 5},        {"1111 0", 6},      {"1111 10", 7},
                                 {"1111 110", 8},   {"1111 1110", 9},   {"1111 1111 0", 10}, {"1111 1111 1", 11}};

constexpr CodeEntry kDcChroma[] = {{"00", 0},         {"01", 1},          {"10", 2},           {"110", 3},
                                   {"1110", 4},       {"1111 0", 5},      {"1111 10", 6},      {"1111 110", 7},
                                   {"1111 1110", 8},  {"1111 1111 0", 9}, {"1111 1111 10", 10}, {"1111 1111 11", 11}};

// Codes of Table B-14 (after the first coefficient, where "11" is run 0 level 1).
constexpr CoefficientEntry kZero[] = {
    {"10", kMpeg2EndOfBlock, 0}, {"0000 01", kMpeg2Escape, 0},
    {"11", 0, 1}, {"011", 1, 1}, {"0100", 0, 2}, {"0101", 2, 1}, {"0010 1", 0, 3}, {"0011 1", 3, 1},
    {"0011 0", 4, 1}, {"0001 10", 1, 2}, {"0001 11", 5, 1}, {"0001 01", 6, 1}, {"0001 00", 7, 1},
    {"0000 110", 0, 4}, {"0000 100", 2, 2}, {"0000 111", 8, 1}, {"0000 101", 9, 1},
    {"0010 0110", 0, 5}, {"0010 0001", 0, 6}, {"0010 0101", 1, 3}, {"0010 0100", 3, 2},
    {"0010 0111", 10, 1}, {"0010 0011", 11, 1}, {"0010 0010", 12, 1}, {"0010 0000", 13, 1},
    {"0000 0010 10", 0, 7}, {"0000 0011 00", 1, 4}, {"0000 0010 11", 2, 3}, {"0000 0011 11", 4, 2},
    {"0000 0010 01", 5, 2}, {"0000 0011 10", 14, 1}, {"0000 0011 01", 15, 1}, {"0000 0010 00", 16, 1},
    {"0000 0001 1101", 0, 8}, {"0000 0001 1000", 0, 9}, {"0000 0001 0011", 0, 10}, {"0000 0001 0000", 0, 11},
    {"0000 0001 1011", 1, 5}, {"0000 0001 0100", 2, 4}, {"0000 0001 1100", 3, 3}, {"0000 0001 0010", 4, 3},
    {"0000 0001 1110", 6, 2}, {"0000 0001 0101", 7, 2}, {"0000 0001 0001", 8, 2}, {"0000 0001 1111", 17, 1},
    {"0000 0001 1010", 18, 1}, {"0000 0001 1001", 19, 1}, {"0000 0001 0111", 20, 1}, {"0000 0001 0110", 21, 1},
    {"0000 0000 1101 0", 0, 12}, {"0000 0000 1100 1", 0, 13}, {"0000 0000 1100 0", 0, 14},
    {"0000 0000 1011 1", 0, 15}, {"0000 0000 1011 0", 1, 6}, {"0000 0000 1010 1", 1, 7},
    {"0000 0000 1010 0", 2, 5}, {"0000 0000 1001 1", 3, 4}, {"0000 0000 1001 0", 5, 3},
    {"0000 0000 1000 1", 9, 2}, {"0000 0000 1000 0", 10, 2}, {"0000 0000 1111 1", 22, 1},
    {"0000 0000 1111 0", 23, 1}, {"0000 0000 1110 1", 24, 1}, {"0000 0000 1110 0", 25, 1},
    {"0000 0000 1101 1", 26, 1},
    {"0000 0000 0111 11", 0, 16}, {"0000 0000 0111 10", 0, 17}, {"0000 0000 0111 01", 0, 18},
    {"0000 0000 0111 00", 0, 19}, {"0000 0000 0110 11", 0, 20}, {"0000 0000 0110 10", 0, 21},
    {"0000 0000 0110 01", 0, 22}, {"0000 0000 0110 00", 0, 23}, {"0000 0000 0101 11", 0, 24},
    {"0000 0000 0101 10", 0, 25}, {"0000 0000 0101 01", 0, 26}, {"0000 0000 0101 00", 0, 27},
    {"0000 0000 0100 11", 0, 28}, {"0000 0000 0100 10", 0, 29}, {"0000 0000 0100 01", 0, 30},
    {"0000 0000 0100 00", 0, 31},
    {"0000 0000 0011 000", 0, 32}, {"0000 0000 0010 111", 0, 33}, {"0000 0000 0010 110", 0, 34},
    {"0000 0000 0010 101", 0, 35}, {"0000 0000 0010 100", 0, 36}, {"0000 0000 0010 011", 0, 37},
    {"0000 0000 0010 010", 0, 38}, {"0000 0000 0010 001", 0, 39}, {"0000 0000 0010 000", 0, 40},
    {"0000 0000 0011 111", 1, 8}, {"0000 0000 0011 110", 1, 9}, {"0000 0000 0011 101", 1, 10},
    {"0000 0000 0011 100", 1, 11}, {"0000 0000 0011 011", 1, 12}, {"0000 0000 0011 010", 1, 13},
    {"0000 0000 0011 001", 1, 14},
    {"0000 0000 0001 0011", 1, 15}, {"0000 0000 0001 0010", 1, 16}, {"0000 0000 0001 0001", 1, 17},
    {"0000 0000 0001 0000", 1, 18}, {"0000 0000 0001 0100", 6, 3}, {"0000 0000 0001 1010", 11, 2},
    {"0000 0000 0001 1001", 12, 2}, {"0000 0000 0001 1000", 13, 2}, {"0000 0000 0001 0111", 14, 2},
    {"0000 0000 0001 0110", 15, 2}, {"0000 0000 0001 0101", 16, 2}, {"0000 0000 0001 1111", 27, 1},
    {"0000 0000 0001 1110", 28, 1}, {"0000 0000 0001 1101", 29, 1}, {"0000 0000 0001 1100", 30, 1},
    {"0000 0000 0001 1011", 31, 1}};

// Table B-15: its own short codes; the codes of B-14 from 0000 0000 0111 on (and the 12-bit
// codes it keeps) are shared and added from kZero.
constexpr CoefficientEntry kOne[] = {
    {"0110", kMpeg2EndOfBlock, 0}, {"0000 01", kMpeg2Escape, 0},
    {"10", 0, 1}, {"010", 1, 1}, {"110", 0, 2}, {"0010 1", 2, 1}, {"0111", 0, 3}, {"0011 1", 3, 1},
    {"0001 10", 4, 1}, {"0011 0", 1, 2}, {"0001 11", 5, 1}, {"0000 110", 6, 1}, {"0000 100", 7, 1},
    {"1110 0", 0, 4}, {"0000 111", 2, 2}, {"0000 101", 8, 1}, {"1111 000", 9, 1}, {"1110 1", 0, 5},
    {"0001 01", 0, 6}, {"1111 001", 1, 3}, {"0010 0110", 3, 2}, {"1111 010", 10, 1}, {"0010 0001", 11, 1},
    {"0010 0101", 12, 1}, {"0010 0100", 13, 1}, {"0001 00", 0, 7}, {"0010 0111", 1, 4}, {"1111 1100", 2, 3},
    {"1111 1101", 4, 2}, {"0000 0010 0", 5, 2}, {"0000 0010 1", 14, 1}, {"0000 0011 1", 15, 1},
    {"0000 0011 01", 16, 1}, {"1111 011", 0, 8}, {"1111 100", 0, 9}, {"0010 0011", 0, 10},
    {"0010 0010", 0, 11}, {"0010 0000", 1, 5}, {"0000 0011 00", 2, 4}, {"1111 1010", 0, 12},
    {"1111 1011", 0, 13}, {"1111 1110", 0, 14}, {"1111 1111", 0, 15},
    {"0000 0001 1100", 3, 3}, {"0000 0001 0010", 4, 3}, {"0000 0001 1110", 6, 2}, {"0000 0001 0101", 7, 2},
    {"0000 0001 0001", 8, 2}, {"0000 0001 1111", 17, 1}, {"0000 0001 1010", 18, 1}, {"0000 0001 1001", 19, 1},
    {"0000 0001 0111", 20, 1}, {"0000 0001 0110", 21, 1}, {"0000 0000 1011 0", 1, 6},
    {"0000 0000 1010 1", 1, 7}, {"0000 0000 1010 0", 2, 5}, {"0000 0000 1001 1", 3, 4},
    {"0000 0000 1001 0", 5, 3}, {"0000 0000 1000 1", 9, 2}, {"0000 0000 1000 0", 10, 2},
    {"0000 0000 1111 1", 22, 1}, {"0000 0000 1111 0", 23, 1}, {"0000 0000 1110 1", 24, 1},
    {"0000 0000 1110 0", 25, 1}, {"0000 0000 1101 1", 26, 1}};

// Bits of a printed code, most significant first, in the low `length` bits of the result.
unsigned codeBits(const char* code, int& length)
{
    // "0001 1" gives 3 with length 5. The length has to be returned as well, since leading zeros
    // are part of a code and the number alone loses them.
    unsigned bits = 0;
    length = 0;
    for (const char* c = code; *c; ++c)
        if (*c == '0' || *c == '1') {
            bits = bits << 1 | unsigned(*c - '0');
            ++length;
        }
    return bits;
}

// Fills each index that begins with a code, so that one look-up with the next `bits` bits gives
// both the value and the length to skip. `bits` must be at least the length of the longest code,
// or the shift below would be negative. "011" in an 11-bit table has prefix 3, so the 256 entries
// from 768 to 1023 get value 2 and length 3.
template <size_t N>
std::vector<Mpeg2Vlc> expand(const CodeEntry (&codes)[N], int bits)
{
    // Indexes that no code reaches keep kMpeg2VlcInvalid with length 0, so a damaged stream can be
    // told from a real code. In the increment table these include 0 to 7, eight or more zero bits.
    std::vector<Mpeg2Vlc> table(size_t(1) << bits, Mpeg2Vlc{kMpeg2VlcInvalid, 0});
    for (const CodeEntry& e : codes) {
        int length = 0;
        const unsigned prefix = codeBits(e.code, length);
        const unsigned first = prefix << (bits - length);
        for (unsigned i = 0; i < (1u << (bits - length)); ++i)
            table[first + i] = Mpeg2Vlc{int16_t(e.value), uint8_t(length)};
    }
    return table;
}

// A coefficient table in full: the code, run and unsigned level that each 16-bit prefix starts.
struct FullCoefficient {
    // The defaults describe a prefix that starts no code; lookUpForm recognises it by the length
    // of 0.
    uint8_t run = kMpeg2InvalidCode;
    uint8_t level = 0;
    uint8_t length = 0;
};

// The same filling for a fixed index of 16 bits, the length of the longest coefficient code;
// `table` must have 65536 entries. Entries that no code reaches are left as they were, which lets
// Built put shared codes into the table beforehand.
template <size_t N>
void expandCoefficients(const CoefficientEntry (&codes)[N], FullCoefficient* table)
{
    for (const CoefficientEntry& e : codes) {
        int length = 0;
        const unsigned prefix = codeBits(e.code, length);
        const unsigned first = prefix << (16 - length);
        for (unsigned i = 0; i < (1u << (16 - length)); ++i)
            table[first + i] = FullCoefficient{e.run, e.level, uint8_t(length)};
    }
}

// The entries of one look-up form, indexed by the `bits` bits that follow `zeros` zero bits: the
// codes of the full table that fit there with their sign (end of block and escape without one),
// the level as it stands or, for non-intra blocks, as 2 x level + sign.
std::vector<Mpeg2ShortCoefficient> lookUpForm(const std::vector<FullCoefficient>& table, int zeros, int bits,
                                              bool nonIntra = false)
{
    const int shown = zeros + bits; // up to 17: the longest code and its sign
    std::vector<Mpeg2ShortCoefficient> out(size_t(1) << bits, Mpeg2ShortCoefficient{0, kMpeg2InvalidCode, 0});
    for (unsigned i = 0; i < out.size(); ++i) {
        // Leading zeros do not change the number, so i is already the value of all `shown` bits.
        // Below 16 bits it is padded with zeros on the right; at 17 its last bit is dropped, which
        // can only be the sign of a 16-bit code.
        const FullCoefficient& c = table[shown <= 16 ? i << (16 - shown) : i >> (shown - 16)];
        if (c.length == 0)
            continue;
        // No sign follows these two, so the length stays that of the code alone.
        if (c.run == kMpeg2EndOfBlock || c.run == kMpeg2Escape) {
            // The marker goes where the run would be, so the reader has to test for it before
            // using the run as a distance.
            out[i] = Mpeg2ShortCoefficient{c.length, c.run, 0};
        } else if (c.length < shown) {
            // The sign is the bit right after the code. With 8 bits shown, 0111xxxx is "011" and a
            // 1: shifting by 8 - 1 - 3 = 4 brings that 1 to the bottom, and the entry becomes run
            // 1, level -1, length 4. A code that leaves no room for its sign fails the test above
            // and stays invalid in this form, as it may be merely too long for it.
            const bool negative = (i >> (shown - 1 - c.length)) & 1;
            const int level = negative ? -c.level : c.level;
            out[i] = Mpeg2ShortCoefficient{uint8_t(c.length + 1), c.run,
                                           int16_t(nonIntra ? mpeg2NonIntraLevel(level) : level)};
        }
    }
    return out;
}

// Owns the memory behind `tables`, whose pointers lead into the vectors of the same object. A copy
// would go on pointing into the object it was made from, and resizing a vector after construction
// would leave its pointer dangling.
struct Built {
    std::vector<Mpeg2Vlc> increment, typeI, typeP, typeB, pattern, motion, dcLuma, dcChroma;
    std::vector<Mpeg2ShortCoefficient> shortZero, longZero, shortNonIntra, longNonIntra, shortOne, longOne;
    Mpeg2Tables tables;

    Built()
        : increment(expand(kIncrement, 11)), typeI(expand(kTypeI, 6)), typeP(expand(kTypeP, 6)),
          typeB(expand(kTypeB, 6)), pattern(expand(kPattern, 9)), motion(expand(kMotion, 11)),
          dcLuma(expand(kDcLuma, 9)), dcChroma(expand(kDcChroma, 10))
    {
        // Working tables with one entry per 16-bit prefix. They are needed only while the smaller
        // forms are cut and are released when the constructor ends.
        std::vector<FullCoefficient> zero(65536), one(65536);
        expandCoefficients(kZero, zero.data());
        // B-15 shares the codes of B-14 that start with nine or more zeros.
        for (unsigned c = 0; c < 128; ++c)
            one[c] = zero[c];
        // Leaves the 128 entries copied above alone, because no code in kOne starts with more than
        // eight zeros.
        expandCoefficients(kOne, one.data());
        shortZero = lookUpForm(zero, 0, kMpeg2ShortCoefficientBits);
        shortOne = lookUpForm(one, 0, kMpeg2ShortCoefficientBits);
        // The index leaves out the leading zeros, so this form is valid only once the reader has
        // seen that the next kMpeg2LongCoefficientZeros bits are zero; otherwise it would return
        // an entry for different bits.
        longZero = lookUpForm(zero, kMpeg2LongCoefficientZeros, kMpeg2LongCoefficientBits);
        longOne = lookUpForm(one, kMpeg2LongCoefficientZeros, kMpeg2LongCoefficientBits);
        // Made from `zero` alone: the choice of Table B-15 exists for intra blocks only, and
        // non-intra blocks use B-14 throughout.
        shortNonIntra = lookUpForm(zero, 0, kMpeg2ShortCoefficientBits, true);
        longNonIntra = lookUpForm(zero, kMpeg2LongCoefficientZeros, kMpeg2LongCoefficientBits, true);
        // Taken last, when the vectors have their final size and their data no longer moves. The
        // number beside each pointer must equal the width given to expand above, since the reader
        // takes that many bits as the index. The macroblock types stand in the order I, P, B.
        tables = Mpeg2Tables{{11, increment.data()},
                             {{6, typeI.data()}, {6, typeP.data()}, {6, typeB.data()}},
                             {9, pattern.data()},
                             {11, motion.data()},
                             {9, dcLuma.data()},
                             {10, dcChroma.data()},
                             shortZero.data(),
                             longZero.data(),
                             shortNonIntra.data(),
                             longNonIntra.data(),
                             shortOne.data(),
                             longOne.data()};
    }
};

} // namespace

const Mpeg2Tables& mpeg2Tables()
{
    // Built by the first call and kept until the program ends. C++ makes the initialisation of a
    // local static run once even when several threads arrive together, and afterwards the tables
    // are only read, so slice jobs can share them without a lock.
    static const Built built;
    return built.tables;
}
