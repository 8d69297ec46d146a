#include "writers/mov/MovPictureHeaders.h"

#include "base/FourCC.h"
#include "base/TessarayDbg.h"
#include "encode/h264/H264FrameQueries.h"
#include "prores/ProResFrameHeader.h"
#include "utils/FrameGeometry.h"
#include "video/DnxFrameHeader.h"

bool probeMovPictureHeaders(const MovFirstSampleReader& firstSample, MovVideoTrack& video,
                            MovPictureFacts& picture)
{
    std::vector<uint8_t> sample;
    switch (video.entry.kind) {
    case MovVideoKind::ProRes: {
        ProResFrameHeaderInfo info;
        if (!firstSample(sample) || !parseProResFrameHeader(sample.data(), int32_t(sample.size()), info))
            return false;
        if (getHoldingResolutionCode(picture.width, picture.height, info.interlaceMode != 0) == -1) {
            TSY_LOG("ProRes picture of %d x %d is larger than every raster the system plays", picture.width,
                    picture.height);
            return false;
        }
        video.pixelFormatIndex = info.chromaFormat == 3 ? 3 : 1;
        video.interlaced = info.interlaceMode != 0 ? 1 : 0;
        return true;
    }
    case MovVideoKind::Dnx: {
        DnxFrameHeader header;
        if (!firstSample(sample) || !parseDnxFrameHeader(sample, header))
            return false;
        video.pixelFormatIndex = header.pixelFormatIndex;
        video.interlaced = header.interlaced ? 1 : 0;
        picture.dnxCompressionId = header.compressionId;
        if (getResolutionCode(picture.width, picture.height, header.interlaced) == -1) {
            picture.width = header.width;
            picture.height = header.height;
        }
        return true;
    }
    case MovVideoKind::AvcIntra:
        if (!firstSample(sample))
            return false;
        video.pixelFormatIndex = 1;
        if (video.entry.sampleType == fourCC("AVin")) {
            picture.quality = movAvinQuality(sample.size());
        } else {
            video.interlaced = isH264Interlaced(sample.data(), uint32_t(sample.size()));
            picture.quality = movAvcIntraQuality(getH264Profile(sample.data(), uint32_t(sample.size())));
        }
        return true;
    case MovVideoKind::Dv:
        if (picture.height == 720)
            video.interlaced = 0;
        return true;
    case MovVideoKind::Uncompressed:
        if (picture.width == 720)
            video.interlaced = 1;
        return true;
    default:
        return false;
    }
}
