#pragma once
// Facts about coded MPEG-2 frames without decoding them: the values of an MXF index table entry
// for each frame in stored order (with the correction of an earlier entry's temporal offset once
// the frame displayed there is known), stream statistics for the video descriptor, and a few
// header bits read or rewritten in place. Nothing here allocates.

#include <cstdint>

struct Mpeg2IndexState {
    uint8_t gopSeen;
    int64_t position;
    int8_t temporalOffset;
    int8_t keyFrameOffset;
    uint8_t flags;
    uint8_t bPrefix;
    uint8_t patchEarlier;
    int8_t patchValue;
    int64_t lastIPosition;
    int64_t previousIPosition;
    int64_t lastITemporalReference;
    uint32_t temporalReference;
    int64_t gopStartPosition;
    uint8_t bRun;
    uint8_t lastBRun;
    uint32_t sequenceHeaderCount;
    uint8_t lastGopClosed;
    uint16_t maxGopLength;
    uint32_t bitRate;
    int8_t displayToStored[256];
};

// Index entry flags.
enum : uint8_t {
    kMpeg2IndexRandomAccess = 0x80,
    kMpeg2IndexSequenceHeader = 0x40,
    kMpeg2IndexOutsideStream = 0x0B,
};

void initMpeg2IndexState(Mpeg2IndexState& state, int64_t start);
void analyseMpeg2Frame(Mpeg2IndexState& state, const uint8_t* data, uint32_t length);
// QuickTime sample dependency flags of the last analysed frame.
uint8_t sampleDependencyFlags(const Mpeg2IndexState& state);

int mpeg2HasGopHeader(const uint8_t* data, uint32_t length);
int mpeg2IsClosedGop(const uint8_t* data, uint32_t length);
int mpeg2GetTemporalReference(const uint8_t* data, uint32_t length);
uint32_t mpeg2GetBitRateValue(const uint8_t* data, uint32_t length);
// In-place rewrites; 1 when written, 0 when the header is not there (or is cut short).
int mpeg2SetGopTimecode(uint8_t* data, uint32_t length, int hours, int minutes, int seconds, int pictures,
                        bool dropFrame);
// Gives the GOP header of `to` the time code of the GOP header of `from`.
int mpeg2CopyGopTimecode(const uint8_t* from, uint32_t fromLength, uint8_t* to, uint32_t toLength);
int mpeg2ForceAspect16x9(uint8_t* data, uint32_t length);
int mpeg2SetBitRateValue(uint8_t* data, uint32_t length, uint32_t value);
