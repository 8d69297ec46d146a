#include "writers/insert/MovFirstPicture.h"

#include "codec/CfhdSystemTags.h"
#include "codec/CineFormProbe.h"
#include "codec/H264AnnexB.h"
#include "encode/h264/H264FrameQueries.h"
#include "utils/FrameGeometry.h"
#include "video/Mpeg2Decoder.h"
#include "video/XdcamQuality.h"
#include "writers/mov/MovPictureHeaders.h"

#include <memory>
#include <vector>

namespace {

bool readFirstSample(mp4::Mp4File& movie, const mp4::Track& track, std::vector<uint8_t>& sample)
{
    const auto location = track.samples.locate(1);
    if (!location || location->size == 0)
        return false;
    sample.resize(location->size);
    uint32_t size = location->size;
    if (!movie.readSample(track, 1, sample.data(), size))
        return false;
    sample.resize(size);
    return true;
}

// The scan of an H.264 track: SD rasters are interlaced, others as the sequence parameter set of
// the track's 'avcC' record says.
bool probeH264(const MovVideoTrack& video, MovPictureFacts& picture, int32_t& interlaced)
{
    if (getResolutionCode(picture.width, picture.height, false) == -1) {
        picture.width = 1920;
        picture.height = 1080;
    }
    std::vector<uint8_t> sets;
    if (!avcConfigToAnnexB(video.entry.avcConfig.data(), int(video.entry.avcConfig.size()), sets))
        return false;
    const TessarayResolution_t code = getResolutionCode(picture.width, picture.height, false);
    interlaced = code == TsyResolution::NTSCp || code == TsyResolution::PALp
                 || isH264Interlaced(sets.data(), uint32_t(sets.size()));
    return true;
}

bool probeMpeg2(const std::vector<uint8_t>& sample, MovVideoTrack& video, MovPictureFacts& picture)
{
    auto mpeg = std::make_unique<Mpeg2Decoder>();
    mpeg->init(nullptr);
    if (!mpeg->open(sample.data(), uint32_t(sample.size())))
        return false;
    video.interlaced = mpeg->headers.progressive_sequence ? 0 : 1;
    if (video.entry.kind == MovVideoKind::Xdcam) {
        const int32_t coded = mpeg->headers.horizontal_size_value;
        picture.quality = xdcamQuality(coded, mpeg->headers.chroma_format);
        picture.width = coded == 1440 ? 1920 : coded;
        picture.height = mpeg->headers.vertical_size_value;
    }
    mpeg->close();
    return true;
}

} // namespace

bool probeMovFirstPicture(mp4::Mp4File& movie, const mp4::Track& track, MovVideoTrack& video,
                          MovPictureFacts& picture)
{
    picture = {.width = video.width, .height = video.height};
    const MovFirstSampleReader firstSample = [&](std::vector<uint8_t>& into) {
        return readFirstSample(movie, track, into);
    };
    std::vector<uint8_t> sample;
    switch (video.entry.kind) {
    case MovVideoKind::H264:
        return firstSample(sample) && probeH264(video, picture, video.interlaced);
    case MovVideoKind::Xdcam:
    case MovVideoKind::Imx:
        return firstSample(sample) && probeMpeg2(sample, video, picture);
    case MovVideoKind::CineForm: {
        CineFormProbe probe;
        if (firstSample(sample) && probe.prepare(sample.data(), sample.size()))
            applyMovCineFormTags(video, {probe.pixelFormatIndex(), probe.tagByte(cfhd::kTimecodeBaseTag),
                                         probe.tagByte(cfhd::kFractionalRateTag),
                                         probe.tagByte(cfhd::kInterlacedTag)});
        return true;
    }
    default:
        return probeMovPictureHeaders(firstSample, video, picture);
    }
}
