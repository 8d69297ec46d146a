#pragma once
// The timecode ('tmcd') sample entry of a movie and its samples, read from raw bytes: the
// drop-frame flag and the frames per second the counter counts, and the frame number a
// timecode sample holds.

#include "mp4/MovEntryBytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct MovTimecodeEntry {
    uint32_t flags = 0; // bit 0 drop frame
    bool dropFrame = false;
    // Frames per second of the counter; half the video rate when the timecode counts at half
    // rate (30 for 60p).
    int32_t frameCount = 0;
    // The media time one counter frame lasts, in the track's time scale.
    uint32_t frameDuration = 0;
};

// Reads a timecode sample entry. Unsupported for another type; Damaged (with `problem`) when it
// is shorter than its 34-byte description.
MovEntryVerdict interpretMovTimecodeEntry(std::span<const uint8_t> entry, MovTimecodeEntry& out,
                                          std::string* problem = nullptr);

// The frame number of a timecode sample (its first 4 bytes, big-endian); nothing when it is
// shorter. The reader takes it as signed when it applies it to a frame's timecode.
std::optional<uint32_t> movTimecodeSampleValue(std::span<const uint8_t> sample);
