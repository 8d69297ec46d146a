#pragma once
// Making, sharing and running the DNx library's encoders. Encoders of large rasters (wider than
// 1920 pixels) are slow to make, so up to 8 of them stay alive in one process-wide cache between
// recordings; smaller ones are deleted when given back.

#include "codec/DnxLibrary.h"

#include <cstdint>
#include <vector>

// Pixel codes of the library parameters: 1 8-bit YCbCr, 2 10-bit YCbCr, 3 10-bit RGB.
// An encoder from the cache when one of this width and ID is there, else a new one whose
// compressed frame size goes into `compressedSize`; null, logged, on failure.
DnxEncoder* initDnx(int32_t width, int32_t height, int32_t compressionId, bool interlaced, int32_t pixelCode,
                    uint32_t& compressedSize);
// Gives an encoder back: cached when large (the smallest key makes room in a full cache), else deleted.
void releaseDnx(DnxEncoder* encoder, int32_t width, int32_t compressionId, uint32_t compressedSize);
// A new decoder of pictures of this size and pixel code; null, logged, on failure. The
// library's DNX_DeleteDecoder deletes it.
DnxDecoder* initDnxDecoder(int32_t width, int32_t height, int32_t compressionId, int32_t pixelCode);
// 1 when `output` received the picture, 0, logged, when the library fails.
int decodeDnx(DnxDecoder* decoder, const uint8_t* input, uint8_t* output, uint32_t inputSize, uint32_t outputSize);
// The compressed size in bytes; 0, logged, when the library fails.
uint32_t encodeDnx(DnxEncoder* encoder, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                   uint32_t outputSize);
// Logs "DNx <context> error <code> [<library text>]".
void dnxError(const char* context, int code);
// Whether the quality at this input has a compression ID whose coder takes pictures of the
// pixel code (1 8-bit YCbCr, 2 10-bit YCbCr, 3 10-bit RGB).
bool dnxEncodes(int32_t quality, int32_t resolution, int32_t rate, int32_t pixelCode);

// The cache's keys ((width << 32) | ID), smallest first.
std::vector<uint64_t> dnxCachedKeys();
