#pragma once
// Whether an encoder's record settings can record at all, asked before any file is made: the
// encoder factory must have an encoder for the codec that codes the quality from the pictures,
// the writer factory a writer for the wrapping format that can describe the pictures, the
// picture converter a raster for the scaled size, and the writers' sound blocks room for the
// channels.

#include "capture/RecordParams.h"

#include <cstddef>
#include <string>

namespace Capture {

// The most sound channels a recording takes: the writers repack a frame's sound in blocks of
// 32 channels at most.
constexpr size_t kMaxRecordedAudioChannels = 32;

// Empty when the settings can record; otherwise why not, for the log and the operator.
std::string whyCannotRecord(const RecordParams& params);

} // namespace Capture
