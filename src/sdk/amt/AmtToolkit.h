#pragma once
// The media toolkit driven as a converter: a data stream is made from two attribute descriptions
// ("AmtMediaAttributes" XML texts), the output's first and the input's second: a compressed
// output and an uncompressed input make a coder, an uncompressed output and a compressed input a
// decoder. The stream then takes one sample at a time and hands each converted sample to the
// caller's write function before the call returns; a coder codes, and calls the write function,
// on a thread of its own (AmtSampleCoder.h), so that the caller's stack may be small.
//
// The toolkit also reads OP-Atom clips through their companion AAF file (see AmtClip.h): a clip
// is opened on a handle, its tracks opened, read sample by sample and closed, and the handle
// closed with CloseAmtFile. Clips are written through the calls of sdk/amt/write; CloseAmtFile,
// CloseAmtTrack and GetAmtFileSpecification serve those clips too.
//
// Calls answer 0 on success and a negative code otherwise, whose text GetAmtErrorString gives.
// Handles may be used from any thread, one call per handle at a time.

#include <cstdint>

// Two words, zero until a stream is created or a clip opened.
struct AmtDataStream {
    uint32_t id = 0;
    uint32_t reserved = 0;
};

// Receives one coded sample; its answer is ignored by the toolkit.
using AmtWriteFunction = int (*)(const void* data, int32_t size);

constexpr int32_t kAmtErrorBadDescription = -1;
constexpr int32_t kAmtErrorUnsupportedFormat = -2;
constexpr int32_t kAmtErrorNoStream = -3;
constexpr int32_t kAmtErrorBadSample = -4;
constexpr int32_t kAmtErrorCodingFailed = -5;
constexpr int32_t kAmtErrorBadClip = -6;
constexpr int32_t kAmtErrorMissingMedia = -7;
constexpr int32_t kAmtErrorBadTrack = -8;
constexpr int32_t kAmtErrorCannotCreate = -9;
constexpr int32_t kAmtErrorWriteFailed = -10;
constexpr int32_t kAmtErrorCheckInNotConfigured = -11;

int32_t CreateAmtDataStream(AmtDataStream* stream, const char* output, const char* input);
int32_t ProcessAmtTrackSample(AmtDataStream stream, int32_t track, const void* data, int32_t size,
                              AmtWriteFunction write);
// Closes the stream or the clip with everything opened on it, and zeroes the handle. A clip
// being written is completed first: its answer is that of the completion.
int32_t CloseAmtFile(AmtDataStream* stream);
const char* GetAmtErrorString(int32_t code);

// Track kinds.
constexpr int32_t kAmtPictureTrack = 0;
constexpr int32_t kAmtSoundTrack = 1;

// Opens the clip of the AAF file at `aafPath`. With `attributes` pictures come out in the
// uncompressed form described. With `useRecordedLocations` the media files are those the AAF
// records; otherwise the `count` paths given: the picture file, then sound files in track order.
int32_t OpenAafClip(AmtDataStream* clip, const char* aafPath, const char* attributes, bool useRecordedLocations,
                    int32_t count, const char* const* paths);
// Opens the clip of a clip folder (its AAF file named after it) or of an AAF file, its media
// where the AAF records them.
int32_t OpenAmtFile(AmtDataStream* clip, const char* path, const char* attributes);
// The media file the clip records for a track (index from 1; a clip being written numbers as
// its tracks were created: picture 0, sound tracks from 1); valid until the clip closes.
int32_t GetAmtFileSpecification(AmtDataStream clip, int32_t kind, int32_t index, const char** path);
// The picture opens as kind 0, index 0; sound track i as kind 1, index i. Track numbers are
// then 0 for the picture and i for sound track i.
int32_t OpenAmtTrack(AmtDataStream clip, int32_t kind, int32_t index);
int32_t GetAmtTrackDuration(AmtDataStream clip, int32_t track, int64_t* duration);
// One frame's picture, or one frame's 48 kHz samples of a sound track's channel as stored.
// The data stays the toolkit's until the next call on the handle.
int32_t ReadAmtTrackSample(AmtDataStream clip, int32_t track, int64_t frame, const void** data, int64_t* size);
int32_t CloseAmtTrack(AmtDataStream clip, int32_t track);
