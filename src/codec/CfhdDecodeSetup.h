#pragma once
// What the media readers need to set a CineForm decoder up from a first sample.

#include "sdk/cfhd/CfhdCodec.h"

#include <cstddef>
#include <cstdint>

// When `outChannels` is given, stores the sample's channel count (1 when it cannot be read or
// is not positive). Then prepares `decoder` for full resolution at the sample's own size with
// the output format '2vuy' for `formatCode` 1, 'v210' for 2 and 'r210' otherwise, and stores the
// size and format it will give. Answers the library's result (0 on success); a sample that
// declares a picture no raster of the system holds is refused with CFHD_ERROR_BADFORMAT and a
// log line before anything is decoded.
int prepareCfhdDecode(CFHD_DecoderRef decoder, const void* sample, size_t size, int32_t* outWidth,
                      int32_t* outHeight, uint32_t* outFormat, int32_t formatCode, int32_t* outChannels);
// Stores the 32-bit value of the sample's 'BFMT' metadata; answers the library's result.
int getCfhdBitmapFormat(const void* sample, size_t size, uint32_t* outFormat);
