/*
 * Stores MPEG-2 pictures back to back as one clip-wrapped essence and builds the index beside it.
 * Each writeData call appends a picture, lets m_parser read it and adds one entry to
 * m_indexEntries, sometimes correcting an earlier entry first. writeIndexSegment later writes
 * those entries out, two per frame. fillDescriptor works from a table row chosen by essence type
 * and from the edit rate.
 */
#include "writers/opatom/OPAtomXDCAMTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "writers/opatom/OPAtomFormatTable.h"

using namespace mxf;

namespace {

// One row per essence type, matched by code. A verticalSubsampling of 1 keeps chroma on every line
// (4:2:2), 2 on every second line (4:2:0).
struct XdcamFormat {
    int32_t code;
    uint32_t verticalSubsampling;
    bool interlaced;
    // The ResolutionID for edit-rate numerators 24000 and 25000 (or 50000 for 720p), then the
    // one for every other rate; 0 where a numerator does not choose.
    int32_t at24000;
    int32_t at25000;
    int32_t at50000;
    int32_t other;
    // 1440 pixels wide whatever the track's width says.
    bool width1440;
};

constexpr XdcamFormat kXdcamFormats[] = {
    {1, 1, true, 0, 4074, 0, 4073, false},   {2, 1, false, 4077, 4076, 0, 4075, false},
    {3, 1, false, 0, 0, 4079, 4078, false},  {4, 2, true, 0, 4081, 0, 4080, false},
    {5, 2, false, 4084, 4083, 0, 4082, false}, {6, 2, true, 0, 4049, 0, 4050, true},
    {7, 2, false, 0, 4070, 0, 4050, true},   {8, 2, false, 0, 0, 4086, 4085, false},
};

// A rate column counts only when it is not 0. Code 2 gives 4077 at 24000, 4076 at 25000 and 4075
// otherwise; code 1 has 0 for 24000 and so falls through to 4073.
int32_t resolutionIdOf(const XdcamFormat& format, int32_t numerator)
{
    if (numerator == 24000 && format.at24000)
        return format.at24000;
    if (numerator == 25000 && format.at25000)
        return format.at25000;
    if (numerator == 50000 && format.at50000)
        return format.at50000;
    return format.other;
}

} // namespace

std::shared_ptr<OPAtomXDCAMTrack> OPAtomXDCAMTrack::create(const OPAtomTrackParams& params, uint32_t bitRate)
{
    return std::make_shared<OPAtomXDCAMTrack>(params, bitRate);
}

OPAtomXDCAMTrack::OPAtomXDCAMTrack(const OPAtomTrackParams& params, uint32_t bitRate)
    : OPAtomTrack(params)
    , m_bitRate(bitRate)
{
    initMpeg2IndexState(m_parser, 0);
    reserveIndexEntries();
}

bool OPAtomXDCAMTrack::writeData(const uint8_t* data, uint32_t size)
{
    // Read before the write, because the index entry needs the offset at which this picture
    // starts.
    const uint64_t streamOffset = m_bytesWritten;
    // Writing comes first, so a failed write leaves the parser and the index as they were.
    if (!writeEssence(data, size, 1))
        return false;
    analyseMpeg2Frame(m_parser, data, size);
    // The limits below keep the patched index between 0 and count - 2. With count 6 and patch
    // value 2, entry 3 gets the temporal offset 4.
    const int64_t count = m_parser.position;
    // A picture shown before it is stored tells the entry at its display position how far
    // away it is.
    if (m_parser.patchEarlier && m_parser.patchValue >= 1 && m_parser.patchValue <= count - 1)
        m_indexEntries[size_t(count - 1 - m_parser.patchValue)].temporalOffset = int8_t(2 * m_parser.patchValue);
    // Offsets count two entries a frame; the flags move to the high nibble but for a closed
    // GOP's first picture.
    const uint8_t flags = m_parser.flags == 0xC0 ? m_parser.flags : uint8_t(m_parser.flags << 4);
    // Appended after the patch, which addresses earlier entries only. The shift drops the old high
    // nibble: 0x48 becomes 0x80, while 0xC0 is kept whole.
    m_indexEntries.push_back(
        {int8_t(2 * m_parser.temporalOffset), int8_t(2 * m_parser.keyFrameOffset), flags, streamOffset});
    return true;
}

Key OPAtomXDCAMTrack::essenceElementKey() const
{
    return kElementMpegClipWrapped;
}

std::optional<Ul> OPAtomXDCAMTrack::essenceContainerLabel() const
{
    return kAvidMpegLongGopClipWrapped;
}

void OPAtomXDCAMTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    descriptor->removeItem("LinkedTrackID");
    descriptor->setGOPStructure(0);
    descriptor->setBitRate(m_bitRate);
    descriptor->setRandomAccess(1);
    descriptor->setLeadingDiscard(0);
    descriptor->setTrailingDiscard(0);
    descriptor->setMPEGVersion(2);
    descriptor->setMinGOP(1);
    descriptor->setMaxGOP(1);
    descriptor->setProfileAndLevel(0x82);
    descriptor->setMPEGStreamType(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setDataOffset(0);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
    setLevels(descriptor, 8, 16, 235, 225);
    setColour(descriptor);
    descriptor->setCodec(kCompressedPictureCodec);

    const XdcamFormat* format = findFormat(kXdcamFormats, m_params.essenceType);
    // An essence type without a row keeps just the values set so far.
    if (!format)
        return;
    descriptor->setResolutionID(resolutionIdOf(*format, rateNumerator()));
    descriptor->setVerticalSubsampling(format->verticalSubsampling);
    descriptor->setVideoLineMap({21, format->interlaced ? 584 : 0});
    descriptor->setFrameLayout(format->interlaced ? 1 : 0);
    // Must precede the reads below. It changes m_params itself, so later readers of the stored
    // width see 1440 too.
    if (format->width1440)
        m_params.storedWidth = 1440;
    const uint32_t width = uint32_t(m_params.storedWidth);
    const uint32_t height = uint32_t(m_params.storedHeight);
    // Takes the true height; the rounded one is set afterwards so that it stands: 1080 becomes
    // 1088, 540 becomes 544, and 720 stays.
    setPictureSize(descriptor, width, height);
    // Coded heights are whole macroblocks.
    descriptor->setStoredHeight((height + 15) & 0xFF0);
    descriptor->setPictureEssenceCoding(format->verticalSubsampling == 1 ? kCodingMpeg2422pHlLongGop : kCodingMpeg2MpHlLongGop);
}

void OPAtomXDCAMTrack::writeIndexSegment(MxfFile& file, IndexTableSegment& segment)
{
    // The 2 must agree with the doubled offsets that writeData stores.
    writeEntryIndexSegment(file, segment, 2);
}
