/*
 * Resizes 8-bit planes, byte pairs, UYVY, v210 and 16-bit planar pictures by one of two routes. If
 * either direction gets smaller, source lines are filtered with a shared reduction plan that has
 * taps for each channel, and the results are narrowed to bytes or packed as v210. Otherwise each
 * output sample is blended from two neighbours on two source lines, found by stepping in 16.16
 * fixed point; vector bands do all or the front part of each line and scalar loops the rest. Line
 * positions are computed from the line number, not accumulated, so a picture can be scaled in
 * separate bands where a function takes firstLine and endLine.
 */
#include "video/BilinearScalers.h"

#include "video/ByteIo.h"
#include "video/FilteredReduction.h"
#include "video/ScalerTaps.h"
#include "video/VideoSimd.h"
#include "video/x86/ScalerAvx2.h"
#include "video/x86/ScalerSse41.h"

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace byteio;

namespace {

// The 16.16 step that lays the first and last outputs on the first and last source samples: 4
// samples to 7 gives 3 x 65536 / 6 = 32768, half a sample. The division rounds down, so the last
// output does not pass the last source sample when positions count the same units as the sizes.
// The product is formed in 64 bits because a size of 32768 would already overflow an int. A single
// output gets step 0, which also avoids dividing by zero.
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
    // For these unit sizes the vector forms finish the whole band, whereas the v210 ones return
    // how many pairs of each line they did.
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
            // Byte k of a unit meets byte k of its neighbour, so Cb is not mixed with Cr, nor
            // either of them with luma.
            const int a = tx.index * bytes, b = tx.next * bytes;
            for (int k = 0; k < bytes; ++k)
                out[j * bytes + k] =
                    static_cast<uint8_t>(scalerBlend(top[a + k], top[b + k], below[a + k], below[b + k], tx.weight, ty.weight));
        }
    }
}

// Sample s (0..11) of a v210 group: word s / 3, bits (s % 3) x 10.
int v210Sample(const uint8_t* group, int s) { return loadLe32(group + s / 3 * 4) >> (s % 3 * 10) & 0x3FF; }

// Writes the four samples (Cb Y Cr Y) of pair k (0..2) of a group. Words that the pair fills
// alone are written whole (top bits 0); in shared words only the pair's fields change.
void writeV210Pair(uint8_t* group, int k, const int samples[4])
{
    // Pair 1 holds samples 4 to 7: the two upper fields of word 1 and the two lower fields of word
    // 2, next to fields of pairs 0 and 2. Hence the read and write back, and hence two threads
    // must not write pairs of the same group. Samples are not masked, so a value outside 0 to 1023
    // would spill into neighbouring fields.
    for (int c = 0; c < 4; ++c) {
        const int s = 4 * k + c;
        uint8_t* word = group + s / 3 * 4;
        const int shift = s % 3 * 10;
        storeLe32(word, (loadLe32(word) & ~(0x3FFu << shift)) | uint32_t(samples[c]) << shift);
    }
    // Word 0 belongs to pair 0 alone and word 3 to pair 2 alone; the top bits of words 1 and 2
    // stay as the destination had them.
    if (k == 0)
        storeLe32(group, loadLe32(group) & 0x3FFFFFFF);
    if (k == 2)
        storeLe32(group + 12, loadLe32(group + 12) & 0x3FFFFFFF);
}

// A group is 3 pairs in 16 bytes: pair 7 lies in the group at byte 32 and is pair 7 % 3 = 1 of it,
// starting at sample 4.
uint8_t* v210Group(uint8_t* line, int pair) { return line + pair / 3 * 16; }
const uint8_t* v210Group(const uint8_t* line, int pair) { return line + pair / 3 * 16; }

// Whether a scaler of these sizes shrinks the picture in either direction, and so filters it
// (FilteredReduction.h) instead of blending two neighbours.
bool shrinks(int sw, int sh, int dw, int dh) { return dw < sw || dh < sh; }

// Luma and planes: the centres of the two rasters' outer samples' edges line up.
constexpr double kCentred = 0.5;
// 4:2:2 chroma sits on the even luma pixels: chroma sample k at luma pixel 2k.
constexpr double kCosited = 0.25;

// Describes one component of an interleaved line: source sample k is at offset + k x stride,
// output j at outputOffset + j x outputStride. One phase serves both rasters. kCosited follows
// from the pixel centres: luma pixel 2k is centred at 2k + 0.5 pixels, which is k + 0.25 in chroma
// samples two pixels wide.
ReductionChannel reductionChannel(int source, int destination, double phase, int offset, int stride,
                                  int outputOffset, int outputStride)
{
    return {reductionTaps(source, destination, phase, phase), offset, stride, source, outputOffset, outputStride};
}

// The channels of a line of 4:2:2 pairs in Cb Y Cr Y order, widths in pixels, into output
// lines of the same order.
std::vector<ReductionChannel> pairChannels(int sw, int dw)
{
    // Widths are cut to whole pairs, luma included: 1921 pixels give 960 pairs and 1920 luma
    // samples. Luma is a channel of its own, every second sample from 1, and so is filtered at
    // full resolution; Cb and Cr take every fourth sample from 0 and 2.
    const int srcPairs = sw / 2, dstPairs = dw / 2;
    return {reductionChannel(srcPairs, dstPairs, kCosited, 0, 4, 0, 4),
            reductionChannel(2 * srcPairs, 2 * dstPairs, kCentred, 1, 2, 1, 2),
            reductionChannel(srcPairs, dstPairs, kCosited, 2, 4, 2, 4)};
}

ReductionPlan reductionPlan(int sh, int dh, std::vector<ReductionBlock> blocks, size_t outputSamples, int maximum)
{
    return {reductionTaps(sh, dh, kCentred, kCentred), sh, std::move(blocks), outputSamples, maximum};
}

// Lines of v210 unpacked to samples in pair order, kept while the next output lines still use
// them (their source lines overlap).
class V210LineCache {
public:
    // Slots start at -1, which matches no line number, so the first use of a slot unpacks. lines
    // must be above 0, because line() takes a remainder by it.
    V210LineCache(const uint8_t* source, ptrdiff_t pitch, int pairs, int lines)
        : m_source(source), m_pitch(pitch), m_samples(size_t(pairs) * 4), m_lines(size_t(lines), -1),
          m_unpacked(m_samples * m_lines.size())
    {
    }
    const int16_t* line(int y)
    {
        const size_t slot = size_t(y) % m_lines.size();
        int16_t* out = m_unpacked.data() + slot * m_samples;
        if (m_lines[slot] != y) {
            // Whole words: a v210 line holds the whole group of its last pixel.
            const uint8_t* in = m_source + ptrdiff_t(y) * m_pitch;
            // The last word may be used in part: 4 pairs are 16 samples, so the sixth word gives
            // sample 15 alone.
            for (size_t s = 0; s < m_samples; s += 3) {
                const uint32_t word = loadLe32(in + s / 3 * 4);
                for (size_t k = 0; k < 3 && s + k < m_samples; ++k)
                    out[s + k] = int16_t(word >> (10 * k) & 0x3FF);
            }
            m_lines[slot] = y;
        }
        return out;
    }

private:
    const uint8_t* m_source;
    ptrdiff_t m_pitch;
    size_t m_samples;
    std::vector<int> m_lines;
    std::vector<int16_t> m_unpacked;
};

// An output line of samples in pair order into v210 pairs, as the enlarging scalers write them.
void packV210Pairs(const int16_t* samples, int pairs, uint8_t* out)
{
    for (int j = 0; j < pairs; ++j) {
        const int four[4] = {samples[4 * j], samples[4 * j + 1], samples[4 * j + 2], samples[4 * j + 3]};
        writeV210Pair(v210Group(out, j), j % 3, four);
    }
}

// Lines first .. end - 1 of a v210 destination of `pairs` pairs, filtered from 10-bit samples.
template <typename LineOf>
void reduceToV210(const ReductionPlan& plan, int first, int end, const LineOf& lineOf, uint8_t* destination,
                  ptrdiff_t destinationPitch, int pairs)
{
    reduceLines<int16_t>(plan, first, end, lineOf, [&](int i, const int16_t* samples) {
        packV210Pairs(samples, pairs, destination + i * destinationPitch);
    });
}

// Keeps the low byte without clamping, so it relies on samples being 0 to 255; the plans used with
// it are built with a maximum of 255.
void narrowLine(const int16_t* samples, size_t count, uint8_t* out)
{
    for (size_t k = 0; k < count; ++k)
        out[k] = uint8_t(samples[k]);
}

// The layouts of the plans kept for the next calls (sharedReductionPlan); the units of `bytes`
// bytes are keyed by their size (1, 2 or 4).
enum ReductionLayout { kV210Layout = 5, kDv100Layout, kPlanar444Layout };

// Lines firstLine .. endLine - 1 of 8-bit interleaved units of `bytes` bytes, filtered with the
// channels that channels() gives.
template <typename Channels>
void reduceByteLines(const uint8_t* src, uint8_t* dst, int sw, int sh, int dw, int dh, ptrdiff_t spitch,
                     ptrdiff_t dpitch, int firstLine, int endLine, int sourceBytes, size_t destinationBytes, int bytes,
                     const Channels& channels)
{
    // The key has to cover everything the plan is built from: channels() may depend on nothing but
    // bytes and the sizes, or a plan kept from another call would not fit. Pitches and the line
    // range stay out of the key because the plan does not hold them, so the bands of one picture
    // can share a plan.
    const auto plan = sharedReductionPlan({bytes, sw, sh, dw, dh}, [&] {
        return reductionPlan(sh, dh, {ReductionBlock{sourceBytes, channels()}}, destinationBytes, 255);
    });
    reduceLines<uint8_t>(
        *plan, std::max(firstLine, 0), std::min(endLine, dh), [&](int, int y) { return src + y * spitch; },
        [&](int i, const int16_t* samples) { narrowLine(samples, destinationBytes, dst + i * dpitch); });
}

// Planes of one- or two-byte units with field mode: when the source has at least twice the
// destination's lines, or `field` is set, only source lines 0, 2, 4 ... are used.
void scaleFieldUnits(const uint8_t* src, uint8_t* dst, int sw, int sh, int dw, int dh, int spitch, int dpitch,
                     int firstLine, int endLine, bool field, int bytes)
{
    if (!validSizes(sw, sh, dw, dh))
        return;
    // Done before shrinks(), so that it judges the lines really used. 1080 lines to 540 become 540
    // to 540 at twice the pitch, and at equal widths they are blended with a step of exactly
    // 65536, one used line for each output line. 1080 to 480 becomes 540 to 480 and is still
    // filtered.
    if (sh >= 2 * dh || field) {
        sh /= 2;
        spitch *= 2;
    }
    if (shrinks(sw, sh, dw, dh)) {
        reduceByteLines(src, dst, sw, sh, dw, dh, spitch, dpitch, firstLine, endLine, sw * bytes, size_t(dw) * bytes,
                        bytes, [&] {
                            std::vector<ReductionChannel> channels;
                            for (int c = 0; c < bytes; ++c)
                                channels.push_back(reductionChannel(sw, dw, kCentred, c, bytes, c, bytes));
                            return channels;
                        });
        return;
    }
    scaleByteUnits(src, dst, sw, dw, fixedStep(sw, dw), sh, dh, spitch, dpitch, firstLine, endLine, bytes);
}

} // namespace

void scalePlane8(const uint8_t* source, uint8_t* destination, int sourceWidth, int sourceHeight, int destinationWidth,
                 int destinationHeight, int sourcePitch, int destinationPitch, int firstLine, int endLine,
                 [[maybe_unused]] int sampleOffset, bool field)
{
    scaleFieldUnits(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight, sourcePitch,
                    destinationPitch, firstLine, endLine, field, 1);
}

// Widths count two-byte pairs, not bytes: a width of 960 means 1920 bytes a line. When shrinking,
// the pairs are placed as centred samples, unlike the chroma of the packed 4:2:2 formats.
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
    if (shrinks(sourceWidth, sourceHeight, destinationWidth, destinationHeight)) {
        reduceByteLines(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight,
                        sourcePitch, destinationPitch, firstLine, endLine, sourceWidth / 2 * 4,
                        size_t(destinationWidth / 2) * 4, 4,
                        [&] { return pairChannels(sourceWidth, destinationWidth); });
        return;
    }
    // A unit here is a group of two pixels, so with an odd destination width the last pixel is not
    // written.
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
    if (shrinks(sourceWidth, sourceHeight, destinationWidth, destinationHeight)) {
        // Each output pixel's chroma from the pairs' chroma, sited on their even pixels.
        const int pairs = sourceWidth / 2, dw = destinationWidth;
        // Output chroma has one sample for each pixel and is centred like luma, while the source
        // chroma stays cosited. The two phases differ, so reductionChannel, which takes a single
        // phase, does not serve here.
        const auto chroma = [&](int offset, int plane) {
            return ReductionChannel{reductionTaps(pairs, dw, kCentred, kCosited), offset, 4, pairs, plane * dw, 1};
        };
        const auto plan = sharedReductionPlan(
            {kPlanar444Layout, sourceWidth, sourceHeight, dw, destinationHeight}, [&] {
                return reductionPlan(sourceHeight, destinationHeight,
                                     {ReductionBlock{sourceWidth * 2,
                                                     {reductionChannel(sourceWidth, dw, kCentred, 1, 2, 0, 1),
                                                      chroma(0, 1), chroma(2, 2)}}},
                                     size_t(dw) * 3, 255);
            });
        reduceLines<uint8_t>(
            *plan, 0, destinationHeight, [&](int, int y) { return source + ptrdiff_t(y) * sourcePitch; },
            [&](int i, const int16_t* samples) {
                // A filtered line holds three runs of dw samples, Y, Cb and Cr: with dw = 720, Cb
                // starts at sample 720 and Cr at 1440. The three planes share one pitch.
                const ptrdiff_t out = ptrdiff_t(i) * destinationPitch;
                narrowLine(samples, size_t(dw), destinationY + out);
                narrowLine(samples + dw, size_t(dw), destinationCb + out);
                narrowLine(samples + 2 * dw, size_t(dw), destinationCr + out);
            });
        return;
    }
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
            // Pixel 5 is in pair 2: its group starts at byte 8 and its luma is byte 2 x 5 + 1 =
            // 11. When both taps fall in one pair, as pixels 4 and 5 do, groupA equals groupB and
            // the chroma varies between lines alone.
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
    const int first = std::max(firstLine, 0), end = std::min(endLine, destinationHeight);
    if (shrinks(sourceWidth, sourceHeight, destinationWidth, destinationHeight)) {
        const int dstPairs = destinationWidth / 2;
        const auto plan = sharedReductionPlan(
            {kV210Layout, sourceWidth, sourceHeight, destinationWidth, destinationHeight}, [&] {
                return reductionPlan(sourceHeight, destinationHeight,
                                     {ReductionBlock{sourceWidth / 2 * 4, pairChannels(sourceWidth, destinationWidth)}},
                                     size_t(dstPairs) * 4, 1023);
            });
        // Sized from the vertical tap count, so that source lines shared by successive output
        // lines can be reused. The cache is local to the call, so bands running at the same time
        // do not disturb each other's lines.
        V210LineCache lines(source, sourcePitch, sourceWidth / 2, plan->vertical.count + 1);
        reduceToV210(*plan, first, end, [&](int, int y) { return lines.line(y); }, destination, destinationPitch,
                     dstPairs);
        return;
    }
    // Horizontal positions below count pairs, with srcPairs as their limit, though hstep comes
    // from the pixel widths. The vector band is given the same steps, so both parts of a line
    // follow one scale.
    const int hstep = fixedStep(sourceWidth, destinationWidth);
    const int vstep = fixedStep(sourceHeight, destinationHeight);
    const int srcPairs = sourceWidth / 2;
    // The vector forms do the whole groups of three output pairs; the loop below the rest.
    const auto band = vectorBand(&csc::avx2::scaleV210Band, &csc::sse41::scaleV210Band);
    // done counts output pairs from the left and is the same for each line of the band. 640 output
    // pairs hold 213 whole groups, so pair 639 is left to the scalar loop; without a vector form
    // done is 0 and that loop does the whole line.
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
            // In a last group that is not full, the fields beyond the last pair keep what the
            // destination held.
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
    // Strides are in bytes although the planes hold 16-bit samples, hence the cast before
    // stepping.
    auto line = [](const int16_t* plane, int stride, int y) {
        return reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(plane) + ptrdiff_t(y) * stride);
    };
    if (shrinks(sourceWidth, sourceHeight, destinationWidth, destinationHeight)) {
        const int srcPairs = sourceWidth / 2, dstPairs = destinationWidth / 2;
        const auto chroma = [&](int outputOffset) {
            return ReductionBlock{srcPairs, {reductionChannel(srcPairs, dstPairs, kCosited, 0, 1, outputOffset, 4)}};
        };
        const auto plan = sharedReductionPlan(
            {kDv100Layout, sourceWidth, sourceHeight, destinationWidth, destinationHeight}, [&] {
                // The blocks must stand in the order of planes[] and strides[] below, since the
                // block number indexes both: luma, chromaR, chromaB. chroma(2) puts chromaR in the
                // Cr place and chroma(0) puts chromaB in the Cb place; reordering one list alone
                // would mix up the components.
                return reductionPlan(sourceHeight, destinationHeight,
                                     {ReductionBlock{2 * srcPairs,
                                                     {reductionChannel(2 * srcPairs, 2 * dstPairs, kCentred, 0, 1, 1, 2)}},
                                      chroma(2), chroma(0)},
                                     size_t(dstPairs) * 4, 1023);
            });
        const int16_t* planes[3] = {luma, chromaR, chromaB};
        const int strides[3] = {lumaStride, chromaStride, chromaStride};
        // The planes already hold one sample in each int16_t, so lines are read in place without a
        // V210LineCache.
        reduceToV210(
            *plan, 0, destinationHeight, [&](int block, int y) { return line(planes[block], strides[block], y); },
            destination, destinationPitch, dstPairs);
        return;
    }
    const int hstep = fixedStep(sourceWidth, destinationWidth);
    const int vstep = fixedStep(sourceHeight, destinationHeight);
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
            // p and q are pairs, so luma keeps its place within the pair: for p = 3 and q = 4,
            // pixel 6 is blended with 8 and pixel 7 with 9.
            const int p = tx.index, q = tx.next;
            auto value = [&](const int16_t* top, const int16_t* below, int a, int b) {
                // Signed 16-bit source samples can lie outside ten bits, and writeV210Pair does
                // not mask: unclamped, -1 would set every bit from its field upwards.
                return std::clamp(scalerBlend(top[a], top[b], below[a], below[b], tx.weight, ty.weight), 0, 1023);
            };
            const int samples[4] = {value(b0, b1, p, q), value(y0, y1, 2 * p, 2 * q), value(r0, r1, p, q),
                                    value(y0, y1, 2 * p + 1, 2 * q + 1)};
            writeV210Pair(v210Group(out, j), j % 3, samples);
        }
    }
}
