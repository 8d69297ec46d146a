#pragma once
// The encoder a codec worker records with, made from the encoder settings.

#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <memory>
#include <string>

// Null, with the reason logged under `logPrefix`, when no encoder can be made.
std::shared_ptr<TessarayVideoEncoder> makeRecordEncoder(const TessarayEncoderParams& params, bool insertRecording,
                                                        const std::string& logPrefix);
