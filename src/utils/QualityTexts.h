#pragma once
// Texts of the quality codes of every codec (one code space: CineForm 0..6, ProRes 100..104,
// JFIF 200..207, DNx 1000..1026, XDCAM 1139..1144, AVC-Intra 1200.., DV 1300.., H.264 presets
// 1400..1477, MPEG-IMX 1500.., JPEG 2000 1601..1606, XAVC 1650.., uncompressed 2000).

#include "utils/MediaCodes.h"

#include <string>

// The long text. For the software H.264 encoder the bit-rate line of a preset becomes "VBR"
// on the machines where that encoder runs with a variable bit rate (the hardware family).
std::string qualityToString(TessarayQuality quality, TessarayCodec codec);
std::string qualityToShortString(TessarayQuality quality);
// Whether the quality may be offered to a proxy encoder.
bool isProxyQuality(TessarayQuality quality);
