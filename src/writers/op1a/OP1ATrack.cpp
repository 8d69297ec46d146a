#include "writers/op1a/OP1ATrack.h"

#include "mxf/MxfFile.h"
#include "mxf/MxfKeys.h"
#include "writers/op1a/OP1AWriter.h"

using namespace mxf;

void OP1ATrack::setElementKey(uint8_t itemType, uint8_t count, uint8_t elementType, uint8_t number)
{
    elementKey = gcElementKey(itemType, count, elementType, number);
    trackNumber = trackNumberOfKey(elementKey);
}

bool OP1ATrack::addAndWrite(const uint8_t* data, uint32_t size, uint32_t samples)
{
    m_writer->contentPackages().addElementData(elementIndex, data, size, samples);
    return m_writer->writeContentPackages(false);
}

namespace {

template <class Component>
Component* addPackageTrack(HeaderMetadata& header, GenericPackage* package, const OP1ATrack& track,
                           uint32_t trackNumber, const Rational& editRate)
{
    auto* mxfTrack = header.create<Track>();
    mxfTrack->setTrackName(track.getDataDefinitionName());
    mxfTrack->setTrackID(static_cast<uint32_t>(track.trackId));
    mxfTrack->setTrackNumber(trackNumber);
    mxfTrack->setEditRate(editRate);
    mxfTrack->setOrigin(0);
    auto* sequence = header.create<Sequence>();
    sequence->setDataDefinition(track.getDataDefinition());
    sequence->setDuration(-1);
    auto* clip = header.create<Component>();
    clip->setDataDefinition(track.getDataDefinition());
    clip->setDuration(-1);
    sequence->appendStructuralComponents(clip);
    mxfTrack->setSequence(sequence);
    package->appendTracks(mxfTrack);
    return clip;
}

} // namespace

void OP1ATrack::addToPackages(OP1AWriter& writer)
{
    m_writer = &writer;
    HeaderMetadata& header = writer.headerMetadata();
    const uint32_t materialNumber = writer.dppMode() ? elementNumber + 1u : 0u;
    auto* materialClip =
        addPackageTrack<SourceClip>(header, writer.materialPackage(), *this, materialNumber, writer.editRate());
    materialClip->setStartPosition(0);
    materialClip->setSourcePackageID(writer.filePackageUID());
    materialClip->setSourceTrackID(static_cast<uint32_t>(trackId));
    auto* fileClip = addPackageTrack<SourceClip>(header, writer.filePackage(), *this, trackNumber, writer.editRate());
    fileClip->setStartPosition(0);
    fileClip->setSourceTrackID(0);
    fileClip->setSourcePackageID(Umid{});

    descriptor = createDescriptor(header);
    descriptor->setLinkedTrackID(static_cast<uint32_t>(trackId));
    SourcePackage* filePackage = writer.filePackage();
    if (filePackage->haveDescriptor()) {
        if (auto* multiple = dynamic_cast<MultipleDescriptor*>(filePackage->getDescriptor()))
            multiple->appendSubDescriptorUIDs(descriptor);
    } else {
        filePackage->setDescriptor(descriptor);
    }
}

std::vector<uint32_t> makeAudioSampleSequence(const Rational& editRate)
{
    const float rate = editRate.denominator ? static_cast<float>(editRate.numerator) / static_cast<float>(editRate.denominator) : 0.0f;
    if (rate < 24)
        return {2002};
    if (rate < 25)
        return {2000};
    if (rate < 29)
        return {1920};
    if (rate < 30)
        return {1602, 1601, 1602, 1601, 1602};
    if (rate < 50)
        return {1600};
    if (rate < 59)
        return {960};
    if (rate < 60)
        return {801, 800, 802, 800, 801};
    return {800};
}
