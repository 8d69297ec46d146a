#pragma once
// The tracks of a QuickTime movie the system plays, chosen from the atom layer: its video
// tracks, its audio tracks, the timecode track and the CEA-708 caption track, each track's first
// edit as an offset in frames, and the movie's frame count. The media reader and the insert
// writer both see a movie through this choice.

#include "mp4/MovAudioEntry.h"
#include "mp4/MovVideoEntry.h"
#include "mp4/Mp4File.h"

#include <cstdint>
#include <string>
#include <vector>

struct MovVideoTrack {
    uint32_t trackId = 0;
    MovVideoEntry entry;   // sample type, kind, 'fiel' interlace, pixel-format index, 'avcC'
    int32_t editOffset = 0; // the first edit's media time in frames
    int32_t width = 0;      // from the track header
    int32_t height = 0;
    int32_t interlaced = 0;
    int32_t fractionalRate = 0;
    int32_t roundedRate = 0;
    int32_t pixelFormatIndex = 0;
    float frameRate = 0;
};

struct MovAudioTrack {
    uint32_t trackId = 0;
    MovAudioEntry entry;   // AAC: sampleRate is the track's media time scale
    int32_t editOffset = 0; // the first edit's media time in video frames
    // The first edit's media time in the track's time scale (0 without one): the frames an AAC
    // track primes its decoder with.
    int64_t editMediaTime = 0;
};

struct MovTracks {
    std::vector<MovVideoTrack> video;
    std::vector<MovAudioTrack> audio;
    // After the first video track's first edit, and never more than the movie lasts.
    int32_t numFrames = 0;
    uint64_t startFrameNumber = 0;
    bool timecodeDropFrame = false;
    int32_t timecodeFrameCount = 0;
    // -1 when the movie has no timecode track of 4-byte samples.
    int32_t timecodeTrack = -1;
    int32_t timecodeEditOffset = 0;
    bool hasCaptions = false;
    int32_t captionTrack = -1;
    int32_t captionEditOffset = 0;
    // Why each video track left out was left out (its sample type is not one played here, or
    // its sample entry is damaged).
    std::vector<std::string> videoLeftOut;
};

// What a CineForm track's first sample states of itself, which outweighs its sample entry and
// its timing: the pixel-format index its decoder gives, and its metadata's timecode base,
// 1000/1001 flag and interlace bytes (0 where the sample has none).
struct MovCineFormTags {
    int32_t pixelFormatIndex = 0;
    int32_t timecodeBase = 0;
    int32_t fractionalRate = 0;
    int32_t interlaced = 0;
};

// Takes the tags into `video`; without a timecode base the rate stays the track's own.
void applyMovCineFormTags(MovVideoTrack& video, const MovCineFormTags& tags);

// The tracks of an opened movie; false, with `error` saying why, when a sample entry cannot be
// read. A movie without a video track the system plays gives no video tracks, not false.
bool selectMovTracks(mp4::Mp4File& movie, MovTracks& tracks, std::string& error);
