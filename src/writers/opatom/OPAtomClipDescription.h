#pragma once
// How a recording's settings and its first frame describe an OP-Atom clip to the clip writer:
// picture format, edit rate, raster, sound layout and start timecode.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "encode/TessarayEncoderParams.h"
#include "utils/TessarayTimecode.h"
#include "writers/opatom/TessarayWriterFileSet.h"

#include <optional>
#include <string>

// JFIF at 50, 59.94 and 60 of the 720p and 1080p families records every other frame, at half
// the edit rate, unless the full-rate flag (useHighFPS) is set or the quality is 14:1 or 28:1.
bool isJfifHalfRate(const TessarayEncoderParams& params);

// Whether a frame may come without a picture: the frames the JFIF half rate leaves out.
bool mayLackPicture(const TessarayEncoderParams& params);

// The essence type of the clip's picture track: its codec quality at the recorded raster.
int32_t opAtomPictureEssenceType(const TessarayEncoderParams& params);

// The clip `clipName` of the settings, its sound laid out as the first frame's `audio` (none
// without), starting at `timecode` (00:00:00:00 without). Sound tracks of 4-byte samples keep
// the upper three bytes of each. `editWhileCapture` asks for the AAF to be written while the
// clip grows. None for a frame-rate code that has no edit rate.
std::optional<TessarayWriterFileSet> describeOPAtomClip(const TessarayEncoderParams& params,
                                                        const TessarayAudioFrameBuffer* audio,
                                                        const TessarayTimecode* timecode, const std::string& clipName,
                                                        bool editWhileCapture);

// The bytes of one sample in the clip's sound tracks for input samples of `bytesPerSample`.
uint32_t opAtomTrackSampleBytes(uint32_t bytesPerSample);
