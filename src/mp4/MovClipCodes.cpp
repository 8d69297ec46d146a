/*
 * Translates the facts of a video track, its first picture and the timecode track into the
 * program's numeric media codes. movClipCodes works in dependency order: pixel format, scan and
 * frame rate come first, because the raster, the start timecode and the DNx lookup are derived
 * from them. The quality comes last, from a source that depends on the kind of codec.
 */
#include "mp4/MovClipCodes.h"

#include "base/FourCC.h"
#include "mp4/MovVideoCodes.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

#include <tuple>

namespace {

// 'AVin' pictures of more bytes than this are class 100.
constexpr uint64_t kAvinClass50Largest = 299999;

// The mask drops the type's last character, so 'mx3n' and 'mx3p' both give 1500. A type that
// matches neither case gives 1502.
TessarayQuality imxQuality(uint32_t sampleType)
{
    switch (sampleType & 0xFFFFFF00u) {
    case fourCC("mx3n") & 0xFFFFFF00u:
        return 1500;
    case fourCC("mx4n") & 0xFFFFFF00u:
        return 1501;
    default:
        return 1502;
    }
}

} // namespace

TessarayQuality movAvinQuality(uint64_t firstPictureBytes)
{
    // 299999 bytes still give 1200, 300000 give 1201.
    return firstPictureBytes > kAvinClass50Largest ? 1201 : 1200;
}

TessarayQuality movAvcIntraQuality(int profile)
{
    return profile == 110 ? 1200 : profile == 122 ? 1201 : -1;
}

TessarayTimecode movZeroTimecode(bool dropFrame, TessarayFramerate_t rate, bool interlaced)
{
    const int32_t base = getTimecodeBase(rate, interlaced);
    return TessarayTimecode(0, dropFrame && (base == 30 || base == 60), base);
}

MovClipCodes movClipCodes(const MovVideoTrack& video, const MovPictureFacts& picture, const MovTracks& tracks)
{
    MovClipCodes codes;
    // Where a lookup finds nothing, the code keeps its default of -1.
    if (const auto format = movPixelFormat(video.pixelFormatIndex))
        codes.pixelFormat = *format;
    codes.interlaced = video.interlaced != 0;
    const MovRate rate{video.roundedRate, video.fractionalRate != 0};
    if (const auto code = movFrameRateCode(rate, codes.interlaced))
        codes.frameRate = *code;
    // The ProRes decoder places a picture of any width the frame header allows in the raster
    // that holds it.
    codes.resolution = video.entry.kind == MovVideoKind::ProRes
                           ? getHoldingResolutionCode(picture.width, picture.height, codes.interlaced)
                           : getResolutionCode(picture.width, picture.height, codes.interlaced);
    // A track counting 30 at a rounded rate of 60 meets this: 2 * 30 == 60.
    codes.halfRateTimecode = 2 * tracks.timecodeFrameCount == video.roundedRate;
    codes.startTimecode = movZeroTimecode(tracks.timecodeDropFrame, codes.frameRate, codes.interlaced);
    // Read back from the timecode, because the track's drop flag is ignored at bases other than 30
    // and 60.
    codes.dropFrame = codes.startTimecode.isDropFrame();
    // At half rate the track's number 100 stands for frame 200.
    codes.startTimecode.addFrames(uint32_t(tracks.startFrameNumber * (codes.halfRateTimecode ? 2 : 1)),
                                  getTimecodeBase(codes.frameRate, codes.interlaced));
    codes.codec = video.entry.codec;
    switch (video.entry.kind) {
    case MovVideoKind::ProRes:
    case MovVideoKind::Uncompressed:
        codes.quality = video.entry.quality;
        break;
    case MovVideoKind::Imx:
        codes.quality = imxQuality(video.entry.sampleType);
        break;
    case MovVideoKind::Dnx:
        // Replaces the codec taken from the entry as well, using the raster, rate and pixel format
        // set above.
        std::tie(codes.codec, codes.quality) =
            movDnxCodecQuality(picture.dnxCompressionId, codes.resolution, codes.frameRate, codes.pixelFormat);
        break;
    case MovVideoKind::AvcIntra:
    case MovVideoKind::Xdcam:
        codes.quality = picture.quality;
        break;
    case MovVideoKind::Dv:
        codes.quality = codes.pixelFormat == TsyPixelFormat::YUV8 ? 1300 : 1302;
        break;
    case MovVideoKind::H264:
    case MovVideoKind::CineForm:
        codes.quality = -1;
        break;
    }
    return codes;
}
