#pragma once
// The pure steps of building a Bluefish444 input frame: choosing and decoding the SDI timecode
// words the HANC decoder reports, snapping the LTC reader's time to a frame, the drop count of
// the frame-store mode, the embedded-audio channel mask, widening decoded samples to the
// output width and the luma bytes of a VBI line dump. No state, no lock, any thread.

#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <array>
#include <cstdint>

// A HANC timecode word of all ones carries no timecode.
constexpr uint64_t kNoTimecodeWord = ~uint64_t(0);

// The SDI timecode word among the HANC decoder's first three: word 0, unless it is empty or
// RP188 is forced; then word 1, or word 2 when word 1 is empty too.
uint64_t chooseSdiTimecodeWord(const std::array<uint64_t, 3>& words, bool forceRP188);

// A timecode word at `base`: the drop flag only at base 30 or 60; `userBits` gets word bits 60-63.
// An empty word gives 00:00:00:00 and no user bits.
TessarayTimecode decodeTimecodeWord(uint64_t word, int32_t base, uint32_t& userBits);

// Moves the milliseconds of an IRIG value to the nearer frame boundary of frames `frameMs` long
// (a tie moves up). Values without milliseconds, and a frame length of 0, are left alone.
void snapToFrame(TessarayTimecode& timecode, uint32_t frameMs);

// Frames lost between two frame-store iterations from the card's field counts (two per frame).
uint32_t frameStoreDrops(uint32_t previousFields, uint32_t nowFields);

// The decoder's channel mask for `channels` (at most 16): bits 0-7, then 10-17.
uint32_t hancChannelMask(uint32_t channels);

// `samples` decoded samples of `sourceBytes` (2, 3 or 4) each to 3-byte samples at `destination`
// (the high bytes kept); false, nothing written, for another width.
bool widenDecodedSamples(const uint8_t* source, uint8_t* destination, uint32_t samples, uint32_t sourceBytes);

// The 720 luma bytes of one picture line (8-bit or v210 4:2:2); zeros for other pixel formats.
// `line` holds at least the line's bytes (1440 for 8-bit, 1920 for v210).
std::array<uint8_t, 720> vbiLumaBytes(const uint8_t* line, TessarayPixelFormat_t pixelFormat);
