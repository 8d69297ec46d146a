#pragma once
// Fixed tables of DV video: the variable-length codes of the AC coefficients, the zig-zag scan
// and the weights with which the decoders dequantise. Built once, read by every decoder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dv {

// One decoded code: its length in bits (the sign bit included), the zeros before the coefficient
// and the coefficient's level. `endOfBlock` marks the end-of-block code; a length of 0 marks bits
// that begin no code.
struct AcCode {
    uint8_t length;
    uint8_t run;
    int16_t level;
    bool endOfBlock;
};

// The AC codes by their first bits: `first` by the first 10 of 16; where no code ends within
// them (length 0), secondIndex names the table of `second` that the last 6 index, or is -1 for
// bits that begin no code.
struct AcTables {
    static constexpr int kFirstBits = 10;
    static constexpr int kSecondBits = 16 - kFirstBits;
    std::array<AcCode, 1 << kFirstBits> first{};
    std::array<int16_t, 1 << kFirstBits> secondIndex{};
    std::vector<std::array<AcCode, 1 << kSecondBits>> second;

    AcTables();

private:
    void add(uint32_t code, int length, AcCode entry);
};
extern const AcTables kAcTables;

// The code that the 16 bits `bits` (most significant first) begin with. Inline, as the decoders
// look up every code of a frame.
inline AcCode lookupAcCode(uint32_t bits)
{
    const uint32_t index = (bits >> AcTables::kSecondBits) & ((1u << AcTables::kFirstBits) - 1);
    const AcCode& entry = kAcTables.first[index];
    if (entry.length != 0 || kAcTables.secondIndex[index] < 0)
        return entry;
    return kAcTables.second[size_t(kAcTables.secondIndex[index])][bits & ((1u << AcTables::kSecondBits) - 1)];
}

// Zig-zag scan position -> raster position of an 8x8 block.
extern const std::array<uint8_t, 64> kZigZag;

// Dequantisation weights of the 8-8 DCT in zig-zag order, in 2^13 units of the inverse of the
// weighting matrix (an unweighted coefficient is 8192).
extern const std::array<int32_t, 64> kInverseWeights88;

// The 2-4-8 DCT of blocks with much motion between their fields codes the sum of the two fields
// in rows 0 to 3 and their difference in rows 4 to 7. Its scan (scan position -> that layout)
// and weights in scan order, in the units of kInverseWeights88.
extern const std::array<uint8_t, 64> kScan248;
extern const std::array<int32_t, 64> kInverseWeights248;

// The quantisation step shift of a quantisation row (0 to 21) for coefficient area 0 to 3.
int quantisationShift(int row, int area);

// The area of a zig-zag position: below 6 area 0, below 21 area 1, below 43 area 2, then 3.
int coefficientArea(int position);

// The weighting matrices of the 100 Mb/s form in zig-zag order, for luma and chroma of 1080-line
// and 720-line pictures; 16 is unit weight.
extern const std::array<int32_t, 64> kHdWeights1080Luma, kHdWeights1080Chroma, kHdWeights720Luma,
    kHdWeights720Chroma;

// How many superblock rows below its segment's DIF sequence each of the 5 macroblocks of a video
// segment lies (modulo the sequences of a channel), which spreads the damage of a lost segment
// over the picture.
inline constexpr int kSuperblockRowOffset[5] = {2, 6, 8, 0, 4};

// The quantiser step of each of the 16 quantisation numbers of the 100 Mb/s form.
extern const std::array<int32_t, 16> kHdSteps;

} // namespace dv
