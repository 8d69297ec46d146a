#pragma once
// One recorded clip ("take") as the clip database, the engines, deck control and the clip
// views pass it around: one row of the takes table, whose columns carry these field names.
// A plain value record, copied whole (also into the arguments of Qt signals).

#include <QMetaType>
#include <QVariant>
#include <cstdint>
#include <map>
#include <string>

struct TYDbTakeInfo {
    int64_t id = 0;
    std::string name;
    std::string uuid;
    int64_t proj_id = 0;
    int64_t path_id = 0; // the folder that holds the clip's files
    int64_t takeNumber = 0;
    std::string tapeId;
    int32_t codec = -1; // TessarayCodec
    int32_t quality = -1; // TessarayQuality
    int32_t resolution = -1; // TessarayResolution_t
    int32_t inputSource = -1; // TessarayVideoInput
    int32_t audioSource = -1; // TessarayAudioInput
    int32_t timecodeSource = 0;
    int32_t fps = -1; // TessarayFramerate_t
    int64_t masterProxy = 0;
    int64_t primaryRedundant = 0;
    int64_t interlaced = 0;
    int64_t dropframe = 0;
    int64_t startTimecodeFrames = 0;
    int64_t endTimecodeFrames = 0;
    int64_t durationFrames = 0;
    int64_t audioChannels = 0;
    int64_t timecodeType = 0;
    int64_t channelNumber = 0;
    int32_t wrapper = -1; // TessarayWrapper
    int64_t videoChannels = 0;
    int64_t hasTimecode = 0;
    int32_t pixelFormat = -1; // TessarayPixelFormat_t
    int64_t inFrames = -1; // -1: no in point
    int64_t outFrames = -1; // -1: no out point
    std::map<std::string, QVariant> metadata; // the take's metadata rows by name
};
Q_DECLARE_METATYPE(TYDbTakeInfo)
