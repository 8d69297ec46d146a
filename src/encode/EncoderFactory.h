#pragma once
// Turns a recording's settings into the video encoder object that codes its pictures. Two
// callers choose differently: the capture side's codec stage (which also knows whether the
// recording is an insert), and the media library's tape creator and trim, which build an
// encoder from a settings record alone.
//
// The choice is a value of its own so that what would be built can be asked without building
// it; the factories construct the chosen class and never open it.

#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <memory>
#include <string>

enum class EncoderClass {
    None,
    Uncompressed,
    CFHD,
    CFHD3DMux,
    DNxHD, // DNxHD and DNxHR
    ProRes,
    JPEG, // libjpeg-based JFIF
    JFIF,
    XDCAM,
    RoviAVCI, // AVC-Intra and XAVC
    H264,
    DVC,
    IMX,
    J2K,
};

const char* encoderClassName(EncoderClass encoderClass);

// The SD raster a ProRes SD recording is coded at: the first that the catalogue offers at the
// recording's rate, PAL before NTSC and interlaced before progressive; -1 when none. The write
// side and the down-conversion stage pick theirs by it too, so file, pictures and encoder agree.
TessarayResolution_t proResSdResolution(TessarayFramerate_t rate);

struct EncoderChoice {
    EncoderClass encoderClass = EncoderClass::None;
    TessarayResolution_t resolution = -1; // the raster the encoder is built for
    // Picture timing for the encoders that take it instead of the rate code.
    bool interlaced = false;
    int32_t timecodeBase = 0;
    bool fractional = false;
};

// The codec stage's choice for a channel's encoder. An insert recording changes the choice
// for long-GOP codecs, whose insert writers encode the pictures themselves.
EncoderChoice chooseCaptureEncoder(const TessarayEncoderParams& params, bool insertRecording);
// The tape creator's and trim's choice for a settings record.
EncoderChoice chooseEncoderFromParams(const TessarayEncoderParams& params);

// Whether the codec's encoder codes the quality from pictures of this input; the settings offer
// no other quality.
bool encoderTakesInput(TessarayCodec codec, TessarayQuality quality, TessarayResolution_t resolution,
                       TessarayFramerate_t rate, TessarayPixelFormat_t pixelFormat);

// The codec stage's encoder, or empty after logging why none could be made. `logPrefix` names
// the encode manager ("EncodeMgr[channel:encoder] (name)").
std::shared_ptr<TessarayVideoEncoder> createEncoder(const TessarayEncoderParams& params, bool insertRecording,
                                                    const std::string& logPrefix);
// The encoder of a settings record, or empty when the codec is not supported here or the
// record's wrapping cannot carry it (H.264 outside the QuickTime and MP4 wrappings).
std::shared_ptr<TessarayVideoEncoder> createEncoderFromParams(const TessarayEncoderParams& params);
