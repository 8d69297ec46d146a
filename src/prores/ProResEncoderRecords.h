#pragma once
// The records the ProRes encoder keeps per picture: the picture encoder with its slice layout
// and buffers, one record per slice (coding state, statistics and size estimates that the rate
// control works from) and one job per macroblock row; the source and rate-control descriptions
// the frame encoder hands down; and the quantisation index <-> scale rule every stage shares.

#include "prores/AlphaEncoder.h"
#include "prores/ProResScratch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct UnpackerSelection;
class ProResWorkerPool;

// What the picture encoder reads of the encoder object it belongs to, fixed for a frame.
struct ProResEncoderContext {
    int32_t chromaFormat = 2;     // 2 = 4:2:2, 3 = 4:4:4
    int32_t matrix = 1;           // colour matrix code for the unpackers: 1 BT.709, else BT.601
    int32_t sliceHeaderSize = 6;  // 8 when the frame carries alpha
    AlphaEncoderChoice alpha;     // the source's alpha coder; none when no alpha is coded
    ProResWorkerPool* pool = nullptr;
};

// The quantisation scale of an index (1..224, clamped): the index itself up to 128, then
// 4 x index - 384, up to 512.
int32_t proResScaleOfIndex(int32_t index);
// The index of a scale (clamped to 1..512): a scale up to 128 is its own index, a larger one
// gives ((scale - 126) >> 2) + 128.
int32_t proResIndexOfScale(int32_t scale);
inline int32_t clampQuantIndex(int32_t index) { return index < 1 ? 1 : index > 224 ? 224 : index; }

// Bytes per pixel of a source format code; 0 for a format the encoder does not know.
int32_t proResSourceBytesPerPixel(uint32_t format);

// The picture the encoder codes (a whole frame or one field).
struct ProResSourcePicture {
    const uint8_t* buffer = nullptr;
    int32_t pitch = 0;         // bytes from one line of this picture to the next
    uint32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;        // lines of this picture
    bool stream422 = false;    // the stream is coded 4:2:2
};

// Rate-control modes: 4 codes slices that overflow to byte budgets; 5 also spends bytes left
// over on a finer quantiser.
struct ProResRateParameters {
    int32_t mode = 4;
    int32_t initialIndex = 1;
    int32_t matrixIndex = 0;
    int32_t maximumBytes = 0;  // for the slices of this picture (headers and margin already off)
    int32_t targetBytes = 0;
};

// Estimated (or actual) bytes of a slice's components.
struct ProResSliceSizes {
    int32_t y = 0, cb = 0, cr = 0, total = 0;
    int32_t& operator[](int c) { return c == 0 ? y : c == 1 ? cb : cr; }
    int32_t operator[](int c) const { return c == 0 ? y : c == 1 ? cb : cr; }
};

inline constexpr int32_t kProResSizeRecords = 7;

struct ProResPictureEncoder;

struct ProResEncoderSlice {
    explicit ProResEncoderSlice(ProResPictureEncoder* picture) : owner(picture) {}

    ProResPictureEncoder* owner;
    int32_t mbX = 0;
    int32_t mbRow = 0;
    int32_t log2Width = 0;        // the slice spans 2^log2Width macroblocks
    int32_t log2ChromaBlocks = 0; // a chroma component has 2 x 2^log2ChromaBlocks blocks
    int16_t* coefficients = nullptr; // blocksPerMb x 64 per macroblock, macroblocks in order
    uint8_t* alpha = nullptr;
    int32_t alphaCapacity = 0;
    ProResScratch coded;          // the coded slice: header, Y', Cb, Cr
    ProResScratch earlierCoding;  // the coding that a trial at another index may replace
    int32_t codedSize = 0;        // header included
    int32_t codingMode = 0;       // 0 count or write at the index, 4 to a budget, 5 refinement
    bool final = false;           // mode 0: write (set) or only count (clear)
    int32_t quantIndex = 0;       // 1..224; 0 while the rate control has still to choose it
    int32_t matrixIndex = 0;
    int32_t byteBudget = 0;
    int32_t targetShare = 0;
    bool refine = false;
    int32_t indexUsed = 0;
    int32_t alphaSize = 0;
    int32_t opaque = 1;
    int32_t componentBytes[3] = {};

    // Statistics of the last coding or count, per component (Y', Cb, Cr).
    int32_t dcBits[3] = {};
    int32_t acBits[3] = {};
    int32_t runBits[3] = {};
    int32_t dcChanges[3] = {};
    int32_t symbolCount = 0;
    // Non-zero AC levels whose magnitude exceeds 0, 1, 4, 13, 40, 121, 364, 1093.
    int32_t levelHistogram[3][8] = {};
    int32_t dcMinimum = 0;
    // Record 0: the actual bytes; record k: the estimate at 3^k times the scale.
    std::array<ProResSliceSizes, kProResSizeRecords> sizeRecords{};

    int32_t macroblocks() const { return 1 << log2Width; }
    int32_t lumaBlocks() const { return 4 << log2Width; }
    int32_t chromaBlocks() const { return 2 << log2ChromaBlocks; } // of one component
    int32_t blocks(int c) const { return c == 0 ? lumaBlocks() : chromaBlocks(); }
};

// One macroblock row of a picture, the unit of work of a pool worker.
struct ProResEncoderRowJob {
    int32_t kind = 0;            // 0 first pass (prepare, transform, code), 1 code again
    ProResEncoderSlice** rowSlices = nullptr;
    int32_t sliceCount = 0;
    const UnpackerSelection* unpacker = nullptr;
    const ProResSourcePicture* source = nullptr;
    const uint8_t* rowStart = nullptr;
    int32_t bytesPer16Pixels = 0;
    int32_t lines = 0;
};

struct ProResPictureEncoder {
    explicit ProResPictureEncoder(ProResEncoderContext* encoder) : owner(encoder) {}

    ProResEncoderContext* owner;
    std::vector<std::unique_ptr<ProResEncoderSlice>> sliceRecords; // sliceCapacity of them
    std::vector<ProResEncoderSlice*> slices; // row-major, the first slicesPerRow x mbRows records
    std::vector<ProResEncoderRowJob> jobs;
    int32_t pictureHeaderSize = 8;
    int32_t layoutChroma = 0;
    int32_t log2SliceWidth = 3;
    int32_t slicesPerRow = 0;
    int32_t mbRows = 0;
    int32_t mbWidth = 0;
    int32_t mbHeight = 0;
    int32_t coefficientCount = 0;
    ProResScratch coefficients;
    ProResScratch alphaBuffer;
    int32_t pictureStructure = 3; // 1 top field, 2 bottom field, 3 progressive frame
    uint8_t* output = nullptr;
    int32_t outputCapacity = 0;
    int32_t pictureSize = 0;
    int32_t blocksPerMb = 0;
    int32_t passes = 0;           // coding passes of the last picture
    // Picture-level rate control scratch, per slice: fixed by the search; extra refinement bytes;
    // coded size before a finer count; slices in the order they take a finer index.
    std::vector<uint8_t> rateFixed;
    std::vector<int32_t> rateExtra;
    std::vector<int32_t> rateKeptSize;
    std::vector<int32_t> rateOrder;

    int32_t sliceCount() const { return int32_t(slices.size()); }
    int32_t sliceCapacity() const { return int32_t(sliceRecords.size()); }
    bool interlaced() const { return pictureStructure != 3; }
};

// The quantised blocks of one slice, per worker: the luma blocks of all its macroblocks, then
// the chroma blocks in unpacking order (Cb and Cr alternating). Values (|level| << 1) | sign.
struct QuantisedSlice {
    static constexpr int32_t kMaxBlocks = 8 * 12;
    alignas(16) int16_t values[kMaxBlocks * 64];
    int16_t* luma() { return values; }
    int16_t* chroma(const ProResEncoderSlice& slice) { return values + slice.lumaBlocks() * 64; }
};
