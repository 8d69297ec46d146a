#include "capture/RecordSettingsCheck.h"

#include "encode/EncoderFactory.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/dpx/DpxFrameFile.h"

namespace Capture {

std::string whyCannotRecord(const RecordParams& params)
{
    const TessarayEncoderParams& encoder = params.encoderParams;
    if (chooseCaptureEncoder(encoder, params.insertRecording).encoderClass == EncoderClass::None)
        return "codec " + std::to_string(encoder.codec) + " has no encoder here";
    // Made and dropped unopened: a writer touches no file before its open.
    const auto writer = createMediaFileWriter(encoder.wrapper, encoder.codec, params.insertRecording, encoder.ewcEnabled);
    if (!writer)
        return "wrapping format " + std::to_string(encoder.wrapper) + " has no writer for codec " +
               std::to_string(encoder.codec) + (params.insertRecording ? " in an insert" : "");
    if (const std::string why = writer->whyCannotRecord(encoder); !why.empty())
        return why;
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
    // The encoder's own answer, which its open would give at the first frame.
    if (!encoderTakesInput(encoder.codec, encoder.quality, encoder.effectiveResolution(), encoder.frameRate,
                           encoder.pixelFormat))
        return "codec " + std::to_string(encoder.codec) + " cannot code quality " + std::to_string(encoder.quality) +
               " at resolution " + std::to_string(encoder.effectiveResolution()) + ", rate " +
               std::to_string(encoder.frameRate) + " from pixel format " + std::to_string(encoder.pixelFormat);
    const bool dpxFiles = encoder.wrapper == TsyWrapper::DPX || encoder.wrapper == TsyWrapper::DPXHeadRange;
    if (dpxFiles && !dpxDescribesPixelFormat(encoder.pixelFormat))
        return "DPX files describe 10-bit and 12-bit RGB pictures only, not pixel format " +
               std::to_string(encoder.pixelFormat);
    if (encoder.audioRouting.size() > kMaxRecordedAudioChannels)
        return std::to_string(encoder.audioRouting.size()) + " sound channels, where a recording takes at most " +
               std::to_string(kMaxRecordedAudioChannels);
    return {};
}

} // namespace Capture
