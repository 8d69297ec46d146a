/*
 * Writes a complete MXF file that holds only metadata. buildHeader first assembles the whole
 * object tree in memory from the components' file packages; writeAS02VersionFile then puts out the
 * header partition, that metadata, a footer and the random index pack, and finally updates the
 * partition packs. The list of essence containers gathered while building goes into both the
 * preface and the header partition.
 */
#include "writers/as02/AS02VersionFile.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PartitionList.h"

#include <algorithm>
#include <exception>

using namespace mxf;

namespace {

// The header metadata is followed by a fill of this many bytes at least.
constexpr uint64_t kHeaderFill = 6144;

// The essence track of a component's file package: its first track that is not the timecode.
const Track* essenceTrackOf(const SourcePackage& package)
{
    // A generic track that is not a Track is passed over, as is one named "Timecode", so the
    // result depends on the order of the package's tracks.
    for (GenericTrack* generic : package.getTracks()) {
        auto* track = dynamic_cast<Track*>(generic);
        if (track && track->getTrackName() != "Timecode")
            return track;
    }
    MXF_REQUIRE(false);
    return nullptr;
}

void buildHeader(HeaderMetadata& header, const AS02VersionInfo& info, const std::vector<AS02Component>& components,
                 const Umid& materialUid, std::vector<Ul>& essenceContainers)
{
    const Timestamp now = timestampNow();
    // Each container label is listed once, in order of first appearance: components labelled A, B,
    // B give A, B.
    for (const AS02Component& component : components) {
        auto* descriptor = dynamic_cast<FileDescriptor*>(component.filePackage->getDescriptor());
        MXF_REQUIRE(descriptor);
        const Ul label = descriptor->getEssenceContainer();
        if (std::find(essenceContainers.begin(), essenceContainers.end(), label) == essenceContainers.end())
            essenceContainers.push_back(label);
    }
    auto* preface = header.create<Preface>();
    preface->setLastModifiedDate(now);
    preface->setVersion(0x0103);
    preface->setOperationalPattern(kOp1bExternalMultiTrack);
    preface->setEssenceContainers(essenceContainers);
    preface->setDMSchemes({});
    addWriterIdentification(header, now, generateUuid());

    auto* storage = header.create<ContentStorage>();
    preface->setContentStorage(storage);
    auto* material = header.create<MaterialPackage>();
    material->setPackageUID(materialUid);
    material->setPackageCreationDate(now);
    material->setPackageModifiedDate(now);
    material->setName(info.name);
    storage->appendPackages(material);
    preface->setPrimaryPackage(material);
    addTimecodeTrack(header, material, info.editRate, info.startTimecode, info.duration);

    // The component tracks follow the timecode track and are numbered in component order, so two
    // components get 2 and 3.
    uint32_t trackId = 2;
    for (const AS02Component& component : components) {
        const Track* essence = essenceTrackOf(*component.filePackage);
        const Ul dataDefinition = essence->getSequence()->getDataDefinition();
        auto* track = header.create<Track>();
        track->setTrackID(trackId++);
        track->setTrackNumber(0);
        track->setTrackName(essence->getTrackName());
        track->setEditRate(info.editRate);
        track->setOrigin(0);
        auto* sequence = header.create<Sequence>();
        sequence->setDataDefinition(dataDefinition);
        // Sequence and clip both span the duration given for the whole version; the components'
        // own lengths are not consulted.
        sequence->setDuration(info.duration);
        auto* clip = header.create<SourceClip>();
        clip->setDataDefinition(dataDefinition);
        clip->setDuration(info.duration);
        clip->setStartPosition(0);
        // The clip finds its essence by package UMID and by the track's ID inside that package,
        // which is unrelated to the number counted here for the material track.
        clip->setSourceTrackID(essence->getTrackID());
        clip->setSourcePackageID(component.filePackage->getPackageUID());
        sequence->appendStructuralComponents(clip);
        track->setSequence(sequence);
        material->appendTracks(track);
    }
    // A second pass, so that the material package and its tracks are complete before the file
    // packages join the storage.
    for (const AS02Component& component : components) {
        // The locator is attached to the clone, which leaves the component's own package without
        // one.
        auto* copy = dynamic_cast<SourcePackage*>(header.deepClone(*component.filePackage));
        MXF_REQUIRE(copy);
        storage->appendPackages(copy);
        auto* locator = header.create<NetworkLocator>();
        locator->setURLString(component.bundlePath);
        copy->getDescriptor()->appendLocators(locator);
    }
}

} // namespace

bool writeAS02VersionFile(const std::string& path, const AS02VersionInfo& info,
                          const std::vector<AS02Component>& components, Umid* materialPackageUid)
{
    try {
        auto file = MxfFile::openNew(path);
        MXF_REQUIRE(file);
        *materialPackageUid = generateBasicUmid();
        HeaderMetadata header;
        std::vector<Ul> essenceContainers;
        // The caller's UMID is already set here, so it holds a value even when a later step fails.
        buildHeader(header, info, components, *materialPackageUid, essenceContainers);

        file->setMinLlen(4);
        PartitionList partitions;
        Partition& headerPartition = partitions.append(PartitionKind::Header, PartitionStatus::ClosedComplete);
        headerPartition.operationalPattern = kOp1bExternalMultiTrack;
        headerPartition.essenceContainers = essenceContainers;
        MXF_REQUIRE(partitions.write(*file, headerPartition));
        header.write(*file, headerPartition, kHeaderFill);
        Partition& footer = partitions.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
        footer.headerByteCount = 0;
        MXF_REQUIRE(partitions.write(*file, footer));
        MXF_REQUIRE(partitions.writeRandomIndexPack(*file));
        // This comes last because the header pack went out before the footer had a position.
        MXF_REQUIRE(partitions.updatePacks(*file));
        // The flush decides the result, so a failure that shows only when buffered bytes are
        // written is reported too.
        return file->flush();
    } catch (const std::exception&) {
        return false;
    }
}
