#pragma once
// The records of the MXF reading layer: the clip and its tracks as the header metadata
// describes them, where each track's elements are found, the playout timecode index with the
// timecode value it gives, and the listener through which a caller receives the essence
// elements of a content package.
//
// Record style: plain fields, int results (1 success, 0 failure), as the layer's functions
// take and give them.

#include "mxf/MxfTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One picture, sound or data track of the material package.
struct MXFTrack {
    // Of the track's file descriptor; zero when absent.
    mxf::Ul essenceContainerLabel{};
    mxf::Ul pictureEssenceCodingLabel{};
    uint32_t materialTrackID = 0;
    // 0 when the material track has no TrackNumber.
    uint32_t materialTrackNumber = 0;
    int isVideo = 0;
    int isData = 0;
    struct {
        // The material track's edit rate.
        mxf::Rational frameRate{0, 0};
        // Stored lines are a frame's, also where the descriptor states a field's.
        uint32_t frameWidth = 0;
        uint32_t frameHeight = 0;
        uint32_t displayWidth = 0;
        uint32_t displayHeight = 0;
        uint32_t displayXOffset = 0;
        uint32_t displayYOffset = 0;
        uint32_t horizSubsampling = 0;
        uint32_t vertSubsampling = 0;
        uint32_t componentDepth = 0;
        mxf::Rational aspectRatio{0, 0};
        // 0 full frame, 1 separate fields, 2 single field, 3 mixed fields, 4 segmented frame.
        uint8_t frameLayout = 0;
    } video;
    struct {
        mxf::Rational samplingRate{0, 0};
        uint32_t bitsPerSample = 0;
        // Bytes of one sample of every channel.
        uint16_t blockAlign = 0;
        uint32_t channelCount = 0;
    } audio;
};

struct MXFClip {
    // In the material package's track order; a track's index here addresses it everywhere.
    std::vector<MXFTrack> tracks;
    // The tracks in short, such as "V1 A1-4".
    std::string tracksString;
    mxf::Rational frameRate{0, 0};
    // Frames at frameRate; -1 when the header metadata does not state it.
    int64_t duration = -1;
    // While the duration is unknown: one past the highest frame reached; -1 before any.
    int64_t minDuration = -1;
    int hasVideo = 0;
};

// Where the elements of the clip track of the same index are found.
struct EssenceTrack {
    int isPicture = 0;
    int isData = 0;
    // Bytes 12 to 15 of the track's element keys: the file package track's TrackNumber.
    uint32_t trackNumber = 0;
    // Bytes before the image in every picture element.
    uint32_t imageStartOffset = 0;
};

// One timecode component: frames at the index's base, from startTimecode on.
struct TimecodeSegment {
    int64_t startTimecode = 0;
    // -1 is open-ended.
    int64_t duration = 0;
};

struct TimecodeIndex {
    int isDropFrame = 0;
    uint16_t roundedTimecodeBase = 0;
    std::vector<TimecodeSegment> segments;
};

struct MXFTimecode {
    int isDropFrame = 0;
    uint8_t hour = 0;
    uint8_t min = 0;
    uint8_t sec = 0;
    uint8_t frame = 0;
};

// Receives the essence elements of a content package, each with its clip track index and
// frame number. A picture may be asked for, and its buffer given, before its package is read,
// so that the package comes in one read: the buffer then also holds the rest of the package
// until the element is received.
class MXFReaderListener {
public:
    virtual ~MXFReaderListener() = default;
    // Non-zero to read the element, zero to skip it unread. Asked once an element.
    virtual int accept_frame(uint32_t trackIndex, int64_t frameNumber) = 0;
    // Sets *buffer to memory of at least `size` bytes, which may be more than the element
    // holds; zero fails the read.
    virtual int allocate_buffer(uint32_t trackIndex, uint8_t** buffer, uint32_t size) = 0;
    // Takes back a buffer of allocate_buffer after the element could not be read, or was not
    // where the buffer was read ahead.
    virtual void deallocate_buffer(uint32_t trackIndex, uint8_t** buffer) = 0;
    // One element (image start offset removed, AES3 sound as PCM); the buffer is the
    // listener's from then on. Zero fails the read.
    virtual int receive_frame(uint32_t trackIndex, uint8_t* buffer, uint32_t size, int64_t frameNumber) = 0;
    // Offered, before allocate_buffer, an element other than a picture or AES3 sound that the
    // reader already holds with the rest of its package: non-zero takes it where it lies, which
    // stays valid until the reader reads again, in place of a buffer of the listener's.
    virtual int receive_held(uint32_t, const uint8_t*, uint32_t, int64_t) { return 0; }
};
