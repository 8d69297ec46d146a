/*
 * Holds the plain C++ pixel kernels and the table that pairs them with their SIMD twins. One
 * template yields the scalar copy forms, with width, averaging and half-sample flags fixed at
 * compile time. Callers either take a whole table row by level and call through its pointers, or
 * use the wrappers, which look the row up again on each call.
 */
#include "video/Mpeg2Kernels.h"

#include "video/Mpeg2CopyForms.h"
#include "video/Mpeg2Idct.h"
#include "video/x86/Mpeg2Avx2.h"
#include "video/x86/Mpeg2IdctSse41.h"
#include "video/x86/Mpeg2KernelsSse41.h"

#include <algorithm>

namespace {

// The operands are ints, so 255 + 255 + 1 cannot wrap; halves round up, as 3 and 4 give 4.
inline uint8_t avg2(int a, int b) { return uint8_t((a + b + 1) >> 1); }

template <int W, bool Average, bool HalfX, bool HalfY>
struct CopyForm {
    static void run(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int h)
    {
        for (int line = 0; line < h; ++line, src += stride, dst += dstStride)
            for (int i = 0; i < W; ++i) {
                int v;
                // The flags are template constants, so the choice costs nothing per sample. The
                // diagonal sums all four samples before its one rounding: 0, 0, 0, 1 give 0, where
                // averaging pairs and then the pair results would give 1.
                if (HalfX && HalfY)
                    v = (src[i] + src[i + 1] + src[i + stride] + src[i + stride + 1] + 2) >> 2;
                else if (HalfX)
                    v = avg2(src[i], src[i + 1]);
                else if (HalfY)
                    v = avg2(src[i], src[i + stride]);
                else
                    v = src[i];
                // Here `v` is already rounded, so averaging rounds a second time; merging the two
                // steps would change the bytes.
                dst[i] = Average ? avg2(dst[i], v) : uint8_t(v);
            }
    }
};

} // namespace

void mpeg2CopyBlockScalar(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height,
                          int half, bool average)
{
    runMpeg2CopyForm<CopyForm>(src, stride, dst, dstStride, width, height, half, average);
}

void mpeg2AddBlockScalar(const int16_t* block, uint8_t* dst, int stride, bool intra)
{
    // The sum is formed as int and clamped before narrowing: 100 + 200 stores 255, and 20 - 30
    // stores 0. Intra blocks ignore what `dst` held.
    for (int y = 0; y < 8; ++y, dst += stride)
        for (int x = 0; x < 8; ++x)
            dst[x] = uint8_t(std::clamp(block[y * 8 + x] + (intra ? 0 : dst[x]), 0, 255));
}

namespace {

// The transform and the addition one after the other, for the levels that have no joined form.
template <void (*Idct)(int16_t*, int), void (*Add)(const int16_t*, uint8_t*, int, bool)>
void idctThenAdd(int16_t* block, uint8_t* dst, int stride, bool intra)
{
    // The transform works in place, so `Add` must come second to find samples rather than
    // coefficients in `block`.
    Idct(block, 0);
    Add(block, dst, stride, intra);
}

} // namespace

void mpeg2IdctAddScalar(int16_t* block, uint8_t* dst, int stride, bool intra)
{
    idctThenAdd<idct8x8Scalar, mpeg2AddBlockScalar>(block, dst, stride, intra);
}

const Mpeg2PixelKernels& mpeg2PixelKernels(SimdLevel level)
{
    // Rows are indexed by the numeric value of `SimdLevel` and filled by position, so their order
    // must follow the enum and the entries the struct's fields.
    static const Mpeg2PixelKernels kernels[] = {
        {idct8x8Scalar, mpeg2CopyBlockScalar, mpeg2AddBlockScalar, mpeg2IdctAddScalar, mpeg2InterleaveLineScalar,
         kMpeg2CopyForms<CopyForm>},
        {mpeg2::sse41::idct8x8, mpeg2::sse41::copyBlock, mpeg2::sse41::addBlock,
         idctThenAdd<mpeg2::sse41::idct8x8, mpeg2::sse41::addBlock>, mpeg2::sse41::interleaveLine,
         mpeg2::sse41::copyForms},
        {mpeg2::avx2::idct8x8, mpeg2::avx2::copyBlock, mpeg2::avx2::addBlock, mpeg2::avx2::idctAdd,
         mpeg2::sse41::interleaveLine, mpeg2::avx2::copyForms},
    };
    return kernels[int(level)];
}

void mpeg2CopyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                    bool average)
{
    mpeg2PixelKernels(videoSimdLevel()).copyBlock(src, stride, dst, dstStride, width, height, half, average);
}

void mpeg2AddBlock(const int16_t* block, uint8_t* dst, int stride, bool intra)
{
    mpeg2PixelKernels(videoSimdLevel()).addBlock(block, dst, stride, intra);
}

void mpeg2InterleaveLineScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs)
{
    // Pair 1 writes out[4..7] from cb[1], y[2], cr[1], y[3]; zero pairs write nothing.
    for (int i = 0; i < pairs; ++i) {
        out[4 * i] = cb[i];
        out[4 * i + 1] = y[2 * i];
        out[4 * i + 2] = cr[i];
        out[4 * i + 3] = y[2 * i + 1];
    }
}

void mpeg2InterleaveLine(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs)
{
    mpeg2PixelKernels(videoSimdLevel()).interleaveLine(y, cb, cr, out, pairs);
}
