#pragma once
// The take record the clip database gets for one file of an encoder's recording, filled in as
// far as it is known before the take starts.

#include "encode/TessarayEncoderParams.h"
#include "utils/TYDbTakeInfo.h"

#include <cstdint>
#include <string>

struct CaptureTakeFacts {
    std::string filePath;  // the file's full path as the templates made it
    std::string tapeName;  // tokens filled in
    int64_t projectId = 0;
    int channelIndex = 0;  // from 0
    int takeNumber = 0;
    bool primary = true;
    bool master = false; // the encoder may record the master-only codecs
    int32_t videoInput = -1;
    int32_t audioInput = -1;
    int32_t timecodeSourceKind = 0; // see timecodeSourceKind()
};

// 0 unless the project's timecode source is 3; then 7 when the timecode device's mode is 3, else 2.
int32_t timecodeSourceKind(int32_t timecodeSource, int32_t timecodeDeviceMode);

TYDbTakeInfo captureTakeRecord(const CaptureTakeFacts& facts, const TessarayEncoderParams& params);
