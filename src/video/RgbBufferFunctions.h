#pragma once
// Whole-buffer conversions between the 10-bit RGB layouts, used by the DPX writers and reader,
// the card input sources and the MXF reader, and small byte-order helpers.
// Each conversion handles byteCount / 4 whole 32-bit words and touches nothing beyond them;
// source and destination may be the same buffer.

#include <cstddef>
#include <cstdint>

// Little-endian R<<22|G<<12|B<<2 words (Rgb10Le) into big-endian R<<20|G<<10|B words (R210).
void convertRgb10LeToR210(const uint8_t* source, uint8_t* destination, size_t byteCount);
void convertRgb10LeToR210InPlace(uint8_t* buffer, size_t byteCount);
// Big-endian DPX 10-bit words (filled to 32 bits, R in bits 22-31) into R210, and back; the two
// top bits of R210 are lost on the way to DPX.
void convertDpx10ToR210(const uint8_t* source, uint8_t* destination, size_t byteCount);
void convertR210ToDpx10(const uint8_t* source, uint8_t* destination, size_t byteCount);

// Reverses the eight bytes of every 8-byte pixel of a width x height block, in place.
void swapPixelBytes64(uint8_t* buffer, int width, int height);

uint32_t readBigEndian32(const uint8_t* bytes);
uint16_t readBigEndian16(const uint8_t* bytes);
// 0 for a negative value, otherwise the smaller of value and limit.
int clampIndex(int value, int limit);
