#pragma once
// The AVC-Intra parameter sets that precede every AVC-Intra frame: a 528-byte block holding
// an access unit delimiter, the sequence parameter set (zero-padded so that the picture
// parameter set starts at byte 256) and the picture parameter set, then zeros.
//
// The sets are made once per format by libx264 in its AVC-Intra mode, so this function lives
// in its own target, tsy_codec_avcintra: only its users link libx264.

#include "utils/MediaCodes.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

constexpr size_t kAVCIntraHeaderSize = 528;

// Quality 1200 is AVC-Intra class 50, 1201 class 100; any other quality gives nullptr, and so
// does a format libx264 refuses (logged). The picture format follows the rate and interlace
// (1080i 25 or 29.97; 720p 50 or 59.94 at resolution 720p; otherwise 1080p 23.98, 25 or
// 29.97); 24, 30 and 60 frames per second take the 23.98, 29.97 and 59.94 sets. The block
// stays valid for the life of the process.
const uint8_t* getAVCIntraHeader(TessarayFramerate_t rate, TessarayQuality quality, TessarayResolution_t resolution,
                                 bool interlaced);

// libx264's log callback: warnings and errors go to the system log.
void logFromX264(void* context, int level, const char* format, va_list args);
