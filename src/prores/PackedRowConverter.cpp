#include "prores/PackedRowConverter.h"

#include "prores/PackerSelection.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResPixelBuffer.h"
#include "prores/ProResSimd.h"

#include <cstddef>
#include <cstring>

namespace {

uint16_t mean(uint16_t a, uint16_t b) { return uint16_t((a + b + 1) >> 1); }
float mean(float a, float b) { return (a + b) * 0.5f; }

// Pixels of four components T (A Y Cb Cr). A 4:2:2 packer cannot see the next macroblock, so the
// last pixel of each macroblock repeats its left neighbour's chroma; where a next macroblock
// exists inside the line, that pixel takes the mean of its neighbours' chroma instead.
template <class T> void completeChromaSeams(uint8_t* dst, int32_t dstPitch, int32_t width, int32_t lines, bool repeatLast)
{
    auto chroma = [](uint8_t* line, int32_t x, int c) { return line + (4 * ptrdiff_t(x) + 2 + c) * sizeof(T); };
    auto get = [](const uint8_t* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    for (int32_t l = 0; l < lines; ++l) {
        uint8_t* line = dst + ptrdiff_t(l) * dstPitch;
        for (int c = 0; c < 2; ++c) {
            for (int32_t x = 15; x + 1 < width; x += 16) {
                const T value = mean(get(chroma(line, x - 1, c)), get(chroma(line, x + 1, c)));
                std::memcpy(chroma(line, x, c), &value, sizeof value);
            }
            if (repeatLast && width % 16 == 0)
                std::memmove(chroma(line, width - 1, c), chroma(line, width - 2, c), sizeof(T));
        }
    }
}

} // namespace

void convertPackedRow(const PackerSelection& selection, const uint8_t* rowBuf, int32_t rowPitch,
                      const uint8_t* alpha, int32_t alphaPitch, uint8_t* dst, int32_t dstPitch, int32_t width,
                      int32_t lines, int32_t matrix)
{
    using namespace ProResPixelFormat;
    if (!selection.output || width <= 0 || lines <= 0)
        return;
    const uint32_t requested = selection.output->format;
    if (!selection.writesDirect) {
        const RowConverterSet& c = proResUseSimd() ? sseRowConverters() : scalarRowConverters();
        const bool a = selection.hasAlphaPlane != 0;
        RgbRowConverter rgb = nullptr;
        switch (requested) {
        case kV210: c.packRowV210(rowBuf, rowPitch, dst, dstPitch, width, lines); break;
        case kArgb: rgb = a ? c.convertRow422AlphaToArgb : c.convertRow422ToArgb; break;
        case kBgra: rgb = a ? c.convertRow422AlphaToBgra : c.convertRow422ToBgra; break;
        case kN302: rgb = c.convertRow422ToN302; break;
        case kR10k: rgb = c.convertRow422ToR10k; break;
        case kR210: rgb = c.convertRow422ToR210; break;
        case kB64a: rgb = a ? c.convertRow422AlphaToB64a : c.convertRow422ToB64a; break;
        default: break;
        }
        if (rgb)
            rgb(rowBuf, rowPitch, alpha, alphaPitch, dst, dstPitch, width, lines, matrix);
    }
    if (selection.chromaFormat == 2 && requested == kY416)
        completeChromaSeams<uint16_t>(dst, dstPitch, width, lines, true);
    else if (selection.chromaFormat == 2 && requested == kR4fl)
        completeChromaSeams<float>(dst, dstPitch, width, lines, false);
}
