#pragma once
// Helpers of the MPEG-2 tests: FFmpeg-made elementary streams, the stream cut into coded frames
// (each frame from its first header up to the next frame's first header) and the facts of each
// frame that the tests check against.

#include <cstdint>
#include <string>
#include <vector>

struct Mpeg2TestFrame {
    size_t offset = 0, length = 0;
    int type = 0;              // picture_coding_type
    int temporalReference = 0;
    bool gopHeader = false;
    bool sequenceHeader = false;
    int displayIndex = 0;      // frames of the earlier GOPs + temporal_reference
};

// Cuts an elementary stream into coded frames: a frame starts at a sequence header, GOP header
// or picture start code that follows the picture of the previous frame.
std::vector<Mpeg2TestFrame> splitMpeg2Frames(const std::vector<uint8_t>& stream);

// Runs ffmpeg with `arguments` (input and codec options) writing a raw MPEG-2 stream to `path`;
// true on success.
bool makeMpeg2Stream(const std::string& arguments, const std::string& path);
