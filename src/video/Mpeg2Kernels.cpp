#include "video/Mpeg2Kernels.h"

#include "video/VideoSimd.h"
#include "video/x86/Mpeg2KernelsSse41.h"

#include <algorithm>

namespace {

inline uint8_t avg2(int a, int b) { return uint8_t((a + b + 1) >> 1); }

template <int W, bool Average, bool HalfX, bool HalfY>
void copyKernel(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int h)
{
    for (int line = 0; line < h; ++line, src += stride, dst += dstStride)
        for (int i = 0; i < W; ++i) {
            int v;
            if (HalfX && HalfY)
                v = avg2(avg2(src[i], src[i + 1]), avg2(src[i + stride], src[i + stride + 1]));
            else if (HalfX)
                v = avg2(src[i], src[i + 1]);
            else if (HalfY)
                v = avg2(src[i], src[i + stride]);
            else
                v = src[i];
            dst[i] = Average ? avg2(dst[i], v) : uint8_t(v);
        }
}

using Kernel = void (*)(const uint8_t*, int, uint8_t*, int, int);

template <int W, bool Average>
Kernel kernelFor(int half)
{
    switch (half) {
    case 0: return copyKernel<W, Average, false, false>;
    case 1: return copyKernel<W, Average, false, true>;
    case 2: return copyKernel<W, Average, true, false>;
    default: return copyKernel<W, Average, true, true>;
    }
}

} // namespace

void mpeg2CopyBlockScalar(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height,
                          int half, bool average)
{
    const Kernel kernel = width == 16 ? (average ? kernelFor<16, true>(half) : kernelFor<16, false>(half))
                                      : (average ? kernelFor<8, true>(half) : kernelFor<8, false>(half));
    kernel(src, stride, dst, dstStride, height);
}

void mpeg2AddBlockScalar(const int16_t* block, uint8_t* dst, int stride, bool intra)
{
    for (int y = 0; y < 8; ++y, dst += stride)
        for (int x = 0; x < 8; ++x)
            dst[x] = uint8_t(std::clamp(block[y * 8 + x] + (intra ? 128 : dst[x]), 0, 255));
}

void mpeg2CopyBlock(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                    bool average)
{
    if (videoSimdEnabled())
        mpeg2::sse41::copyBlock(src, stride, dst, dstStride, width, height, half, average);
    else
        mpeg2CopyBlockScalar(src, stride, dst, dstStride, width, height, half, average);
}

void mpeg2AddBlock(const int16_t* block, uint8_t* dst, int stride, bool intra)
{
    if (videoSimdEnabled())
        mpeg2::sse41::addBlock(block, dst, stride, intra);
    else
        mpeg2AddBlockScalar(block, dst, stride, intra);
}

void mpeg2InterleaveLineScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs)
{
    for (int i = 0; i < pairs; ++i) {
        out[4 * i] = cb[i];
        out[4 * i + 1] = y[2 * i];
        out[4 * i + 2] = cr[i];
        out[4 * i + 3] = y[2 * i + 1];
    }
}

void mpeg2InterleaveLine(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs)
{
    if (videoSimdEnabled())
        mpeg2::sse41::interleaveLine(y, cb, cr, out, pairs);
    else
        mpeg2InterleaveLineScalar(y, cb, cr, out, pairs);
}
