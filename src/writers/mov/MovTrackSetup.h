#pragma once
// How a recording's settings become the tracks of a QuickTime movie: the timing of each frame
// rate, the video track of each codec, the sound layout of each wrapping format, and the
// timecode and caption tracks. Pure functions of the settings and the first frame, so the
// writer and its tests share them.

#include "buffers/TessarayFrameBuffer.h"
#include "encode/TessarayEncoderParams.h"
#include "writers/mov/TrakParams.h"
#include "writers/op1a/TakeEditRate.h"

#include <cstdint>
#include <string>
#include <vector>

struct MovTiming {
    int32_t timeScale = 0;
    int32_t frameDuration = 0;
    bool valid() const { return timeScale > 0 && frameDuration > 0; }
};

// Time scale and frame duration of a frame-rate code (field rates halved for interlaced rasters).
// The H.264 preset that records 50p input as 25p (quality 1461) halves it again, except for the
// PCM tracks (`forPcm`), whose timing follows the input.
MovTiming movTiming(const TessarayEncoderParams& params, bool forPcm = false);

// Whether the wrapping format is one the movie writer makes: the QuickTime family and MP4.
bool isMovieWrapper(TessarayWrapper wrapper);

// A take without a segment length is set up for 8 hours of frames: its tables' room, written
// at the head of the file before the first frame, grows with the frames it is set up for, so a
// bound on the take bounds what a short take carries unused.
constexpr uint32_t kLongestTakeSeconds = 8 * 3600;
// The most frames one movie is set up to hold: the segment length when segmenting, else
// `longestTakeSeconds` of frames at the rate.
uint32_t movFrameLimit(const TessarayEncoderParams& params, const MovTiming& timing,
                       uint32_t longestTakeSeconds = kLongestTakeSeconds);

// The video track for the codec; fourCC 0 when the codec has no QuickTime track here.
// `firstFrameSize` is the used length of the first encoded picture, the size of every picture
// of uncompressed video; coded pictures keep a size each, whatever their codec's nominal size
// (encoders of constant rate still vary). `first` is what the encoder recorded with the first
// picture (long-GOP codecs take the coded size, H.264 its aspect and decoder
// configuration from there; an H.264 picture without a configuration gives no track).
TrakParams videoTrackParams(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t frameLimit,
                            uint32_t firstFrameSize, const EncodedPictureInfo& first = {});

// The XDCAM FourCC of a quality, raster and rate; 0 for a rate the quality has no code for.
uint32_t xdcamFourCC(int32_t quality, TessarayResolution_t resolution, TessarayFramerate_t rate);

// The sound layout of a wrapping format.
struct SoundLayout {
    uint32_t tracks = 0;           // sound tracks, or WAV side files
    uint32_t channelsPerTrack = 0; // 1 or 2
    bool wavFiles = false;
    int32_t label(uint32_t track) const { return labelBase + int32_t(labelStep * track); }
    int32_t labelBase = 0;
    uint32_t labelStep = 0;
    bool stereoAnd51 = false;      // mov_2_51: channels 1-2, then channels 3-8 as 5.1
    bool monoLast = false;         // pairs of an odd number of channels: the last one alone
    uint32_t firstChannel(uint32_t track) const { return stereoAnd51 && track == 1 ? 2 : track * channelsPerTrack; }
    uint32_t channels(uint32_t track) const
    {
        return stereoAnd51 && track == 1 ? 6 : monoLast && track + 1 == tracks ? 1 : channelsPerTrack;
    }
};
SoundLayout soundLayout(TessarayWrapper wrapper, uint32_t channels);

// A PCM track of `channels` channels of the input's bytes per sample (4-byte input is stored
// as 24 bits, the most the repacking keeps).
TrakParams pcmTrackParams(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t frameLimit,
                          uint32_t bytesPerSample, uint32_t channels, int32_t label);

// `mov_2_51` codes its sound as a stereo and a 5.1 AAC track whatever the video codec; H.264
// takes in `mov` and `mp4` code theirs as one stereo AAC track per channel pair; other
// wrappers keep PCM.
bool usesAacSound(const TessarayEncoderParams& params);
// The AAC bit rate of a quality, bits per second for one track.
uint32_t aacBitRate(int32_t quality);
// The MPEG-4 elementary-stream descriptor (27 bytes) of an AAC-LC track at 48 kHz.
std::vector<uint8_t> aacDescriptor(uint32_t channels, uint32_t bitRate);
// An AAC track; `descriptor` must outlive the movie, whose sample description refers to it.
TrakParams aacTrackParams(const MovTiming& timing, uint32_t frameLimit, uint32_t channels, uint32_t bitRate,
                          const std::vector<uint8_t>& descriptor);

TrakParams timecodeTrackParams(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t frameLimit,
                               bool dropFrame);
TrakParams captionTrackParams(const TrakParams& video);

// Timecode samples count half frames at 59.94 and 60 frames per second.
inline bool timecodeHalfRate(const MovTiming& timing) { return timing.timeScale > 50000; }
