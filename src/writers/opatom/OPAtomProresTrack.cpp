/*
 * Writes each ProRes frame as it comes into one clip-wrapped element and notes where it began,
 * since frames differ in size and cannot be found by multiplication. The base collects these
 * entries and writes them out through writeIndexSegment. The essence type selects both the coding
 * label and the chroma subsampling.
 */
#include "writers/opatom/OPAtomProresTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"

using namespace mxf;

namespace {

// 99 proxy, 100 LT, 101 normal, 102 HQ, 103 4444, 104 4444 XQ.
constexpr int32_t kFirstCode = 99;
constexpr int32_t kFirst444Code = 103;

} // namespace

std::shared_ptr<OPAtomProresTrack> OPAtomProresTrack::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomProresTrack>(params);
}

OPAtomProresTrack::OPAtomProresTrack(const OPAtomTrackParams& params) : OPAtomTrack(params)
{
    // Room for 24 * 3600 * 30 = 2592000 entries is taken up front, so the list does not reallocate
    // during capture until it exceeds that.
    reserveIndexEntries();
}

bool OPAtomProresTrack::writeData(const uint8_t* data, uint32_t size)
{
    // Each call must bring exactly one frame. The last zero is a placeholder: writeIndexedFrame
    // puts the byte count before this frame there.
    return writeIndexedFrame(data, size, {0, 0, kIndexRandomAccess, 0});
}

Key OPAtomProresTrack::essenceElementKey() const
{
    return kAvidElementProRes;
}

Ul OPAtomProresTrack::codingLabel() const
{
    // Codes map to numbers from 1: 99 gives 1, 102 gives 4, 103 gives 5.
    return avidCodingProRes(uint8_t(m_params.essenceType - (kFirstCode - 1)));
}

std::optional<Ul> OPAtomProresTrack::essenceContainerLabel() const
{
    // The container, not the coding: one ProRes frame after the other in one KLV.
    return kEcProResClipWrapped;
}

void OPAtomProresTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillCommonPictureValues(descriptor);
    descriptor->setPictureEssenceCoding(codingLabel());
    descriptor->setVerticalSubsampling(1);
    // Must follow fillCommonPictureValues, which sets 2 for every CDCI descriptor.
    descriptor->setHorizontalSubsampling(m_params.essenceType >= kFirst444Code ? 1 : 2);
    setPictureSize(descriptor, uint32_t(m_params.storedWidth), uint32_t(m_params.storedHeight));
    descriptor->setVideoLineMap(rasterLineMap());
    descriptor->setFrameLayout(uint8_t(m_params.interlaced));
    // A depth of 10 shifts the 8-bit levels by 2: black 64, white 1020, range 956.
    setScaledLevels(descriptor, uint32_t(m_params.componentDepth));
    setColour(descriptor);
    descriptor->setCodec(kCompressedPictureCodec);
    descriptor->setImageAlignmentOffset(1);
    descriptor->setRandomAccess(1);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
}

void OPAtomProresTrack::writeIndexSegment(MxfFile& file, IndexTableSegment& segment)
{
    writeEntryIndexSegment(file, segment, 1);
}
