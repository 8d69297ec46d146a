#pragma once
// The encoder's unpack kernels as tables: one of scalar references and one of SSE4.1 twins with
// the same shape, indexed by kernel. Where a kernel has no vector member the vector table holds
// the scalar reference.

#include "prores/InputUnpackers.h"

#include <array>
#include <cstddef>

enum class UnpackKernelId : uint8_t {
    Unpack2vuyTo422,
    UnpackV216To422,
    UnpackY408To422,
    UnpackR408To422,
    UnpackV408To422,
    UnpackY416To422,
    UnpackR4flTo422,
    UnpackY408To444,
    UnpackR408To444,
    UnpackV408To444,
    UnpackY416To444,
    UnpackR4flTo444,
    ConvertArgbTo444,
    ConvertN302To444,
    ConvertR10kTo444,
    ConvertR210To444,
    ConvertB64aTo444,
    Count
};

using UnpackKernelTable = std::array<ProResUnpackKernel, size_t(UnpackKernelId::Count)>;

const UnpackKernelTable& scalarUnpackKernels();
const UnpackKernelTable& sseUnpackKernels();
