#include "prores/PackerSelection.h"

#include "prores/OutputPackers.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResPixelBuffer.h"
#include "prores/ProResSimd.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using namespace ProResPixelFormat;
using F = PackerFamily;

struct FormatInfo {
    uint32_t fourcc;
    int32_t bytesPerPixel;
    int32_t precision;
};

// Every format the decoder can produce, with the bytes per pixel of one output line and the
// precision at which the inverse transform delivers samples for it.
constexpr FormatInfo kFormats[] = {
    {k2vuy, 2, 8},  {kY408, 4, 8},  {kR408, 4, 8},  {kV408, 4, 8},  {kW216, 4, 10}, {kV210, 4, 10},
    {kV216, 4, 13}, {kArgb, 4, 13}, {kBgra, 4, 13}, {kR10k, 4, 13}, {kR210, 4, 13}, {kN302, 4, 13},
    {kL302, 4, 13}, {kB64a, 8, 13}, {kY416, 8, 13}, {kR4fl, 16, 13},
};

const FormatInfo* findFormat(uint32_t fourcc)
{
    for (const FormatInfo& f : kFormats) {
        if (f.fourcc == fourcc)
            return &f;
    }
    return nullptr;
}

constexpr int8_t kEither = -1;

struct FamilyRow {
    int32_t chromaFormat;
    uint32_t packFourcc;
    int8_t alphaPlane; // 0, 1 or kEither
    PackerFamily family;
};

// Which family packs which produced format from which stream. "l302" has no row: nothing
// packs it from a 4:4:4 stream, and nothing converts its 4:2:2 intermediate rows.
constexpr FamilyRow kFamilies[] = {
    {2, k2vuy, kEither, F::Pack422To2vuy},
    {2, kY408, 1, F::Pack422AlphaToY408},
    {2, kY408, 0, F::Pack422ToY408},
    {2, kR408, 1, F::Pack422AlphaToR408},
    {2, kR408, 0, F::Pack422ToR408},
    {2, kV408, 1, F::Pack422AlphaToV408},
    {2, kV408, 0, F::Pack422ToV408},
    {2, kW216, kEither, F::Pack422ToW216},
    {2, kV216, kEither, F::Pack422ToV216},
    {2, kY416, 1, F::Pack422AlphaToY416},
    {2, kY416, 0, F::Pack422ToY416},
    {2, kR4fl, 1, F::Pack422AlphaToR4fl},
    {2, kR4fl, 0, F::Pack422ToR4fl},
    {3, k2vuy, kEither, F::Pack444To2vuy},
    {3, kY408, 1, F::Pack444AlphaToY408},
    {3, kY408, 0, F::Pack444ToY408},
    {3, kR408, 1, F::Pack444AlphaToR408},
    {3, kR408, 0, F::Pack444ToR408},
    {3, kV408, 1, F::Pack444AlphaToV408},
    {3, kV408, 0, F::Pack444ToV408},
    {3, kW216, kEither, F::Pack444ToW216},
    {3, kV216, kEither, F::Pack444ToV216},
    {3, kY416, 1, F::Pack444AlphaToY416},
    {3, kY416, 0, F::Pack444ToY416},
    {3, kR4fl, 1, F::Pack444AlphaToR4fl},
    {3, kR4fl, 0, F::Pack444ToR4fl},
    {3, kArgb, 1, F::Convert444AlphaToArgb},
    {3, kArgb, 0, F::Convert444ToArgb},
    {3, kBgra, 1, F::Convert444AlphaToBgra},
    {3, kBgra, 0, F::Convert444ToBgra},
    {3, kR10k, kEither, F::Convert444ToR10k},
    {3, kR210, kEither, F::Convert444ToR210},
    {3, kN302, kEither, F::Convert444ToN302},
    {3, kB64a, 1, F::Convert444AlphaToB64a},
    {3, kB64a, 0, F::Convert444ToB64a},
};

std::optional<PackerFamily> findFamily(int32_t chromaFormat, uint32_t packFourcc, uint8_t alphaPlane)
{
    for (const FamilyRow& row : kFamilies) {
        if (row.chromaFormat == chromaFormat && row.packFourcc == packFourcc &&
            (row.alphaPlane == kEither || row.alphaPlane == alphaPlane))
            return row.family;
    }
    return std::nullopt;
}

bool isRgb(uint32_t fourcc)
{
    return fourcc == kArgb || fourcc == kBgra || fourcc == kR10k || fourcc == kB64a || fourcc == kL302 ||
           fourcc == kN302 || fourcc == kR210;
}

// The widest output line of one macroblock: 16 "r4fl" pixels.
constexpr int32_t kMaxMacroblockBytes = 16 * 16;

} // namespace

int32_t proResBytesPerPixel(uint32_t packFourcc)
{
    const FormatInfo* f = findFormat(packFourcc);
    return f ? f->bytesPerPixel : 0;
}

int32_t proResSamplePrecision(uint32_t packFourcc)
{
    const FormatInfo* f = findFormat(packFourcc);
    return f ? f->precision : 0;
}

PackerSelection& selectOutputPackers(PackerSelection& selection, const ProResPixelBuffer& output,
                                     int32_t chromaFormat, int32_t horizontalReduction,
                                     int32_t verticalReduction, uint8_t alphaPlane)
{
    selection = PackerSelection{};
    selection.output = &output;
    selection.chromaFormat = chromaFormat;
    selection.hasAlphaPlane = alphaPlane ? 1 : 0;
    selection.packFourcc = output.format;
    if (output.format == kV210) {
        selection.packFourcc = kW216;
        selection.writesDirect = 0;
    } else if (chromaFormat == 2 && isRgb(output.format)) {
        selection.packFourcc = kV216;
        selection.writesDirect = 0;
    }
    if (horizontalReduction >= 0 && horizontalReduction <= 3)
        selection.bytesPerMacroblock = proResBytesPerPixel(selection.packFourcc) * (16 >> horizontalReduction);

    const bool rowHasNoConversion = chromaFormat == 2 && output.format == kL302;
    const std::optional<PackerFamily> family =
        findFamily(chromaFormat, selection.packFourcc, selection.hasAlphaPlane);
    if (family && !rowHasNoConversion) {
        const PackerPair pair = findOutputPackers(*family, horizontalReduction, verticalReduction, proResUseSimd());
        selection.packAny = pair.any;
        selection.packAligned = pair.aligned;
    }
    return selection;
}

ProResOutputKernel chooseOutputPacker(const PackerSelection& selection, const uint8_t* rowDst, int32_t pitch)
{
    const bool aligned = reinterpret_cast<uintptr_t>(rowDst) % 16 == 0 && selection.bytesPerMacroblock % 16 == 0 &&
                         pitch % 16 == 0;
    return aligned ? selection.packAligned : selection.packAny;
}

void packClippedMacroblock(ProResOutputKernel pack, int32_t visibleBytes, uint8_t* dst, const int16_t* blocks,
                           int32_t pitch, int32_t rows, const void* alpha, uint32_t alphaPitch, int32_t matrix)
{
    alignas(16) uint8_t scratch[16 * kMaxMacroblockBytes];
    rows = std::clamp(rows, 0, 16);
    visibleBytes = std::clamp(visibleBytes, 0, kMaxMacroblockBytes);
    pack(scratch, blocks, kMaxMacroblockBytes, rows, alpha, alphaPitch, matrix);
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(dst + ptrdiff_t(y) * pitch, scratch + y * kMaxMacroblockBytes, size_t(visibleBytes));
}
