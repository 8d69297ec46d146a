#pragma once
// The two ways to a file writer. The capture engine chooses by wrapping format, codec and
// insert flag; the tape creator and trim choose from a record's settings. Both return the
// writer unopened, or an empty pointer for a wrapping format that has no writer (or, for
// inserts, no insert writer: MP4 and OP1a XDCAM takes).

#include "writers/TessarayMediaFileWriter.h"

#include <memory>

// Logs "Unsupported wrapping format %d" for a format the system does not record, and why an
// insert is refused.
// `interplay` is the OP-Atom writer's asset-service flag; every other writer ignores it.
std::shared_ptr<TessarayMediaFileWriter> createMediaFileWriter(TessarayWrapper wrapper, TessarayCodec codec,
                                                               bool insert, bool interplay);

// Whether the wrapping format's writer can record pictures of the codec quality at that raster,
// rate and pixel format: what its own check would refuse before the first frame.
bool writerCarries(TessarayWrapper wrapper, TessarayCodec codec, TessarayQuality quality,
                   TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayPixelFormat_t pixelFormat);

// A writer for the record's wrapping format (never an insert writer); logs nothing, the caller
// reports the failure.
std::shared_ptr<TessarayMediaFileWriter> createWriterFromParams(const TessarayEncoderParams& params);
