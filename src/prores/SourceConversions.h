#pragma once
// The row preparations of the encoder as tables: scalar references and SSE4.1 twins with the
// same shape; where a routine has no vector member the vector table holds the scalar one.

#include "prores/SourceConversion.h"

#include <array>
#include <cstddef>

enum class SourceConversionId : uint8_t {
    ConvertArgbTo422,
    ConvertR10kTo422,
    ConvertR210To422,
    ConvertB64aTo422,
    ConvertV210To422,
    PrefilterChroma408,
    PrefilterChromaV408,
    PrefilterChroma416,
    PrefilterChromaFloat,
    Count
};

using SourceConversionTable = std::array<ProResRowConversion, size_t(SourceConversionId::Count)>;

const SourceConversionTable& scalarSourceConversions();
const SourceConversionTable& sseSourceConversions();
