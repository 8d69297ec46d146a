#pragma once
// Track files made in the test, written with the system's MXF library: a header partition with
// the labels and pattern a case asks for, header metadata whose material track refers to the
// file package (or, for a case, to another), one essence element, and an index segment when
// one is given. Cases then take out or change one thing at a time.

#include "ParserTestSupport.h"

#include "../../support/TempFolder.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/Partition.h"

#include <optional>
#include <string>

struct TrackFileRecipe {
    mxf::Ul operationalPattern = mxf::kOpAtomSingleTrack;
    std::vector<mxf::Ul> partitionLabels{};
    bool sound = false; // a 24-bit mono sound descriptor, else a CDCI picture descriptor
    bool tapeDescriptor = false; // the source package described as a tape: no file package
    std::optional<int32_t> resolutionId{};
    std::optional<int32_t> frameSampleSize{};
    uint32_t storedWidth = 720, storedHeight = 288;
    mxf::Rational editRate{25, 1};
    uint32_t materialTrackId = 2;
    int64_t sourceClipDuration = -1; // none when below 0
    bool materialRefersToFile = true;
    Bytes essence{};
    std::optional<mxf::IndexTableSegment> index{};
};

// A GC picture element key.
constexpr mxf::Key kPictureElementKey = mxf::ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.15.01.05.01");

inline Bytes trackFileBytes(const TrackFileRecipe& recipe)
{
    using namespace mxf;
    AvidHeaderMetadataEx header;
    auto* preface = header.create<Preface>();
    auto* storage = header.create<ContentStorage>();
    preface->setContentStorage(storage);

    auto* material = header.create<MaterialPackage>();
    material->setPackageUID(generateBasicUmid());
    auto* filePackage = header.create<SourcePackage>();
    filePackage->setPackageUID(generateBasicUmid());
    auto* track = header.create<Track>();
    track->setTrackID(recipe.materialTrackId);
    track->setEditRate(recipe.editRate);
    auto* sequence = header.create<Sequence>();
    auto* clip = header.create<SourceClip>();
    clip->setSourcePackageID(recipe.materialRefersToFile ? filePackage->getPackageUID() : generateBasicUmid());
    if (recipe.sourceClipDuration >= 0)
        clip->setDuration(recipe.sourceClipDuration);
    sequence->appendStructuralComponents(clip);
    track->setSequence(sequence);
    material->appendTracks(track);
    storage->appendPackages(material);

    GenericDescriptor* descriptor;
    if (recipe.tapeDescriptor) {
        descriptor = header.create<TapeDescriptor>();
    } else if (recipe.sound) {
        auto* sound = setAs<GenericSoundEssenceDescriptor>(header.createSet("WaveAudioDescriptor"));
        sound->setAudioSamplingRate({48000, 1});
        sound->setQuantizationBits(24);
        sound->setChannelCount(1);
        descriptor = sound;
    } else {
        auto* cdci = setAs<AvidCDCIEssenceDescriptor>(header.createSet("CDCIEssenceDescriptor"));
        cdci->setStoredWidth(recipe.storedWidth);
        cdci->setStoredHeight(recipe.storedHeight);
        cdci->setHorizontalSubsampling(2);
        cdci->setVerticalSubsampling(1);
        cdci->setFrameLayout(1);
        if (recipe.resolutionId)
            cdci->setResolutionID(*recipe.resolutionId);
        if (recipe.frameSampleSize)
            cdci->setFrameSampleSize(*recipe.frameSampleSize);
        descriptor = cdci;
    }
    filePackage->setDescriptor(descriptor);
    storage->appendPackages(filePackage);

    auto file = MxfFile::openMemory();
    file->setMinLlen(9);
    Partition partition;
    partition.kagSize = 1;
    partition.operationalPattern = recipe.operationalPattern;
    partition.essenceContainers = recipe.partitionLabels;
    writePartition(*file, partition);
    header.write(*file, partition, 0);
    writeKl(*file, kPictureElementKey, recipe.essence.size());
    file->write(recipe.essence.data(), recipe.essence.size());
    if (recipe.index)
        writeIndexTableSegment(*file, *recipe.index);
    file->seek(0);
    writePartition(*file, partition);
    return file->memoryBytes();
}

inline std::string writeTrackFile(const std::string& path, const TrackFileRecipe& recipe)
{
    writeFileBytes(path, trackFileBytes(recipe));
    return path;
}

// A CBE index segment of frames of `frameSize` bytes, or a VBE one with `offsets`.
inline mxf::IndexTableSegment indexSegment(mxf::Rational editRate, uint32_t frameSize,
                                           const std::vector<uint64_t>& offsets = {})
{
    mxf::IndexTableSegment segment;
    segment.indexEditRate = editRate;
    segment.editUnitByteCount = frameSize;
    segment.indexDuration = offsets.empty() ? 0 : int64_t(offsets.size()) - 1;
    for (uint64_t offset : offsets)
        segment.indexEntries.push_back(randomAccessEntry(offset));
    return segment;
}
