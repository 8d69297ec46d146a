#pragma once
// SSE4.1 forms of the busiest converter pairs and word transforms. Each line kernel converts
// whole blocks from the start of a line and returns the pixels it did; the scalar line
// machinery (CscLines.h) finishes the line and is the twin the tests compare them with.
// Callers make sure the processor has SSE4.1 (VideoSimd.h).

#include "video/CscLines.h"
#include "video/WordOps.h"

#include <cstddef>
#include <cstdint>

namespace csc::sse41 {

int v210ToUyvy8(const SourceLine& src, const DestinationLine& dst, int width);
int v210ToNv12(const SourceLine& src, const DestinationLine& dst, int width);
int v210ToTwoPlusEight(const SourceLine& src, const DestinationLine& dst, int width);
int uyvy8ToV210(const SourceLine& src, const DestinationLine& dst, int width);
int uyvy16ToV210(const SourceLine& src, const DestinationLine& dst, int width);
int uyvy8ToNv12(const SourceLine& src, const DestinationLine& dst, int width);
int uyvy8ToUyvy16(const SourceLine& src, const DestinationLine& dst, int width);
int uyvy16ToUyvy8(const SourceLine& src, const DestinationLine& dst, int width);
int uyvy8ToPlanar16(const SourceLine& src, const DestinationLine& dst, int width);

// The word transforms of WordOps.h; whole 16-byte blocks only, returning the words done.
size_t transformWords(WordOp op, const uint8_t* src, uint8_t* dst, size_t words);
// Reverses the bytes of every 8-byte unit; whole 16-byte blocks only, returning the units done.
size_t swapBytes64(uint8_t* buffer, size_t units);

} // namespace csc::sse41
