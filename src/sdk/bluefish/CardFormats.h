#pragma once
// How the card's numbering meets the virtual wire: video modes and signal formats, memory
// formats and the layouts pictures travel in, card pictures of a frame and frames of a card
// picture, RP188 words, and the HANC data of a frame.

#include "sdk/vcard/CardFrame.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bluefish {

// The mode of a signal format, kBlueInvalidMode for one the card has no mode for.
uint32_t modeOfFormat(const vcard::VideoFormat& format);
std::optional<vcard::VideoFormat> formatOfMode(uint32_t mode);

// The layout a frame is asked for when the card stores it in `memoryFormat`.
vcard::PixelLayout layoutFor(uint32_t memoryFormat);
// The picture of a frame as a card buffer holds it in `memoryFormat` (empty for an unknown
// format): lines of BlueVelvetLineBytes bytes.
std::vector<uint8_t> cardPicture(const vcard::CardFrame& frame, uint32_t memoryFormat);
// The memory formats whose pictures the wire carries as they are (8-bit and 10-bit 4:2:2).
bool carriedOnTheWire(uint32_t memoryFormat);
// A frame of `format` from a card picture; black where the picture is short or its format is
// one the wire does not carry.
vcard::CardFramePtr frameOfPicture(const std::vector<uint8_t>& picture, const vcard::VideoFormat& format,
                                   uint32_t memoryFormat);

uint64_t rp188Word(const vcard::CardTimecode& timecode);
vcard::CardTimecode timecodeOfWord(uint64_t word);

// The HANC area of a captured frame: its timecode and audio.
std::vector<uint8_t> hancOfFrame(const vcard::CardFrame& frame);
// Puts the audio and timecode of a HANC area into a frame.
void frameFromHanc(const std::vector<uint8_t>& hanc, vcard::CardFrame& frame);

} // namespace bluefish
