/*
 * Maps a clip's codec, and for some codecs its quality, stereo layout and pixel format, to a
 * decoder family and its constructor arguments. makeThreadDecoder() and makeThumbnailDecoder()
 * differ just in the creator they pass to chooseDecoder(); both give the resulting setup to
 * makeDecoder(). No state is kept between calls.
 */
#include "decode/DecoderChoice.h"

#include "base/TessarayDbg.h"
#include "utils/CodecTables.h"
#include "utils/FrameGeometry.h"

namespace {

constexpr int32_t kDnxFallbackId = 1242;
constexpr int32_t kRetiredDnxQuality = 1020;
constexpr int32_t kDnxQualityOfRetired = 1000;

// The DNxHR profile by quality: 444, HQX, HQ, SQ; LB for any other.
int32_t dnxhrIdOfQuality(int32_t quality)
{
    switch (quality) {
    case 1022:
        return 1270;
    case 1024:
        return 1273;
    case 1025:
        return 1272;
    case 1026:
        return 1271;
    default:
        return 1274;
    }
}

int32_t dnxIdOfTable(const DecoderClip& clip, int32_t quality, int32_t fallback)
{
    int id = fallback;
    // The lookup writes its result into id, so a failed one has the fallback put back.
    if (!getDNxCompressionId(id, quality, clip.resolution, clip.frameRate, clip.pixelFormat))
        id = fallback;
    return id;
}

} // namespace

// Size, format and frame rate are filled in before the codec is looked at, so even a setup of
// family None carries them. The eye is not set here and keeps its default, the left one.
DecoderSetup chooseDecoder(DecoderCreator creator, const DecoderClip& clip)
{
    const bool thread = creator == DecoderCreator::DecoderThread;
    DecoderSetup setup;
    getFrameGeometry(setup.width, setup.height, setup.interlaced, clip.resolution);
    setup.pixelFormat = clip.pixelFormat;
    setup.frameRate = clip.frameRate;
    const bool stereo = clip.videoChannels == 2;
    switch (clip.codec) {
    case TsyCodec::Uncompressed:
    case TsyCodec::JFIF:
    case TsyCodec::XDCAM:
    case TsyCodec::H264Cpu:
    case TsyCodec::H264Gpu:
    case TsyCodec::DPX:
        setup.family = DecoderFamily::Uncompressed;
        break;
    case TsyCodec::CineForm:
        // The thumbnail maker gets the plain decoder even for a stereo clip.
        setup.family = thread && stereo ? DecoderFamily::StereoCineForm : DecoderFamily::CineForm;
        // A thumbnail shows one eye of a stereo clip, in 8 bits.
        if (!thread && stereo && clip.pixelFormat == TsyPixelFormat::YUV10)
            setup.pixelFormat = TsyPixelFormat::YUV8;
        break;
    case TsyCodec::CineForm3D:
        // A thumbnail of this codec ends as None: the message below is logged and makeDecoder()
        // returns null. ARRIRAW behaves the same way.
        setup.family = thread ? DecoderFamily::StereoCineForm : DecoderFamily::None;
        break;
    case TsyCodec::DNxHD:
        setup.family = DecoderFamily::DNx;
        setup.compressionId =
            thread ? dnxIdOfTable(clip, clip.quality == kRetiredDnxQuality ? kDnxQualityOfRetired : clip.quality,
                                  kDnxFallbackId)
                   : dnxIdOfTable(clip, clip.quality, 0);
        break;
    case TsyCodec::DNxHR:
        // By quality for the thumbnail maker too: the compression-ID table lists DNxHR only at
        // 2K and above, and a profile codes every raster under one ID.
        setup.family = DecoderFamily::DNx;
        setup.compressionId = dnxhrIdOfQuality(clip.quality);
        break;
    case TsyCodec::ProRes:
        setup.family = DecoderFamily::ProRes;
        break;
    case TsyCodec::AVCIntra:
    case TsyCodec::XAVC:
        setup.family = DecoderFamily::AvcIntra;
        setup.xavc = clip.codec == TsyCodec::XAVC;
        break;
    case TsyCodec::DV:
        setup.family = DecoderFamily::AmtDv;
        break;
    case TsyCodec::MpegIMX:
        setup.family = DecoderFamily::Imx;
        break;
    case TsyCodec::J2K:
    case TsyCodec::J2KGpu:
        setup.family = DecoderFamily::J2k;
        break;
    case TsyCodec::ARRIRAW:
        setup.family = thread ? DecoderFamily::Arri : DecoderFamily::None;
        break;
    default:
        break;
    }
    // Reached with None both by codecs the switch doesn't list and by those it refuses to the
    // thumbnail maker.
    if (setup.family == DecoderFamily::None)
        TSY_LOG("TessarayDecoderThread: Unknown codec type 0x%08X", uint32_t(clip.codec));
    return setup;
}

std::unique_ptr<TessarayVideoDecoder> makeThreadDecoder(const DecoderClip& clip)
{
    return makeDecoder(chooseDecoder(DecoderCreator::DecoderThread, clip));
}

std::unique_ptr<TessarayVideoDecoder> makeThumbnailDecoder(const DecoderClip& clip)
{
    return makeDecoder(chooseDecoder(DecoderCreator::ThumbnailMaker, clip));
}
