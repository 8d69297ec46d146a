#include "capture/RecordSettingsCheck.h"

#include "encode/EncoderFactory.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"
#include "writers/MediaFileWriterFactory.h"

namespace Capture {

std::string whyCannotRecord(const RecordParams& params)
{
    const TessarayEncoderParams& encoder = params.encoderParams;
    if (chooseCaptureEncoder(encoder, params.insertRecording).encoderClass == EncoderClass::None)
        return "codec " + std::to_string(encoder.codec) + " has no encoder here";
    // Made and dropped unopened: a writer touches no file before its open.
    if (!createMediaFileWriter(encoder.wrapper, encoder.codec, params.insertRecording, encoder.ewcEnabled))
        return "wrapping format " + std::to_string(encoder.wrapper) + " has no writer for codec " +
               std::to_string(encoder.codec) + (params.insertRecording ? " in an insert" : "");
    if (encoder.scaleMode != 0 && encoder.scaledResolution != -1) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, encoder.scaledResolution);
        if (width <= 0 || height <= 0)
            return "scaled resolution " + std::to_string(encoder.scaledResolution) + " has no picture size";
        if (!canConvertFrame(encoder.pixelFormat, encoder.pixelFormat, encoder.resolution, encoder.scaledResolution,
                             encoder.scaleMode))
            return "resolution " + std::to_string(encoder.resolution) + " cannot be scaled to " +
                   std::to_string(encoder.scaledResolution) + " with scale mode " + std::to_string(encoder.scaleMode);
    }
    if (encoder.audioRouting.size() > kMaxRecordedAudioChannels)
        return std::to_string(encoder.audioRouting.size()) + " sound channels, where a recording takes at most " +
               std::to_string(kMaxRecordedAudioChannels);
    return {};
}

} // namespace Capture
