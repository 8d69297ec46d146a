// Unpackers and packers of every converter layout, one chunk of a line at a time.

#include "video/ByteIo.h"
#include "video/CscLines.h"
#include "video/VideoSimd.h"
#include "video/x86/CscStages.h"

#include <algorithm>

using namespace byteio;

namespace csc {
namespace {

// Both fill values are 10-bit codes in the high-aligned working form, 64 as 0x1000 and 512 as
// 0x8000, so packV210 can shift them down by 6 like picture samples.
constexpr uint16_t kBlackY16 = 64 << 6;    // studio black, aligned high
constexpr uint16_t kBlackC16 = 512 << 6;   // chroma zero, aligned high
constexpr int kV210SamplesPerGroup = 12;   // six pixels
constexpr int kV210BytesPerGroup = 16;

// ---- YCbCr layouts ------------------------------------------------------------------------

void unpackV210(const uint8_t* line, int x0, int count, uint16_t* out)
{
    // The vector stage converts a leading run and returns its length in pixels; the scalar loop
    // takes up the rest. That length must be a multiple of 6, because the group address below is
    // found by dividing x0 by 6.
    if (const CscStages* v = vectorStages()) {
        const int done = v->unpackV210(line, x0, count, out);
        x0 += done, count -= done, out += 2 * done;
    }
    const int samples = count * 2;
    // The division comes first, so an x0 inside a group would fall back to the group's start.
    // Pixel 96 is group 16, at byte 256.
    const uint8_t* group = line + x0 / 6 * kV210BytesPerGroup;
    for (int s = 0; s < samples; s += kV210SamplesPerGroup, group += kV210BytesPerGroup) {
        const int n = std::min(kV210SamplesPerGroup, samples - s);
        for (int i = 0; i < n; ++i) {
            // Three samples share a word, lowest bits first: sample 7 is in word 2 (byte 8) at bit
            // 10.
            const uint32_t word = loadLe32(group + i / 3 * 4);
            out[s + i] = static_cast<uint16_t>((word >> (i % 3 * 10) & 0x3FF) << 6);
        }
    }
}

// Writes whole 16-byte groups even when count ends inside one, so the line needs room for its last
// group in full.
void packV210(const uint16_t* in, uint8_t* line, int x0, int count, uint32_t topBits)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->packV210(in, line, x0, count, topBits);
        x0 += done, count -= done, in += 2 * done;
    }
    const int samples = count * 2;
    uint8_t* group = line + x0 / 6 * kV210BytesPerGroup;
    for (int s = 0; s < samples; s += kV210SamplesPerGroup, group += kV210BytesPerGroup) {
        uint16_t g[kV210SamplesPerGroup];
        const int n = std::min(kV210SamplesPerGroup, samples - s);
        // Even positions are chroma and odd ones luma, so the padding stays in step with the
        // samples. With 32 pixels left, the sixth group holds 4 real samples and 8 of black.
        for (int i = 0; i < kV210SamplesPerGroup; ++i)
            g[i] = i < n ? in[s + i] : (i % 2 ? kBlackY16 : kBlackC16);
        for (int w = 0; w < 4; ++w) {
            // The samples take bits 0 to 29, which leaves bits 30 and 31 for topBits.
            const uint32_t word = uint32_t(g[3 * w] >> 6) | uint32_t(g[3 * w + 1] >> 6) << 10 |
                                  uint32_t(g[3 * w + 2] >> 6) << 20 | topBits;
            storeLe32(group + 4 * w, word);
        }
    }
}

// The remainder plane holds four samples a byte, the first in bits 6-7.
int remainderShift(int sample) { return 6 - 2 * (sample & 3); }

// Joins the upper 8 bits of each sample, one byte each in plane 1, with the lower 2 from the
// packed plane 0. A byte 0x80 with remainder 1 gives code 0x201, stored as 0x8040.
void unpackTwoPlusEight(const SourceLine& line, int x0, int count, uint16_t* out)
{
    const int first = x0 * 2;
    for (int i = 0; i < count * 2; ++i) {
        const int s = first + i;
        const uint32_t low = line.p[0][s / 4] >> remainderShift(s) & 3;
        out[i] = static_cast<uint16_t>((uint32_t(line.p[1][s]) << 2 | low) << 6);
    }
}

void packTwoPlusEight(const uint16_t* in, const DestinationLine& line, int x0, int count)
{
    // The loop also takes four samples, or two pixels, at a time, so an odd count would read and
    // write one pixel too many.
    const int first = x0 * 2; // a multiple of 4: remainder bytes are written whole
    for (int i = 0; i < count * 2; i += 4) {
        uint32_t rem = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t v10 = in[i + k] >> 6;
            line.p[1][first + i + k] = static_cast<uint8_t>(v10 >> 2);
            rem |= (v10 & 3) << remainderShift(k);
        }
        line.p[0][(first + i) / 4] = static_cast<uint8_t>(rem);
    }
}

// Keeps the high byte of each sample. Chroma is not averaged between lines: the even line of each
// pair supplies it and that of the odd line is dropped.
void packNv12(const uint16_t* in, const DestinationLine& line, int x0, int count)
{
    for (int i = 0; i < count; ++i)
        line.p[0][x0 + i] = static_cast<uint8_t>(in[2 * i + 1] >> 8);
    if (!line.p[1])
        return;
    // A pixel pair has one Cb and one Cr byte, so the chroma offset in bytes equals the pixel
    // position.
    for (int i = 0; i < count; i += 2) {
        line.p[1][x0 + i] = static_cast<uint8_t>(in[2 * i] >> 8);         // Cb
        line.p[1][x0 + i + 1] = static_cast<uint8_t>(in[2 * i + 2] >> 8); // Cr
    }
}

// Splits the interleaved line into three planes. Chroma has half as many samples at two bytes
// each, so x0 + i is already its byte offset: pixel 96 is chroma sample 48, at byte 96.
void packPlanar16(const uint16_t* in, const DestinationLine& line, int x0, int count)
{
    for (int i = 0; i < count; ++i)
        storeLe16(line.p[0] + 2 * (x0 + i), in[2 * i + 1]);
    for (int i = 0; i < count; i += 2) {
        storeLe16(line.p[1] + (x0 + i), in[2 * i]);
        storeLe16(line.p[2] + (x0 + i), in[2 * i + 2]);
    }
}

// ---- RGB layouts ---------------------------------------------------------------------------

// Word layouts of the 10-bit RGB forms: the shift of R (G and B follow 10 bits apart below it).
struct Rgb10Word {
    bool bigEndian;
    int redShift;
};
// With a red shift of 20 the two unused bits are at the top of the word; with 22 they are at the
// bottom, and R, G and B start at bits 22, 12 and 2.
constexpr Rgb10Word kR210{true, 20};
constexpr Rgb10Word kRgb10Le{false, 22};
constexpr Rgb10Word kDpx10{true, 22};

void unpackRgb10(Rgb10Word layout, const uint8_t* line, int x0, int count, uint16_t* out)
{
    // The vector kernel knows the R210 word alone; the other two layouts run through the scalar
    // loop from the first pixel.
    if (const CscStages* v = vectorStages(); v && layout.bigEndian && layout.redShift == kR210.redShift) {
        const int done = v->unpackR210(line, x0, count, out);
        x0 += done, count -= done, out += 4 * done;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = line + 4 * (x0 + i);
        const uint32_t v = layout.bigEndian ? loadBe32(p) : loadLe32(p);
        // These words carry no alpha, and it is set to 0 here, so a packer that stores alpha
        // writes 0 unless a colour step replaces it.
        out[4 * i] = 0;
        for (int c = 0; c < 3; ++c)
            out[4 * i + 1 + c] = static_cast<uint16_t>((v >> (layout.redShift - 10 * c) & 0x3FF) << 6);
    }
}

// Drops alpha and the low 6 bits of each component; the word's two unused bits are written as
// zero.
void packRgb10(Rgb10Word layout, const uint16_t* in, uint8_t* line, int x0, int count)
{
    if (const CscStages* v = vectorStages(); v && layout.bigEndian && layout.redShift == kR210.redShift) {
        const int done = v->packR210(in, line, x0, count);
        x0 += done, count -= done, in += 4 * done;
    }
    for (int i = 0; i < count; ++i) {
        uint32_t v = 0;
        for (int c = 0; c < 3; ++c)
            v |= uint32_t(in[4 * i + 1 + c] >> 6) << (layout.redShift - 10 * c);
        uint8_t* p = line + 4 * (x0 + i);
        layout.bigEndian ? storeBe32(p, v) : storeLe32(p, v);
    }
}

// The stored order is already A R G B, so samples are copied straight through, alpha included,
// with only the byte order to settle.
void unpackArgb16(bool bigEndian, const uint8_t* line, int x0, int count, uint16_t* out)
{
    const uint8_t* p = line + 8 * x0;
    for (int i = 0; i < count * 4; ++i, p += 2)
        out[i] = bigEndian ? loadBe16(p) : loadLe16(p);
}

void packArgb16(bool bigEndian, const uint16_t* in, uint8_t* line, int x0, int count)
{
    uint8_t* p = line + 8 * x0;
    for (int i = 0; i < count * 4; ++i, p += 2)
        bigEndian ? storeBe16(p, in[i]) : storeLe16(p, in[i]);
}

// Components with full scale 0x8000 doubled; full scale itself becomes 0xFFFE.
void unpackRgb15(const uint8_t* line, int x0, int count, uint16_t* out)
{
    unpackArgb16(false, line, x0, count, out);
    // Doubling 0x8000 would give 0x10000, which wraps to 0 in 16 bits and would turn full scale
    // into black. 0xFFFE is also what 0x7FFF doubles to.
    for (int i = 0; i < count * 4; ++i)
        out[i] = out[i] == 0x8000 ? 0xFFFE : static_cast<uint16_t>(out[i] * 2);
}

// 12-bit samples run through big-endian words from bit 0 up; a pixel is 36 bits.
void unpackDpx12Packed(const uint8_t* line, int x0, int count, uint16_t* out)
{
    for (int i = 0; i < count; ++i) {
        out[4 * i] = 0xFFFF;
        for (int c = 0; c < 3; ++c) {
            // Counts bits from the start of the line. Pixel 2's green starts at bit 84, which is
            // bit 20 of word 2.
            const int64_t bit = int64_t(x0 + i) * 36 + 12 * c;
            const uint8_t* word = line + bit / 32 * 4;
            const int shift = static_cast<int>(bit % 32);
            uint32_t v = loadBe32(word) >> shift;
            // Above bit 20 the sample runs into the next word: one at bit 24 has 8 bits here and
            // its upper 4 there. The test also avoids a shift by 32 when shift is 0, and a read
            // past the last word.
            if (shift > 20)
                v |= loadBe32(word + 4) << (32 - shift);
            out[4 * i + 1 + c] = static_cast<uint16_t>((v & 0xFFF) << 4);
        }
    }
}

// Bytes are stored B, G, R, A, the reverse of the working order. The low byte stays zero, so 255
// becomes 0xFF00.
void unpackBgra8(const uint8_t* line, int x0, int count, uint16_t* out)
{
    const uint8_t* p = line + 4 * x0;
    for (int i = 0; i < count; ++i, p += 4) {
        out[4 * i] = static_cast<uint16_t>(p[3] << 8);
        out[4 * i + 1] = static_cast<uint16_t>(p[2] << 8);
        out[4 * i + 2] = static_cast<uint16_t>(p[1] << 8);
        out[4 * i + 3] = static_cast<uint16_t>(p[0] << 8);
    }
}

void packBgra8(const uint16_t* in, uint8_t* line, int x0, int count)
{
    if (const CscStages* v = vectorStages()) {
        const int done = v->packBgra8(in, line, x0, count);
        x0 += done, count -= done, in += 4 * done;
    }
    uint8_t* p = line + 4 * x0;
    for (int i = 0; i < count; ++i, p += 4) {
        p[0] = static_cast<uint8_t>(in[4 * i + 3] >> 8);
        p[1] = static_cast<uint8_t>(in[4 * i + 2] >> 8);
        p[2] = static_cast<uint8_t>(in[4 * i + 1] >> 8);
        p[3] = static_cast<uint8_t>(in[4 * i] >> 8);
    }
}

} // namespace

// On null, the callers run their scalar loops over the whole count, so both paths have to agree on
// layout and rounding.
const CscStages* vectorStages()
{
    switch (videoSimdLevel()) {
    case SimdLevel::Avx2: return &avx2::cscStages();
    case SimdLevel::Sse41: return &sse41::cscStages();
    default: return nullptr;
    }
}

// Decides which unpacker and packer family convertLineGeneric calls. A YCbCr layout left out of
// this list would be sent to the RGB functions, whose default case does nothing.
bool isYcbcr(CscFormat format)
{
    switch (format) {
    case Nv12: case Uyvy8: case V210: case TwoPlusEight: case Uyvy16: case Yuv422Planar16:
        return true;
    default:
        return false;
    }
}

SourceLine sourceLine(CscFormat format, const uint8_t* base, ptrdiff_t pitch, int y, int width, int height)
{
    SourceLine line;
    if (format == TwoPlusEight) {
        // The remainder plane comes first, at four samples a byte, then the plane of high bytes.
        // At 1920 x 1080 the lines are 960 and 3840 bytes long and the second plane starts at byte
        // 1036800.
        line.p[0] = base + ptrdiff_t(y) * (width / 2);
        line.p[1] = base + ptrdiff_t(width) * height / 2 + ptrdiff_t(y) * width * 2;
    } else {
        line.p[0] = base + (format == Rgb15BottomUp ? height - 1 - y : y) * pitch;
    }
    return line;
}

DestinationLine destinationLine(CscFormat format, uint8_t* const planes[2], ptrdiff_t pitch, int y, int width,
                                int height)
{
    DestinationLine line;
    switch (format) {
    case Nv12:
        line.p[0] = planes[0] + y * pitch;
        line.p[1] = y % 2 || !planes[1] ? nullptr : planes[1] + y / 2 * pitch;
        break;
    case Yuv422Planar16:
        line.p[0] = planes[0] + y * pitch;
        // The chroma planes follow luma in the same buffer at half its pitch. Each takes half the
        // luma plane's size, which puts Cr at one and a half times that size.
        line.p[1] = planes[0] + pitch * height + y * (pitch / 2);
        line.p[2] = planes[0] + pitch * height * 3 / 2 + y * (pitch / 2);
        break;
    case TwoPlusEight:
        line.p[0] = planes[0] + ptrdiff_t(y) * (width / 2);
        line.p[1] = planes[0] + ptrdiff_t(width) * height / 2 + ptrdiff_t(y) * width * 2;
        break;
    default:
        line.p[0] = planes[0] + y * pitch;
        break;
    }
    return line;
}

void unpackYcbcr(CscFormat format, const SourceLine& line, int x0, int count, uint16_t* out)
{
    switch (format) {
    case V210:
        unpackV210(line.p[0], x0, count, out);
        break;
    case Uyvy8: {
        // The stage counts pixels and the loop counts samples, hence the doubling; the pointers
        // stay at the chunk's start.
        const int done = vectorStages() ? vectorStages()->unpackUyvy8(line.p[0], x0, count, out) : 0;
        for (int i = 2 * done; i < count * 2; ++i)
            out[i] = static_cast<uint16_t>(line.p[0][2 * x0 + i] << 8);
        break;
    }
    case Uyvy16:
        for (int i = 0; i < count * 2; ++i)
            out[i] = loadLe16(line.p[0] + 4 * x0 + 2 * i);
        break;
    case TwoPlusEight:
        unpackTwoPlusEight(line, x0, count, out);
        break;
    default:
        break;
    }
}

void packYcbcr(CscFormat format, const uint16_t* in, const DestinationLine& line, int x0, int count,
               uint32_t topBits)
{
    switch (format) {
    case V210:
        packV210(in, line.p[0], x0, count, topBits);
        break;
    case Uyvy8:
        for (int i = 0; i < count * 2; ++i)
            line.p[0][2 * x0 + i] = static_cast<uint8_t>(in[i] >> 8);
        break;
    case Uyvy16:
        for (int i = 0; i < count * 2; ++i)
            storeLe16(line.p[0] + 4 * x0 + 2 * i, in[i]);
        break;
    case Nv12:
        packNv12(in, line, x0, count);
        break;
    case Yuv422Planar16:
        packPlanar16(in, line, x0, count);
        break;
    case TwoPlusEight:
        packTwoPlusEight(in, line, x0, count);
        break;
    default:
        break;
    }
}

void unpackRgb(CscFormat format, const SourceLine& line, int x0, int count, uint16_t* out)
{
    switch (format) {
    case R210: unpackRgb10(kR210, line.p[0], x0, count, out); break;
    case Rgb10Le: unpackRgb10(kRgb10Le, line.p[0], x0, count, out); break;
    case Dpx10: unpackRgb10(kDpx10, line.p[0], x0, count, out); break;
    case Argb16: case Rgb12: unpackArgb16(false, line.p[0], x0, count, out); break;
    case Argb16Be: unpackArgb16(true, line.p[0], x0, count, out); break;
    case Rgb15BottomUp: unpackRgb15(line.p[0], x0, count, out); break;
    case Dpx12Packed: unpackDpx12Packed(line.p[0], x0, count, out); break;
    case Bgra8: unpackBgra8(line.p[0], x0, count, out); break;
    default: break;
    }
}

void packRgb(CscFormat format, const uint16_t* in, const DestinationLine& line, int x0, int count)
{
    switch (format) {
    case R210: packRgb10(kR210, in, line.p[0], x0, count); break;
    case Rgb10Le: packRgb10(kRgb10Le, in, line.p[0], x0, count); break;
    case Dpx10: packRgb10(kDpx10, in, line.p[0], x0, count); break;
    case Argb16: case Rgb12: packArgb16(false, in, line.p[0], x0, count); break;
    case Argb16Be: packArgb16(true, in, line.p[0], x0, count); break;
    case Bgra8: packBgra8(in, line.p[0], x0, count); break;
    default: break;
    }
}

// Works in chunks so that both working buffers fit on the stack; four samples a pixel is enough
// for either form. A width of 1280 from pixel 0 makes 13 chunks of 96 and one of 32.
void convertLineGeneric(CscFormat from, CscFormat to, const LineConversion& conversion, const SourceLine& src,
                        const DestinationLine& dst, int x0, int width)
{
    uint16_t a[kChunkPixels * 4];
    uint16_t b[kChunkPixels * 4];
    for (int x = x0; x < width; x += kChunkPixels) {
        const int count = std::min(kChunkPixels, width - x);
        isYcbcr(from) ? unpackYcbcr(from, src, x, count, a) : unpackRgb(from, src, x, count, a);
        const uint16_t* out = a;
        const CscCoefficients& k = conversion.coefficients;
        switch (conversion.step) {
        // Without a colour step the packer reads the unpacked line itself, so both layouts must be
        // of the same kind, YCbCr or RGB.
        case ColourStep::None: break;
        case ColourStep::RgbToYcbcr8: rgbToYcbcr(a, b, count, 8, k); out = b; break;
        case ColourStep::RgbToYcbcr10: rgbToYcbcr(a, b, count, 10, k); out = b; break;
        case ColourStep::YcbcrToRgbFloat8: ycbcrToRgbFloat8(a, b, count, k); out = b; break;
        case ColourStep::YcbcrToRgbFixed16: ycbcrToRgbFixed16(a, b, count, k); out = b; break;
        }
        isYcbcr(to) ? packYcbcr(to, out, dst, x, count, conversion.topBits) : packRgb(to, out, dst, x, count);
    }
}

} // namespace csc
