#include "video/BilinearScalers.h"

#include "video/ByteIo.h"
#include "video/ScalerTaps.h"
#include "video/VideoSimd.h"
#include "video/x86/ScalerAvx2.h"
#include "video/x86/ScalerSse41.h"

#include <algorithm>
#include <cstddef>

using namespace byteio;

namespace {

int fixedStep(int sourceSize, int destinationSize)
{
    return destinationSize > 1 ? static_cast<int>((int64_t(sourceSize) * 65536 - 65536) / (destinationSize - 1)) : 0;
}


bool validSizes(int sw, int sh, int dw, int dh) { return sw > 0 && sh > 0 && dw > 0 && dh > 0; }

// The vector form of a band at the level in use, or null where the scalar line does it all.
template <typename Band>
Band vectorBand(Band avx2, Band sse41)
{
    const SimdLevel level = videoSimdLevel();
    return level == SimdLevel::Avx2 ? avx2 : level == SimdLevel::Sse41 ? sse41 : nullptr;
}

// Units of `bytes` interleaved 8-bit samples, each byte blended with the same byte of the
// neighbouring unit. hstep is given by the caller (UYVY groups take theirs from pixel widths).
void scaleByteUnits(const uint8_t* src, uint8_t* dst, int srcUnits, int dstUnits, int hstep, int sh, int dh,
                    ptrdiff_t spitch, ptrdiff_t dpitch, int firstLine, int endLine, int bytes)
{
    if (!src || !dst || srcUnits <= 0)
        return;
    const int vstep = fixedStep(sh, dh);
    const int first = std::max(firstLine, 0), end = std::min(endLine, dh);
    const SimdLevel level = videoSimdLevel();
    if ((bytes == 1 || bytes == 2 || bytes == 4) && level != SimdLevel::Scalar) {
        (level == SimdLevel::Avx2 ? csc::avx2::scaleByteUnitBand : csc::sse41::scaleByteUnitBand)(
            src, dst, srcUnits, dstUnits, hstep, sh, vstep, spitch, dpitch, first, end, bytes);
        return;
    }
    for (int i = first; i < end; ++i) {
        const ScalerTap ty = scalerTapAt(i, vstep, sh);
        const uint8_t* top = src + ty.index * spitch;
        const uint8_t* below = src + ty.next * spitch;
        uint8_t* out = dst + i * dpitch;
        for (int j = 0; j < dstUnits; ++j) {
            const ScalerTap tx = scalerTapAt(j, hstep, srcUnits);
            const int a = tx.index * bytes, b = tx.next * bytes;
            for (int k = 0; k < bytes; ++k)
                out[j * bytes + k] =
                    static_cast<uint8_t>(scalerBlend(top[a + k], top[b + k], below[a + k], below[b + k], tx.weight, ty.weight));
        }
    }
}

// Planes of one- or two-byte units with field mode: when the source has at least twice the
// destination's lines, or `field` is set, only source lines 0, 2, 4 ... are used.
void scaleFieldUnits(const uint8_t* src, uint8_t* dst, int sw, int sh, int dw, int dh, int spitch, int dpitch,
                     int firstLine, int endLine, bool field, int bytes)
{
    if (!validSizes(sw, sh, dw, dh))
        return;
    if (sh >= 2 * dh || field) {
        sh /= 2;
        spitch *= 2;
    }
    scaleByteUnits(src, dst, sw, dw, fixedStep(sw, dw), sh, dh, spitch, dpitch, firstLine, endLine, bytes);
}

// Sample s (0..11) of a v210 group: word s / 3, bits (s % 3) x 10.
int v210Sample(const uint8_t* group, int s) { return loadLe32(group + s / 3 * 4) >> (s % 3 * 10) & 0x3FF; }

// Writes the four samples (Cb Y Cr Y) of pair k (0..2) of a group. Words that the pair fills
// alone are written whole (top bits 0); in shared words only the pair's fields change.
void writeV210Pair(uint8_t* group, int k, const int samples[4])
{
    for (int c = 0; c < 4; ++c) {
        const int s = 4 * k + c;
        uint8_t* word = group + s / 3 * 4;
        const int shift = s % 3 * 10;
        storeLe32(word, (loadLe32(word) & ~(0x3FFu << shift)) | uint32_t(samples[c]) << shift);
    }
    if (k == 0)
        storeLe32(group, loadLe32(group) & 0x3FFFFFFF);
    if (k == 2)
        storeLe32(group + 12, loadLe32(group + 12) & 0x3FFFFFFF);
}

uint8_t* v210Group(uint8_t* line, int pair) { return line + pair / 3 * 16; }
const uint8_t* v210Group(const uint8_t* line, int pair) { return line + pair / 3 * 16; }

} // namespace

void scalePlane8(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight, int destinationWidth,
                 int destinationHeight, int sourcePitch, int destinationPitch, int firstLine, int endLine,
                 [[maybe_unused]] int sampleOffset, bool field)
{
    scaleFieldUnits(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight, sourcePitch,
                    destinationPitch, firstLine, endLine, field, 1);
}

void scaleChromaPairs8(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                       int destinationWidth, int destinationHeight, int sourcePitch, int destinationPitch,
                       int firstLine, int endLine, bool field)
{
    scaleFieldUnits(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight, sourcePitch,
                    destinationPitch, firstLine, endLine, field, 2);
}

void scaleUyvyRows(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                   int destinationWidth, int destinationHeight, int sourcePitch, int destinationPitch, int firstLine,
                   int endLine)
{
    if (!validSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight))
        return;
    scaleByteUnits(source, destination, sourceWidth / 2, destinationWidth / 2,
                   fixedStep(sourceWidth, destinationWidth), sourceHeight, destinationHeight, sourcePitch,
                   destinationPitch, firstLine, endLine, 4);
}

void scaleUyvyToPlanar444(const uint8_t* source, uint8_t* destinationY, uint8_t* destinationCb,
                          uint8_t* destinationCr, int sourceWidth, int sourceHeight, int destinationWidth,
                          int destinationHeight, int sourcePitch, int destinationPitch)
{
    if (!source || !destinationY || !destinationCb || !destinationCr ||
        !validSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight))
        return;
    const int hstep = fixedStep(sourceWidth, destinationWidth);
    const int vstep = fixedStep(sourceHeight, destinationHeight);
    for (int i = 0; i < destinationHeight; ++i) {
        const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
        const uint8_t* top = source + ptrdiff_t(ty.index) * sourcePitch;
        const uint8_t* below = source + ptrdiff_t(ty.next) * sourcePitch;
        const ptrdiff_t out = ptrdiff_t(i) * destinationPitch;
        for (int j = 0; j < destinationWidth; ++j) {
            const ScalerTap tx = scalerTapAt(j, hstep, sourceWidth);
            auto sample = [&](int a, int b) {
                return static_cast<uint8_t>(scalerBlend(top[a], top[b], below[a], below[b], tx.weight, ty.weight));
            };
            const int groupA = tx.index / 2 * 4, groupB = tx.next / 2 * 4;
            destinationY[out + j] = sample(2 * tx.index + 1, 2 * tx.next + 1);
            destinationCb[out + j] = sample(groupA, groupB);
            destinationCr[out + j] = sample(groupA + 2, groupB + 2);
        }
    }
}

void scaleV210Rows(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight,
                   int destinationWidth, int destinationHeight, int sourcePitch, int destinationPitch, int firstLine,
                   int endLine)
{
    if (!source || !destination || sourceWidth < 2 ||
        !validSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight))
        return;
    const int hstep = fixedStep(sourceWidth, destinationWidth);
    const int vstep = fixedStep(sourceHeight, destinationHeight);
    const int srcPairs = sourceWidth / 2;
    // The vector forms do the whole groups of three output pairs; the loop below the rest.
    const auto band = vectorBand(&csc::avx2::scaleV210Band, &csc::sse41::scaleV210Band);
    const int first = std::max(firstLine, 0), end = std::min(endLine, destinationHeight);
    const int done = band ? band(source, destination, sourceWidth, sourceHeight, destinationWidth, hstep, vstep,
                                 sourcePitch, destinationPitch, first, end)
                          : 0;
    for (int i = first; i < end; ++i) {
        const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
        const uint8_t* top = source + ptrdiff_t(ty.index) * sourcePitch;
        const uint8_t* below = source + ptrdiff_t(ty.next) * sourcePitch;
        uint8_t* out = destination + ptrdiff_t(i) * destinationPitch;
        for (int j = done; j < destinationWidth / 2; ++j) {
            const ScalerTap tx = scalerTapAt(j, hstep, srcPairs);
            const uint8_t* g0 = v210Group(top, tx.index);
            const uint8_t* g1 = v210Group(top, tx.next);
            const uint8_t* h0 = v210Group(below, tx.index);
            const uint8_t* h1 = v210Group(below, tx.next);
            const int s0 = tx.index % 3 * 4, s1 = tx.next % 3 * 4;
            int samples[4];
            for (int c = 0; c < 4; ++c)
                samples[c] = scalerBlend(v210Sample(g0, s0 + c), v210Sample(g1, s1 + c), v210Sample(h0, s0 + c),
                                   v210Sample(h1, s1 + c), tx.weight, ty.weight);
            writeV210Pair(v210Group(out, j), j % 3, samples);
        }
    }
}

void scaleDv100ToV210(const int16_t* luma, const int16_t* chromaR, const int16_t* chromaB, uint8_t* destination,
                      int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight, int lumaStride,
                      int chromaStride, int destinationPitch)
{
    if (!luma || !chromaR || !chromaB || !destination || sourceWidth < 2 ||
        !validSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight))
        return;
    const int hstep = fixedStep(sourceWidth, destinationWidth);
    const int vstep = fixedStep(sourceHeight, destinationHeight);
    auto line = [](const int16_t* plane, int stride, int y) {
        return reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(plane) + ptrdiff_t(y) * stride);
    };
    // The vector forms do the whole groups of three output pairs; the loop below the rest.
    const auto band = vectorBand(&csc::avx2::scaleDv100Band, &csc::sse41::scaleDv100Band);
    const int done = band ? band(luma, chromaR, chromaB, destination, sourceWidth, sourceHeight, destinationWidth, hstep,
                                 vstep, lumaStride, chromaStride, destinationPitch, 0, destinationHeight)
                          : 0;
    for (int i = 0; i < destinationHeight; ++i) {
        const ScalerTap ty = scalerTapAt(i, vstep, sourceHeight);
        const int16_t* y0 = line(luma, lumaStride, ty.index);
        const int16_t* y1 = line(luma, lumaStride, ty.next);
        const int16_t* r0 = line(chromaR, chromaStride, ty.index);
        const int16_t* r1 = line(chromaR, chromaStride, ty.next);
        const int16_t* b0 = line(chromaB, chromaStride, ty.index);
        const int16_t* b1 = line(chromaB, chromaStride, ty.next);
        uint8_t* out = destination + ptrdiff_t(i) * destinationPitch;
        for (int j = done; j < destinationWidth / 2; ++j) {
            const ScalerTap tx = scalerTapAt(j, hstep, sourceWidth / 2);
            const int p = tx.index, q = tx.next;
            auto value = [&](const int16_t* top, const int16_t* below, int a, int b) {
                return std::clamp(scalerBlend(top[a], top[b], below[a], below[b], tx.weight, ty.weight), 0, 1023);
            };
            const int samples[4] = {value(b0, b1, p, q), value(y0, y1, 2 * p, 2 * q), value(r0, r1, p, q),
                                    value(y0, y1, 2 * p + 1, 2 * q + 1)};
            writeV210Pair(v210Group(out, j), j % 3, samples);
        }
    }
}
