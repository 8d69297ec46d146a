#include "encode/EncoderFactory.h"

#include "base/TessarayDbg.h"
#include "codec/DnxGlue.h"
#include "encode/TessarayCFHD3DMuxEncoder.h"
#include "encode/TessarayCFHDEncoder.h"
#include "encode/TessarayDNxHDEncoder.h"
#include "encode/TessarayDVCEncoder.h"
#include "encode/TessarayIMXEncoder.h"
#include "encode/TessarayJ2KEncoder.h"
#include "encode/TessarayJFIFEncoder.h"
#include "encode/TessarayJPEGEncoder.h"
#include "encode/TessarayProResEncoder.h"
#include "encode/TessarayRoviAVCIEncoder.h"
#include "encode/TessarayUncompressedEncoder.h"
#include "encode/TessarayXDCAMEncoder.h"
#include "encode/h264/TessarayH264Encoder.h"
#include "utils/FrameGeometry.h"
#include "utils/InputParamsDB.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(TessarayWrapper wrapper, std::initializer_list<TessarayWrapper> wrappers)
{
    return std::find(wrappers.begin(), wrappers.end(), wrapper) != wrappers.end();
}

// Wrappers that can carry long-GOP XDCAM essence.
bool carriesXdcam(TessarayWrapper wrapper)
{
    using namespace TsyWrapper;
    return isOneOf(wrapper, {MOV, AvidMXF, OP1aMXF, MP4, MOVMono, MOVWav, MXFInterplay, OP1aStereo, OP1aInterleaved,
                             MOVDiscrete});
}

// The input catalogue's timing of the encoded raster; zero when the pair is not catalogued.
void setCatalogueTiming(EncoderChoice& choice, TessarayFramerate_t rate)
{
    if (const auto params = findInputParams(choice.resolution, rate)) {
        choice.timecodeBase = params->timecodeBase;
        choice.fractional = params->fractional;
    }
}

std::shared_ptr<TessarayVideoEncoder> construct(const EncoderChoice& choice, const TessarayEncoderParams& params)
{
    switch (choice.encoderClass) {
    case EncoderClass::Uncompressed:
        return std::make_shared<TessarayUncompressedEncoder>(choice.resolution, params.pixelFormat, params.quality);
    case EncoderClass::DNxHD:
        return std::make_shared<TessarayDNxHDEncoder>(choice.resolution, params.pixelFormat, params.quality,
                                                      params.frameRate);
    case EncoderClass::ProRes:
        return std::make_shared<TessarayProResEncoder>(choice.resolution, params, params.CBR);
    case EncoderClass::RoviAVCI:
        return std::make_shared<TessarayRoviAVCIEncoder>(params);
    case EncoderClass::H264:
        return std::make_shared<TessarayH264Encoder>(params);
    case EncoderClass::J2K:
        return std::make_shared<TessarayJ2KEncoder>(params);
    case EncoderClass::JPEG:
        return std::make_shared<TessarayJPEGEncoder>(params);
    case EncoderClass::XDCAM:
        return std::make_shared<TessarayXDCAMEncoder>(params, false);
    case EncoderClass::JFIF:
        return std::make_shared<TessarayJFIFEncoder>(params);
    case EncoderClass::CFHD:
        return std::make_shared<TessarayCFHDEncoder>(
            choice.resolution, params.pixelFormat, params.quality, params.guid, choice.timecodeBase,
            CFHDStreamFlags{.interlaced = choice.interlaced, .fractionalRate = choice.fractional,
                            .dropFrame = params.dropFrame});
    case EncoderClass::CFHD3DMux:
        return std::make_shared<TessarayCFHD3DMuxEncoder>(
            choice.resolution, params.pixelFormat, params.quality, params.guid, choice.timecodeBase,
            CFHDStreamFlags{.interlaced = choice.interlaced, .fractionalRate = choice.fractional,
                            .dropFrame = params.dropFrame});
    case EncoderClass::DVC:
        return std::make_shared<TessarayDVCEncoder>(params);
    case EncoderClass::IMX:
        return std::make_shared<TessarayIMXEncoder>(params);
    case EncoderClass::None:
        break;
    }
    return nullptr;
}

} // namespace

TessarayResolution_t proResSdResolution(TessarayFramerate_t rate)
{
    using namespace TsyResolution;
    for (const TessarayResolution_t sd : {PAL, PALp, NTSC, NTSCp})
        if (hasInputParams(sd, rate))
            return sd;
    return -1;
}

const char* encoderClassName(EncoderClass encoderClass)
{
    switch (encoderClass) {
    case EncoderClass::None: return "none";
    case EncoderClass::Uncompressed: return "TessarayUncompressedEncoder";
    case EncoderClass::CFHD: return "TessarayCFHDEncoder";
    case EncoderClass::CFHD3DMux: return "TessarayCFHD3DMuxEncoder";
    case EncoderClass::DNxHD: return "TessarayDNxHDEncoder";
    case EncoderClass::ProRes: return "TessarayProResEncoder";
    case EncoderClass::JPEG: return "TessarayJPEGEncoder";
    case EncoderClass::JFIF: return "TessarayJFIFEncoder";
    case EncoderClass::XDCAM: return "TessarayXDCAMEncoder";
    case EncoderClass::RoviAVCI: return "TessarayRoviAVCIEncoder";
    case EncoderClass::H264: return "TessarayH264Encoder";
    case EncoderClass::DVC: return "TessarayDVCEncoder";
    case EncoderClass::IMX: return "TessarayIMXEncoder";
    case EncoderClass::J2K: return "TessarayJ2KEncoder";
    }
    return "unknown";
}

EncoderChoice chooseCaptureEncoder(const TessarayEncoderParams& params, bool insertRecording)
{
    EncoderChoice choice;
    choice.resolution = params.effectiveResolution();
    if (choice.resolution >= 0 && choice.resolution <= 16) {
        int32_t width = 0, height = 0;
        getFrameGeometry(width, height, choice.interlaced, choice.resolution);
    }
    setCatalogueTiming(choice, params.frameRate);

    using namespace TsyCodec;
    switch (params.codec) {
    case Uncompressed:
    case DPX: choice.encoderClass = EncoderClass::Uncompressed; break;
    case CineForm: choice.encoderClass = EncoderClass::CFHD; break;
    case CineForm3D: choice.encoderClass = EncoderClass::CFHD3DMux; break;
    case DNxHD:
    case DNxHR: choice.encoderClass = EncoderClass::DNxHD; break;
    case ProRes: choice.encoderClass = EncoderClass::ProRes; break;
    case JFIF:
        // Two ratios are coded by the libjpeg-based encoder, the others by the toolkit's.
        choice.encoderClass = params.quality == 204 || params.quality == 207 ? EncoderClass::JPEG : EncoderClass::JFIF;
        break;
    case XDCAM:
        // Outside the wrappers that carry XDCAM there is nothing to make.
        if (carriesXdcam(params.wrapper))
            choice.encoderClass = insertRecording ? EncoderClass::Uncompressed : EncoderClass::XDCAM;
        break;
    case AVCIntra:
    case XAVC: choice.encoderClass = EncoderClass::RoviAVCI; break;
    case H264Cpu:
    case H264Gpu: {
        using namespace TsyWrapper;
        const bool carriesH264 = isOneOf(params.wrapper, {MOV, AvidMXF, MP4, MOVMono, MOVWav, MOV2And51, MOVDiscrete});
        choice.encoderClass = carriesH264 ? EncoderClass::H264 : EncoderClass::Uncompressed;
        break;
    }
    case DV: choice.encoderClass = EncoderClass::DVC; break;
    case MpegIMX: choice.encoderClass = EncoderClass::IMX; break;
    case J2K:
    case J2KGpu: choice.encoderClass = EncoderClass::J2K; break;
    case ProResSD:
        choice.resolution = proResSdResolution(params.frameRate);
        if (choice.resolution != -1)
            choice.encoderClass = EncoderClass::ProRes;
        break;
    default: break;
    }
    return choice;
}

EncoderChoice chooseEncoderFromParams(const TessarayEncoderParams& params)
{
    EncoderChoice choice;
    choice.resolution = params.effectiveResolution();

    using namespace TsyCodec;
    switch (params.codec) {
    case Uncompressed:
    case DPX: choice.encoderClass = EncoderClass::Uncompressed; break;
    case CineForm: {
        using namespace TsyResolution;
        const bool film = params.frameRate == TsyRate::Fps23_98 || params.frameRate == TsyRate::Fps24;
        choice.encoderClass = EncoderClass::CFHD;
        choice.interlaced = (choice.resolution == NTSC && !film) || choice.resolution == PAL
                            || choice.resolution == HD1080i;
        setCatalogueTiming(choice, params.frameRate);
        break;
    }
    case DNxHD:
    case DNxHR: choice.encoderClass = EncoderClass::DNxHD; break;
    case ProRes: choice.encoderClass = EncoderClass::ProRes; break;
    case JFIF: choice.encoderClass = EncoderClass::JFIF; break;
    case XDCAM:
        if (carriesXdcam(params.wrapper))
            choice.encoderClass = EncoderClass::XDCAM;
        break;
    case AVCIntra:
    case XAVC: choice.encoderClass = EncoderClass::RoviAVCI; break;
    case H264Cpu:
    case H264Gpu: {
        using namespace TsyWrapper;
        // A file of another wrapping cannot hold H.264: raw pictures in it would be labelled as
        // what they are not, so nothing is made.
        if (isOneOf(params.wrapper, {MOV, MP4, MOVMono, MOVWav, MOV2And51, MOVDiscrete}))
            choice.encoderClass = EncoderClass::H264;
        break;
    }
    case DV: choice.encoderClass = EncoderClass::DVC; break;
    case MpegIMX: choice.encoderClass = EncoderClass::IMX; break;
    case J2K: choice.encoderClass = EncoderClass::J2K; break;
    default: break; // CineForm 3D, JPEG 2000 on the GPU, ARRIRAW and ProRes SD among them
    }
    return choice;
}

bool encoderTakesInput(TessarayCodec codec, TessarayQuality quality, TessarayResolution_t resolution,
                       TessarayFramerate_t rate, TessarayPixelFormat_t pixelFormat)
{
    // The DNx coder makes each compression ID at its own bit depth only.
    if (codec == TsyCodec::DNxHD || codec == TsyCodec::DNxHR)
        return dnxEncodes(quality, resolution, rate, pixelFormat);
    return true;
}

std::shared_ptr<TessarayVideoEncoder> createEncoder(const TessarayEncoderParams& params, bool insertRecording,
                                                    const std::string& logPrefix)
{
    const EncoderChoice choice = chooseCaptureEncoder(params, insertRecording);
    if (choice.encoderClass == EncoderClass::None) {
        if (params.codec == TsyCodec::ProResSD)
            TSY_LOG("%s: invalid proresSD resolution 0x%08X\n", logPrefix.c_str(), uint32_t(params.codec));
        else
            TSY_LOG("%s: invalid codec 0x%08X\n", logPrefix.c_str(), uint32_t(params.codec));
        return nullptr;
    }
    return construct(choice, params);
}

std::shared_ptr<TessarayVideoEncoder> createEncoderFromParams(const TessarayEncoderParams& params)
{
    return construct(chooseEncoderFromParams(params), params);
}
