#include "prores/SourceConversion.h"

#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"
#include "prores/SourceConversions.h"

namespace {

using namespace ProResPixelFormat;
using C = SourceConversionId;

struct ConversionRow {
    uint32_t fourcc;
    bool only422; // prepared only when the stream is 4:2:2
    SourceConversionId conversion;
    uint32_t unpackFourcc;
    int32_t bytesPerPixel;
};

// "v210" is always coded at 4:2:2 and always converted.
constexpr ConversionRow kConversions[] = {
    {kV210, false, C::ConvertV210To422, kV216, 4},     {kArgb, true, C::ConvertArgbTo422, kV216, 4},
    {kR10k, true, C::ConvertR10kTo422, kV216, 4},      {kR210, true, C::ConvertR210To422, kV216, 4},
    {kB64a, true, C::ConvertB64aTo422, kV216, 4},      {kY408, true, C::PrefilterChroma408, kY408, 4},
    {kR408, true, C::PrefilterChroma408, kR408, 4},    {kV408, true, C::PrefilterChromaV408, kV408, 4},
    {kY416, true, C::PrefilterChroma416, kY416, 8},    {kR4fl, true, C::PrefilterChromaFloat, kR4fl, 16},
};

} // namespace

SourceConversion selectSourceConversion(uint32_t sourceFourcc, int32_t chromaFormat)
{
    SourceConversion conversion;
    conversion.unpackFourcc = sourceFourcc;
    const SourceConversionTable& routines = proResUseSimd() ? sseSourceConversions() : scalarSourceConversions();
    for (const ConversionRow& row : kConversions) {
        if (row.fourcc == sourceFourcc && (chromaFormat == 2 || !row.only422)) {
            conversion.convert = routines[size_t(row.conversion)];
            conversion.unpackFourcc = row.unpackFourcc;
            conversion.bytesPerPixel = row.bytesPerPixel;
        }
    }
    return conversion;
}

int32_t sourceConversionPitch(const SourceConversion& conversion, int32_t width)
{
    const int32_t lineBytes = (width + 1) / 2 * 2 * conversion.bytesPerPixel;
    return (lineBytes + 15) / 16 * 16;
}
