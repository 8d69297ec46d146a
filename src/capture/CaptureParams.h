#pragma once
// What the interface side hands a channel's capture manager when it loads it: the input's
// settings, the record parameters of every enabled encoder, the timecode settings, the record
// trigger, the insert-edit points and the audio heard with the preview.

#include "buffers/TessarayAudioRoutingData.h"
#include "capture/RecordParams.h"
#include "utils/TessarayTimecode.h"
#include "videoio/TessarayInputSrc.h"

#include <cstdint>
#include <map>
#include <string>

// Generated-timecode kinds.
namespace TsyGenTimecode {
constexpr int32_t FreeRun = 1;
constexpr int32_t RecRun = 2;
constexpr int32_t PerTake = 3;
constexpr int32_t Telecine = 4;
constexpr int32_t Avid = 5;
} // namespace TsyGenTimecode

// Record modes of an encoder's record parameters.
namespace TsyRecordMode {
constexpr int32_t Normal = 0;
constexpr int32_t Pause = 1; // edit-list segments pause and resume the same files
constexpr int32_t SeekInFile = 2;
} // namespace TsyRecordMode

struct CaptureTimecodeParams {
    int32_t recordSource = 1; // the source of each record frame's default timecode
    int32_t genType = TsyGenTimecode::FreeRun;
    int32_t genSource = 1; // local 1, utc 2, master_clock 3, preset 4
    bool genDropFrame = false;
    TessarayTimecodeValue genPreset{};
    int32_t sdiOffset = 0; // frames
    int32_t rs422Offset = 0; // frames
    int32_t extLtcOffset = 0; // frames
    int32_t masterLtcOffset = 0; // frames
    int32_t irigOffset = 0; // milliseconds
    TessarayTimecodeValue secondValue{};
    int32_t telecineOffset = 0; // 0 to 99 frames of delay before a telecine record starts
    int32_t avidOffset = 0; // 0 to 99 frames, avid
};

// Record triggers.
namespace TsyRecordTrigger {
constexpr int32_t No = 0;
constexpr int32_t Device = 1;
constexpr int32_t Edl = 2;
constexpr int32_t Schedule = 3;
constexpr int32_t InputRecRun = 4;
constexpr int32_t Rs422 = 5;
} // namespace TsyRecordTrigger

struct RecordTriggerParams {
    int32_t trigger = TsyRecordTrigger::No;
    int32_t noTriggerSource = 1; // timecode source compared with record points without a trigger
    int32_t deviceSource = 0; // the camera maker a device trigger follows (sony 1 ... canon 5)
    std::string editListPath;
    int32_t editListSource = 1;
    std::string schedulePath;
    int32_t scheduleSource = 1;
    int32_t autorecWaitFrames = 0; // frames an input record run must run before it starts a take
    int32_t rs422Source = 5;
};

struct InsertParams {
    bool insertMode = false;
    bool useSourceTimecode = false;
    bool insertTimecode = false;
    // At the insert's timebase.
    TessarayTimecode videoIn;
    TessarayTimecode videoOut;
    TessarayTimecode audioIn;
    TessarayTimecode audioOut;
    TessarayTimecode restripe;
    std::string tapeId;
    bool videoActive = true;
    bool audioActive = true;
    TessarayAudioRoutingData audioRouting;
};

struct CaptureLoadParams {
    TessarayInputSrcSettings input;
    std::map<int, RecordParams> recordParams; // by encoder index
    CaptureTimecodeParams timecode;
    RecordTriggerParams trigger;
    InsertParams insert;
    TessarayAudioRoutingData playthroughRouting;
    int32_t playerOutput1 = 0;
    int32_t playerOutput2 = 0;
    // The drop behaviour records on over dropped input frames: each is recorded as the last
    // picture again with silence, so the files keep the input's timecode frame by frame.
    bool fillDroppedFrames = false;
};
