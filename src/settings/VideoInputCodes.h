#pragma once
// The video input codes the settings offer and pick between. Code 4 (S-Video) is never offered.

#include "utils/MediaCodes.h"

namespace TsyVideoInput {
constexpr TessarayVideoInput Sdi = 0;
constexpr TessarayVideoInput Hdmi = 1;
constexpr TessarayVideoInput Component = 2;
constexpr TessarayVideoInput Composite = 3;
constexpr TessarayVideoInput Sdi3D = 5;
constexpr TessarayVideoInput Hdmi3D = 6;
constexpr TessarayVideoInput SdiDual = 7;
} // namespace TsyVideoInput
