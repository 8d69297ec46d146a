/*
 * Maps the facts of one planned file and its encoder parameters onto the row for the clip
 * database, without keeping any state or touching the database itself.
 */
#include "qtui/ui/record/CaptureTakeRecord.h"

#include "qtui/ui/record/RecordFileInfo.h"
#include "utils/FrameGeometry.h"

int32_t timecodeSourceKind(int32_t timecodeSource, int32_t timecodeDeviceMode)
{
    if (timecodeSource != 3)
        return 0;
    return timecodeDeviceMode == 3 ? 7 : 2;
}

TYDbTakeInfo captureTakeRecord(const CaptureTakeFacts& facts, const TessarayEncoderParams& params)
{
    TYDbTakeInfo take;
    take.name = recordFileName(facts.filePath);
    take.tapeId = facts.tapeName;
    take.proj_id = facts.projectId;
    // The database counts channels from 1, the facts from 0: index 0 is stored as channel 1.
    take.channelNumber = facts.channelIndex + 1;
    take.takeNumber = facts.takeNumber;
    take.primaryRedundant = facts.primary ? 1 : 0;
    take.masterProxy = facts.master ? 1 : 0;
    take.resolution = params.effectiveResolution();
    // Only resolutions 0 to 16 are looked up for their geometry. For any other value the
    // interlaced field keeps its default. Width and height are needed only for the call.
    if (take.resolution >= 0 && take.resolution <= 16) {
        int32_t width = 0;
        int32_t height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, take.resolution);
        take.interlaced = interlaced ? 1 : 0;
    }
    take.inputSource = facts.videoInput;
    take.audioSource = facts.audioInput;
    take.timecodeSource = facts.timecodeSourceKind;
    take.audioChannels = int64_t(params.audioRouting.size());
    take.codec = params.codec;
    take.quality = params.quality;
    take.fps = params.frameRate;
    take.wrapper = params.wrapper;
    take.pixelFormat = params.pixelFormat;
    take.dropframe = params.dropFrame ? 1 : 0;
    return take;
}
