/*
 * Indexes H.264 proxy frames and describes them to the base track. Each frame is parsed for its
 * temporal offset, flags and distance from the last IDR picture, and these go to the base class
 * with the data as an index entry. The parser state carries over from frame to frame, so frames
 * must arrive in stream order. The descriptor derives the small stored size from the full picture
 * size in the track parameters.
 */
#include "writers/opatom/OPAtomH264Track.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"

#include <algorithm>

using namespace mxf;

namespace {

// How the stored size is reduced from the picture size, and the ResolutionID, per code.
struct ProxyFormat {
    uint32_t widthDivisor;
    uint32_t widthLess;
    uint32_t heightDivisor;
    uint32_t heightMask;
    int32_t resolutionId;
};

// With `interlaced` the picture height counts one field, hence the smaller divisor for codes 110
// and 111: 1080 / 4 and 540 / 2 both store 270 lines. `fps` is a whole number, rounded down.
ProxyFormat proxyFormat(int32_t code, bool interlaced, int32_t fps)
{
    const bool european = fps == 25 || fps == 50;
    switch (code) {
    case 110:
        return {4, 0, interlaced ? 2u : 4u, 0xFFFF, interlaced ? 3472 : 3484};
    case 111:
        return {4, 0, interlaced ? 2u : 4u, 0xFFFF, 3474};
    case 112:
        return {4, 0, 2, 0xFFFF, 3478};
    case 113:
        return {4, 0, 2, 0xFFFF, european ? 3477 : 3476};
    case 114:
        return {2, 16, 2, 0xFFF0, european ? 3492 : 3491};
    default: {
        // Rounding down decides the case: 30000/1001 becomes 29 and joins the 30 group, while
        // 24000/1001 becomes 23 and keeps 3480, unlike a true 24, which gets 3481.
        int32_t id = 3480;
        if (fps == 24)
            id = 3481;
        else if (fps >= 25 && fps <= 28)
            id = interlaced ? 3471 : 3483;
        else if (fps >= 29)
            id = interlaced ? 3470 : 3487;
        return {2, 16, 2, 0xFFF0, id};
    }
    }
}

} // namespace

std::shared_ptr<OPAtomH264Track> OPAtomH264Track::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomH264Track>(params);
}

OPAtomH264Track::OPAtomH264Track(const OPAtomTrackParams& params) : OPAtomTrack(params)
{
    reserveIndexEntries();
}

int8_t OPAtomH264Track::keyFrameOffset(int framesSinceIdr)
{
    // 10 frames after the IDR picture gives -20. The limit of -128 is reached at 64 frames; from
    // 65 on the offset stays there.
    return int8_t(std::max(-2 * framesSinceIdr, int{INT8_MIN}));
}

bool OPAtomH264Track::writeData(const uint8_t* data, uint32_t size)
{
    // The parser's state moves only with frames that reached the file.
    H264FrameIndexInfo next = m_parser;
    analyseH264Frame(next, data, size);
    const OPAtomIndexEntry entry{next.temporalOffset, keyFrameOffset(next.framesSinceIdr), next.indexFlags, 0};
    if (!writeIndexedFrame(data, size, entry))
        return false;
    m_parser = next;
    return true;
}

Key OPAtomH264Track::essenceElementKey() const
{
    return kElementMpegClipWrapped;
}

std::optional<Ul> OPAtomH264Track::essenceContainerLabel() const
{
    return kEcAvcNalClipWrapped;
}

void OPAtomH264Track::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    const bool interlaced = m_params.interlaced != 0;
    const int32_t fps = m_params.editRate.denominator ? m_params.editRate.numerator / m_params.editRate.denominator : 0;
    const ProxyFormat format = proxyFormat(m_params.essenceType, interlaced, fps);
    const uint32_t width = uint32_t(m_params.storedWidth);
    const uint32_t height = uint32_t(m_params.storedHeight);
    descriptor->setDisplayWidth(width);
    descriptor->setSampledWidth(width);
    descriptor->setDisplayHeight(height);
    descriptor->setSampledHeight(height);
    // For code 114 a 1920x1080 picture is stored as (1920 - 16) / 2 = 952 by 540 & 0xFFF0 = 528,
    // the mask rounding down to a multiple of 16. The subtraction is unsigned, so the width must
    // be at least `widthLess`.
    descriptor->setStoredWidth((width - format.widthLess) / format.widthDivisor);
    descriptor->setStoredHeight((height / format.heightDivisor) & format.heightMask);
    descriptor->setResolutionID(format.resolutionId);

    // The first line of the picture, and of its second field when it has one (0 when it has not).
    std::vector<int32_t> lineMap;
    // Chosen by the full picture width, not the stored one. At 720 a field height of 288 selects
    // the 625-line value 336; other heights get 283. Any other width leaves the map empty.
    if (width == 1920)
        lineMap = {21, interlaced ? 584 : 0};
    else if (width == 1280)
        lineMap = {26, 0};
    else if (width == 720)
        lineMap = {23, !interlaced ? 0 : height * 2 == 576 ? 336 : 283};
    descriptor->setVideoLineMap(lineMap);
    descriptor->setVerticalSubsampling(2);
    // Layout 2 stands for a single field, 0 for a full frame.
    descriptor->setFrameLayout(interlaced ? 2 : 0);
    descriptor->setPictureEssenceCoding(kAvidCodingH264);
    setLevels(descriptor, 8, 16, 235, 225);
    setColour(descriptor);
    descriptor->setImageAlignmentOffset(1);
    descriptor->setRandomAccess(1);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setLeadingDiscard(0);
    descriptor->setTrailingDiscard(0);
}

void OPAtomH264Track::writeIndexSegment(MxfFile& file, IndexTableSegment& segment)
{
    // The 2 is the number of index entries a frame and must match the factor in keyFrameOffset,
    // which counts in entries.
    writeEntryIndexSegment(file, segment, 2);
}
