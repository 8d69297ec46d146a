#pragma once
// The record parameters of one encoder of a channel: the encoder's settings, where its files
// go, how they are written, and the take records the clip database gets for them.

#include "encode/TessarayEncoderParams.h"
#include "utils/MediaCodes.h"
#include "utils/TYDbTakeInfo.h"

#include <cstdint>
#include <map>
#include <string>

namespace TsyWriteMode {
constexpr TessarayWriteMode Single = 0; // one file set
constexpr TessarayWriteMode Redundant = 1; // the same files on a primary and a secondary drive
constexpr TessarayWriteMode Rollover = 2; // the primary drive, then the secondary when it runs out
} // namespace TsyWriteMode

struct RecordParams {
    TYDbTakeInfo primaryTake;
    TYDbTakeInfo secondaryTake;
    std::map<std::string, std::string> customMetadata; // template token ("%A", "%1" ...) -> text
    TessarayWriteMode writeMode = TsyWriteMode::Single;
    TessarayEncoderParams encoderParams;
    std::string primaryPath;
    std::string secondaryPath;
    int32_t recordMode = 0;
    bool insertRecording = false; // overwriting frames of existing recordings
    int32_t firstTakeNumber = 0;
    std::string primarySegmentSuffix;
    std::string primaryEditListSuffix;
    std::string secondarySegmentSuffix;
    std::string secondaryEditListSuffix;
    // A slot after the first that is told the file name of the master slot's first file.
    bool followMasterFileName = false;
};
