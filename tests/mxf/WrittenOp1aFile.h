#pragma once
// A small OP1a file written with our own layer: a material package with timecode, picture and
// sound tracks, a file package described by CDCI and Wave descriptors in a multiple
// descriptor, and a few frames of uncompressed 4:2:2 pictures and PCM sound. A sound-only
// variant leaves the picture track, its descriptor and its elements out.

#include "mxf/HeaderMetadata.h"
#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/MxfStructuralSets.h"
#include "mxf/MxfDescriptorSets.h"
#include "mxf/PartitionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace written_op1a {

using namespace mxf;

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;
constexpr int64_t kFrames = 3;
constexpr uint32_t kSamplesPerFrame = 1920;
constexpr uint32_t kChannels = 2;
constexpr int64_t kStartTimecode = 10 * 3600 * 25 + 12; // 10:00:00:12 at 25 fps

inline const Ul kPictureContainer = ecUncompressed(0x7f, 0x01);
inline const Key kPictureElement = gcElementKey(kGcPictureItem, 1, 0x02, 1);
inline const Key kSoundElement = gcElementKey(kGcSoundItem, 1, 0x01, 1);

inline std::vector<Ul> essenceContainers(bool withPicture)
{
    if (withPicture)
        return {kPictureContainer, kEcBwfFrameWrapped};
    return {kEcBwfFrameWrapped};
}

// One track of a package: a Track with a Sequence of one component.
template <class Component>
inline Component* addTrack(HeaderMetadata& header, GenericPackage* package, uint32_t trackId, uint32_t trackNumber,
                    const Ul& dataDefinition, const std::string& name)
{
    auto* track = header.create<Track>();
    track->setTrackID(trackId);
    track->setTrackNumber(trackNumber);
    track->setTrackName(name);
    track->setEditRate({25, 1});
    track->setOrigin(0);
    auto* sequence = header.create<Sequence>();
    sequence->setDataDefinition(dataDefinition);
    sequence->setDuration(kFrames);
    auto* component = header.create<Component>();
    component->setDataDefinition(dataDefinition);
    component->setDuration(kFrames);
    sequence->appendStructuralComponents(component);
    track->setSequence(sequence);
    package->appendTracks(track);
    return component;
}

inline Preface* buildHeader(HeaderMetadata& header, const Umid& materialUmid, const Umid& fileUmid,
                            bool withPicture = true)
{
    const Timestamp now = timestampNow();
    auto* preface = header.create<Preface>();
    preface->setLastModifiedDate(now);
    preface->setVersion(0x0102);
    preface->setOperationalPattern(kOp1aMultiTrack);
    preface->setEssenceContainers(essenceContainers(withPicture));
    preface->setDMSchemes({});

    auto* identification = header.create<Identification>();
    identification->initialise();
    identification->setCompanyName("Tessaray");
    identification->setProductName("Tessaray header test");
    identification->setVersionString("1.0");
    identification->setProductUID(generateUuid());
    preface->appendIdentifications(identification);
    header.setGenerationUid(identification->getThisGenerationUID());

    auto* storage = header.create<ContentStorage>();
    preface->setContentStorage(storage);
    auto* material = header.create<MaterialPackage>();
    auto* file = header.create<SourcePackage>();
    storage->appendPackages(material);
    storage->appendPackages(file);
    auto* data = header.create<EssenceContainerData>();
    data->setLinkedPackageUID(fileUmid);
    data->setBodySID(1);
    storage->appendEssenceContainerData(data);
    preface->setPrimaryPackage(material);

    for (GenericPackage* package : {static_cast<GenericPackage*>(material), static_cast<GenericPackage*>(file)}) {
        package->setPackageCreationDate(now);
        package->setPackageModifiedDate(now);
    }
    material->setPackageUID(materialUmid);
    material->setName("header test");
    file->setPackageUID(fileUmid);

    auto* timecode = addTrack<TimecodeComponent>(header, material, 1, 0, kDataDefTimecode12m, "TC1");
    timecode->setRoundedTimecodeBase(25);
    timecode->setStartTimecode(kStartTimecode);
    timecode->setDropFrame(false);
    const struct {
        uint32_t trackId;
        Key element;
        Ul dataDefinition;
        const char* name;
    } essenceTracks[] = {{2, kPictureElement, kDataDefPicture, "V1"}, {3, kSoundElement, kDataDefSound, "A1"}};
    for (const auto& t : essenceTracks) {
        if (!withPicture && t.dataDefinition == kDataDefPicture)
            continue;
        auto* materialClip = addTrack<SourceClip>(header, material, t.trackId, 0, t.dataDefinition, t.name);
        materialClip->setStartPosition(0);
        materialClip->setSourcePackageID(fileUmid);
        materialClip->setSourceTrackID(t.trackId);
        auto* fileClip =
            addTrack<SourceClip>(header, file, t.trackId, trackNumberOfKey(t.element), t.dataDefinition, t.name);
        fileClip->setStartPosition(0);
        fileClip->setSourcePackageID(Umid{});
        fileClip->setSourceTrackID(0);
    }

    auto* multiple = header.create<MultipleDescriptor>();
    multiple->setSampleRate({25, 1});
    multiple->setContainerDuration(kFrames);
    multiple->setEssenceContainer(kEcMultipleWrappings);
    file->setDescriptor(multiple);

    if (withPicture) {
        auto* picture = header.create<CDCIEssenceDescriptor>();
        picture->setLinkedTrackID(2);
        picture->setSampleRate({25, 1});
        picture->setContainerDuration(kFrames);
        picture->setEssenceContainer(kPictureContainer);
        picture->setFrameLayout(0);
        picture->setStoredWidth(kWidth);
        picture->setStoredHeight(kHeight);
        picture->setDisplayWidth(kWidth);
        picture->setDisplayHeight(kHeight);
        picture->setAspectRatio({4, 3});
        picture->setVideoLineMap({0, 0});
        picture->setComponentDepth(8);
        picture->setHorizontalSubsampling(2);
        picture->setVerticalSubsampling(1);
        picture->setColorSiting(0);
        picture->setBlackRefLevel(16);
        picture->setWhiteReflevel(235);
        picture->setColorRange(225);
        multiple->appendSubDescriptorUIDs(picture);
    }

    auto* sound = header.create<WaveAudioDescriptor>();
    sound->setLinkedTrackID(3);
    sound->setSampleRate({25, 1});
    sound->setContainerDuration(kFrames);
    sound->setEssenceContainer(kEcBwfFrameWrapped);
    sound->setAudioSamplingRate({48000, 1});
    sound->setLocked(true);
    sound->setChannelCount(kChannels);
    sound->setQuantizationBits(16);
    sound->setBlockAlign(kChannels * 2);
    sound->setAvgBps(48000 * kChannels * 2);
    multiple->appendSubDescriptorUIDs(sound);
    return preface;
}

// Header partition with the header metadata, a body partition with the frames, a footer with a
// copy of the header metadata, and the random index pack.
// How the essence is laid out: by default each frame's sound element holds kSamplesPerFrame
// samples of silence after its picture.
struct EssenceLayout {
    // Each frame's sample count, the samples numbered by frame.
    std::vector<uint32_t> samples;
    // The sound element first, so that the picture starts elsewhere in packages of other counts.
    bool soundFirst = false;
};

inline void writeFile(const std::string& path, HeaderMetadata& header, bool withPicture = true,
                      const EssenceLayout& layout = {})
{
    auto file = MxfFile::openNew(path);
    ASSERT_TRUE(file);
    PartitionList list;
    Partition* partition = &list.append(PartitionKind::Header, PartitionStatus::ClosedComplete);
    partition->kagSize = 512;
    partition->operationalPattern = kOp1aMultiTrack;
    partition->essenceContainers = essenceContainers(withPicture);
    ASSERT_TRUE(list.write(*file, *partition));
    ASSERT_TRUE(fillToKag(*file, 0, 512));
    header.write(*file, *partition, 4096);

    partition = &list.append(PartitionKind::Body, PartitionStatus::ClosedComplete);
    partition->bodySid = 1;
    ASSERT_TRUE(list.write(*file, *partition));
    ASSERT_TRUE(fillToKag(*file, static_cast<int64_t>(partition->thisPartition), 512));
    std::vector<uint8_t> picture(kWidth * kHeight * 2);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = i % 2 ? 16 + i % 200 : 128; // UYVY: neutral chroma, a luma ramp
    for (int64_t frame = 0; frame < kFrames; ++frame) {
        const bool numbered = !layout.samples.empty();
        const bool first = layout.soundFirst;
        std::vector<uint8_t> sound((numbered ? layout.samples[size_t(frame)] : kSamplesPerFrame) * kChannels * 2, 0);
        for (size_t i = 0; numbered && i < sound.size(); ++i)
            sound[i] = uint8_t(frame * 50 + i);
        if (first) {
            ASSERT_TRUE(writeKl(*file, kSoundElement, sound.size()) && file->write(sound.data(), sound.size()));
        }
        if (withPicture) {
            ASSERT_TRUE(writeKl(*file, kPictureElement, picture.size()) &&
                        file->write(picture.data(), picture.size()));
        }
        if (!first) {
            ASSERT_TRUE(writeKl(*file, kSoundElement, sound.size()) && file->write(sound.data(), sound.size()));
        }
    }

    partition = &list.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
    partition->bodySid = 0;
    ASSERT_TRUE(list.write(*file, *partition));
    ASSERT_TRUE(list.writeRandomIndexPack(*file));
    ASSERT_TRUE(list.updatePacks(*file));
}

} // namespace written_op1a
