#include "decode/DvTables.h"

#include <cmath>
#include <vector>

namespace dv {

namespace {

// The AC codes by length, in the order in which consecutive code values are given out: each
// length's first code follows the previous length's last one (a canonical code). An entry is
// {run, level}; level -1 stands for end of block. Runs of zeros with a level of 0 are codes of
// their own; a non-zero level is followed by its sign bit.
struct RunLevel {
    uint8_t run;
    int16_t level;
};

const std::vector<RunLevel>& codesOfLength(int length)
{
    static const std::vector<RunLevel> kByLength[13] = {
        {},
        {},
        {{0, 1}},
        {{0, 2}},
        {{0, -1}, {1, 1}, {0, 3}, {0, 4}},
        {{2, 1}, {1, 2}, {0, 5}, {0, 6}},
        {{3, 1}, {4, 1}, {0, 7}, {0, 8}},
        {{5, 1}, {6, 1}, {2, 2}, {1, 3}, {1, 4}, {0, 9}, {0, 10}, {0, 11}},
        {{7, 1}, {8, 1}, {9, 1}, {10, 1}, {3, 2}, {4, 2}, {2, 3}, {1, 5},
         {1, 6}, {1, 7}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {0, 17}},
        {{11, 1}, {12, 1}, {13, 1}, {14, 1}, {5, 2}, {6, 2}, {3, 3}, {4, 3},
         {2, 4}, {2, 5}, {1, 8}, {0, 18}, {0, 19}, {0, 20}, {0, 21}, {0, 22}},
        {{5, 3}, {3, 4}, {3, 5}, {2, 6}, {1, 9}, {1, 10}, {1, 11}},
        {{0, 0}, {1, 0}, {6, 3}, {4, 4}, {3, 6}, {1, 12}, {1, 13}, {1, 14}},
        {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 2}, {8, 2}, {9, 2}, {10, 2}, {7, 3}, {8, 3},
         {4, 5}, {3, 7}, {2, 7}, {2, 8}, {2, 9}, {2, 10}, {2, 11}, {1, 15}, {1, 16}, {1, 17}},
    };
    // The two escapes: a run of 0 to 63 zeros alone (13 bits), and a level of 0 to 255 alone
    // (15 bits); no code has 14 bits.
    static const std::vector<RunLevel> kRunEscape = [] {
        std::vector<RunLevel> v;
        for (int run = 0; run < 64; ++run)
            v.push_back({uint8_t(run), 0});
        return v;
    }();
    static const std::vector<RunLevel> kLevelEscape = [] {
        std::vector<RunLevel> v;
        for (int level = 0; level < 256; ++level)
            v.push_back({0, int16_t(level)});
        return v;
    }();
    static const std::vector<RunLevel> kNone;
    if (length <= 12)
        return kByLength[length];
    return length == 13 ? kRunEscape : length == 15 ? kLevelEscape : kNone;
}

// The weighting of one frequency, w(0) = 1 and w(1..7) below (c(m) = cos(m pi / 16)): a
// coefficient of frequency pair (h, v) is weighted by w(h) w(v) / 2, and the inverse of that in
// 2^13 units dequantises it.
double weight88(int frequency)
{
    const auto c = [](int m) { return std::cos(m * M_PI / 16); };
    const double w[8] = {1,           c(4) / (4 * c(7) * c(2)), c(4) / (2 * c(6)), 1 / (2 * c(5)), 7.0 / 8,
                         c(4) / c(3), c(4) / c(2),              c(4) / c(1)};
    return w[frequency];
}

std::array<int32_t, 64> inverseWeights88()
{
    std::array<int32_t, 64> out{};
    for (int p = 0; p < 64; ++p) {
        const int v = kZigZag[size_t(p)] / 8, h = kZigZag[size_t(p)] % 8;
        out[size_t(p)] = p == 0 ? 32768 : int32_t(std::lround(8192 / (weight88(h) * weight88(v) / 2)));
    }
    return out;
}

// Raster matrices -> zig-zag order.
std::array<int32_t, 64> zigZagOrder(const std::array<int32_t, 64>& raster)
{
    std::array<int32_t, 64> out{};
    for (size_t p = 0; p < 64; ++p)
        out[p] = raster[kZigZag[p]];
    return out;
}

} // namespace

void AcTables::add(uint32_t code, int length, AcCode entry)
{
    if (length <= kFirstBits) {
        const uint32_t low = code << (kFirstBits - length);
        for (uint32_t i = 0; i < (1u << (kFirstBits - length)); ++i)
            first[low + i] = entry;
        return;
    }
    const uint32_t prefix = code >> (length - kFirstBits);
    if (secondIndex[prefix] < 0) {
        secondIndex[prefix] = int16_t(second.size());
        second.emplace_back();
    }
    auto& table = second[size_t(secondIndex[prefix])];
    const uint32_t rest = code & ((1u << (length - kFirstBits)) - 1);
    const uint32_t low = rest << (16 - length);
    for (uint32_t i = 0; i < (1u << (16 - length)); ++i)
        table[low + i] = entry;
}

AcTables::AcTables()
{
    secondIndex.fill(-1);
    uint32_t code = 0;
    for (int length = 2; length <= 15; ++length) {
        for (const RunLevel& c : codesOfLength(length)) {
            if (c.level < 0)
                add(code, length, {uint8_t(length), 0, 0, true});
            else if (c.level == 0)
                add(code, length, {uint8_t(length), c.run, 0, false});
            else {
                add(code << 1, length + 1, {uint8_t(length + 1), c.run, c.level, false});
                add((code << 1) | 1, length + 1, {uint8_t(length + 1), c.run, int16_t(-c.level), false});
            }
            ++code;
        }
        code <<= 1;
    }
}

const AcTables kAcTables;

const std::array<uint8_t, 64> kZigZag = [] {
    std::array<uint8_t, 64> scan{};
    size_t p = 0;
    for (int diagonal = 0; diagonal < 15; ++diagonal)
        for (int i = 0; i < 8; ++i) {
            // Even diagonals run up and to the right, odd ones down and to the left.
            const int row = diagonal % 2 == 0 ? diagonal - i : i, column = diagonal - row;
            if (row >= 0 && row < 8 && column >= 0 && column < 8)
                scan[p++] = uint8_t(row * 8 + column);
        }
    return scan;
}();

const std::array<int32_t, 64> kInverseWeights88 = inverseWeights88();

const std::array<uint8_t, 64> kScan248 = [] {
    // Sum and difference coefficients of one frequency pair come in turn, the pairs in this
    // order over the 4 x 8 half block.
    constexpr uint8_t kPairs[32] = {0,  1,  8,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 26, 19,
                                    12, 5,  6,  13, 20, 27, 28, 21, 14, 7,  15, 22, 29, 30, 23, 31};
    std::array<uint8_t, 64> scan{};
    for (size_t j = 0; j < 32; ++j) {
        scan[2 * j] = kPairs[j];
        scan[2 * j + 1] = uint8_t(kPairs[j] + 32);
    }
    return scan;
}();

const std::array<int32_t, 64> kInverseWeights248 = [] {
    // Both halves are weighted as the 8-8 DCT's even vertical frequencies: w(h) w(2v) / 2.
    std::array<int32_t, 64> out{};
    for (size_t p = 0; p < 64; ++p) {
        const int v = (kScan248[p] / 8) % 4, h = kScan248[p] % 8;
        out[p] = p == 0 ? 32768 : int32_t(std::lround(8192 / (weight88(h) * weight88(2 * v) / 2)));
    }
    return out;
}();

int quantisationShift(int row, int area)
{
    // The step doubles every second row towards the coarse end, the higher areas a row ahead of
    // the lower ones; from row 15 on every area is unscaled.
    if (row >= 15)
        return 0;
    const int pair = row / 2;
    const int start = area >= 2 ? 4 : 3;
    const int shift = start - (pair + (area % 2 == 0 ? 1 : 0)) / 2;
    return shift < 0 ? 0 : shift;
}

int coefficientArea(int position)
{
    return position < 6 ? 0 : position < 21 ? 1 : position < 43 ? 2 : 3;
}

const std::array<int32_t, 64> kHdWeights1080Luma = zigZagOrder({
    128, 16, 17, 18, 18, 19, 42, 44,   16, 17, 18, 18, 19, 38, 43, 45,  17, 18, 19, 19, 40, 41, 45, 48,
    18,  18, 19, 40, 41, 42, 46, 49,   18, 19, 40, 41, 42, 43, 48, 101, 19, 38, 41, 42, 43, 44, 98, 104,
    42,  43, 45, 46, 48, 98, 109, 116, 44, 45, 48, 49, 101, 104, 116, 123,
});
const std::array<int32_t, 64> kHdWeights1080Chroma = zigZagOrder({
    128, 16, 17, 25, 26, 26, 42, 44,    16, 17, 25, 25, 26, 38, 43, 91,     17, 25, 26, 27, 40, 41, 91, 96,
    25,  25, 27, 40, 41, 84, 93, 197,   26, 26, 40, 41, 84, 86, 191, 203,   26, 38, 41, 84, 86, 177, 197, 209,
    42,  43, 91, 93, 191, 197, 219, 232, 44, 91, 96, 197, 203, 209, 232, 246,
});
const std::array<int32_t, 64> kHdWeights720Luma = zigZagOrder({
    128, 16, 17, 18, 18, 19, 42, 44,    16, 17, 18, 18, 19, 38, 43, 68,    17, 18, 19, 19, 40, 41, 68, 96,
    18,  18, 19, 40, 41, 63, 92, 98,    18, 19, 40, 41, 63, 86, 96, 202,   19, 38, 41, 63, 86, 88, 196, 208,
    42,  43, 68, 92, 96, 196, 218, 232, 44, 68, 96, 98, 202, 208, 232, 246,
});
const std::array<int32_t, 64> kHdWeights720Chroma = zigZagOrder({
    128, 24, 26, 36, 36, 38, 84, 88,     24, 26, 36, 36, 38, 76, 86, 182,      26, 36, 38, 38, 80, 82, 182, 192,
    36,  36, 38, 80, 82, 168, 186, 394,  36, 38, 80, 82, 168, 192, 382, 406,   38, 76, 82, 168, 172, 354, 394, 418,
    84,  86, 182, 186, 382, 394, 438, 464, 88, 182, 192, 394, 406, 418, 464, 492,
});

const std::array<int32_t, 16> kHdSteps = {1, 1, 2, 3, 4, 5, 6, 7, 8, 16, 18, 20, 22, 24, 28, 52};

} // namespace dv
