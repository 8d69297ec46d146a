/*
 * Turns one packed line into three planes in two stages. A vector kernel, where the processor
 * level has one, takes the front of the line and returns the number of pixels it wrote; scalar
 * code carries on from there to the end, or does the whole line when there is no kernel. Each call
 * handles one line by itself.
 */
#include "video/PackedToPlanes.h"

#include "video/ByteIo.h"
#include "video/VideoSimd.h"
#include "video/x86/PackedToPlanesSimd.h"

using namespace byteio;

namespace {

const PackedToPlanesKernels* vectorKernels()
{
    switch (videoSimdLevel()) {
    case SimdLevel::Avx2: return &csc::avx2::packedToPlanesKernels();
    case SimdLevel::Sse41: return &csc::sse41::packedToPlanesKernels();
    default: return nullptr;
    }
}

} // namespace

void uyvyLineToPlanes(const uint8_t* line, uint8_t* luma, uint8_t* cb, uint8_t* cr, int width)
{
    const PackedToPlanesKernels* kernels = vectorKernels();
    // The kernel counts pixels while the loop counts pairs, so 32 finished pixels resume at pair
    // 16: byte 64 of the line, luma 32, chroma 16.
    const int done = kernels ? kernels->uyvy(line, luma, cb, cr, width) : 0;
    for (int x = done / 2; x < width / 2; ++x) {
        cb[x] = line[4 * x];
        luma[2 * x] = line[4 * x + 1];
        cr[x] = line[4 * x + 2];
        luma[2 * x + 1] = line[4 * x + 3];
    }
}

// Samples in Cb Y Cr Y order, three to a little-endian word: whole six-pixel groups four words at
// a time, then the rest of the line one sample at a time.
void v210LineToPlanes(const uint8_t* line, uint16_t* luma, uint16_t* cb, uint16_t* cr, int width)
{
    const PackedToPlanesKernels* kernels = vectorKernels();
    const int done = kernels ? kernels->v210(line, luma, cb, cr, width) : 0;
    const int groups = width / 6;
    // Rounding down to a whole group rewrites a partly finished one instead of leaving a gap: 16
    // finished pixels resume at group 2, which is pixel 12.
    for (int g = done / 6; g < groups; ++g) {
        const uint8_t* p = line + 16 * g;
        uint16_t* y = luma + 6 * g;
        uint16_t* u = cb + 3 * g;
        uint16_t* v = cr + 3 * g;
        const uint32_t w0 = loadLe32(p), w1 = loadLe32(p + 4), w2 = loadLe32(p + 8), w3 = loadLe32(p + 12);
        u[0] = uint16_t(w0 & 0x3FF), y[0] = uint16_t(w0 >> 10 & 0x3FF), v[0] = uint16_t(w0 >> 20 & 0x3FF);
        y[1] = uint16_t(w1 & 0x3FF), u[1] = uint16_t(w1 >> 10 & 0x3FF), y[2] = uint16_t(w1 >> 20 & 0x3FF);
        v[1] = uint16_t(w2 & 0x3FF), y[3] = uint16_t(w2 >> 10 & 0x3FF), u[2] = uint16_t(w2 >> 20 & 0x3FF);
        y[4] = uint16_t(w3 & 0x3FF), v[2] = uint16_t(w3 >> 10 & 0x3FF), y[5] = uint16_t(w3 >> 20 & 0x3FF);
    }
    // k counts samples, two a pixel. It starts at a multiple of 12, where the three-sample word
    // and the four-sample pair both begin. With width 1280, k runs from 2556 to 2559; k = 2557 is
    // the middle field of word 852 and goes to luma[1278].
    for (int k = 12 * groups; k < 2 * width; ++k) {
        const auto sample = uint16_t(loadLe32(line + 4 * (k / 3)) >> (10 * (k % 3)) & 0x3FF);
        const int pair = k / 4;
        switch (k % 4) {
        case 0: cb[pair] = sample; break;
        case 1: luma[2 * pair] = sample; break;
        case 2: cr[pair] = sample; break;
        default: luma[2 * pair + 1] = sample; break;
        }
    }
}
