// The header metadata of an OP-Atom track file: Preface with two Identifications, the clip's
// material package, this file's source package, the clip's tape package with its timecode
// track, the essence container data, and the Avid meta-dictionary and dictionary.

#include "writers/opatom/OPAtomTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfLog.h"
#include "mxf/PackageUtils.h"
#include "writers/opatom/OPAtomFileNames.h"
#include "writers/opatom/OPAtomPreface.h"

using namespace mxf;

namespace {

// The tape and timecode tracks cover 120 hours (432000 seconds).
constexpr int64_t kTapeSeconds = 432000;
// Kept away from the IDs of the other tape tracks, which are the clip's 1-based track numbers: an
// ID has to be unique within its package.
constexpr uint32_t kTimecodeTrackId = 1001;

// Gives `package` a new track that has no Sequence yet; the caller has to set one.
Track* createTrack(HeaderMetadata& header, GenericPackage* package, uint32_t trackId, uint32_t trackNumber,
                   const Rational& editRate)
{
    auto* track = header.create<Track>();
    package->appendTracks(track);
    // An empty name with its terminator: readers refuse a string item of no bytes.
    track->setRawItem(track->itemDef("TrackName").key, {0, 0});
    track->setTrackID(trackId);
    track->setTrackNumber(trackNumber);
    track->setEditRate(editRate);
    track->setOrigin(0);
    return track;
}

} // namespace

// Durations of a sound file therefore count samples, not frames: one second is 48000 units,
// against 25 for a picture track at 25/1.
Rational OPAtomTrack::essenceRate() const
{
    return isPicture() ? m_params.editRate : Rational{48000, 1};
}

// The track ID is the track's place in the clip, not `trackNumber`, and is the same in the
// material, file and tape packages. That is why the clip can use the same number as its source
// track ID: material track 3 leads to track 3 of the file package, and that one to track 3 of the
// tape package. An ID changed in one package alone would break this chain.
Track* OPAtomTrack::addSourceClipTrack(GenericPackage* package, uint32_t trackNumber, const Rational& editRate,
                                       int64_t duration, const Umid& sourcePackage)
{
    const Ul dataDefinition = isPicture() ? kLegacyDataDefPicture : kLegacyDataDefSound;
    Track* track = createTrack(*m_header, package, uint32_t(m_params.trackNumber), trackNumber, editRate);
    auto* sequence = m_header->create<Sequence>();
    sequence->setDataDefinition(dataDefinition);
    // Sequence and clip take the same value because the clip is the only component, and a Sequence
    // lasts as long as its components together.
    sequence->setDuration(duration);
    track->setSequence(sequence);
    auto* clip = m_header->create<SourceClip>();
    clip->setDataDefinition(dataDefinition);
    clip->setDuration(duration);
    clip->setStartPosition(0);
    clip->setSourcePackageID(sourcePackage);
    clip->setSourceTrackID(uint32_t(m_params.trackNumber));
    sequence->appendStructuralComponents(clip);
    return track;
}

// Refers to the file package by its UMID alone, so it can run before addFilePackage has made that
// package. The Preface has to exist already.
void OPAtomTrack::addMaterialPackage(const Timestamp& created, const Umid& materialUmid, const Umid& fileUmid,
                                     const std::string& tapeName)
{
    m_materialPackage = m_header->create<MaterialPackage>();
    m_preface->getContentStorage()->appendPackages(m_materialPackage);
    m_materialPackage->setPackageUID(materialUmid);
    m_materialPackage->setName(m_params.clipName);
    m_materialPackage->setPackageCreationDate(created);
    m_materialPackage->setPackageModifiedDate(created);
    m_materialPackage->appendRef("UserComments", AvidTaggedValue::create(*m_header, "TapeID", tapeName));
    // The creation date is stored a second time as separate whole numbers, attributes of one
    // tagged value. The fraction is written as 0, so this copy is exact to the second only.
    AvidTaggedValue* createDate = AvidTaggedValue::create(*m_header, "_AAF_CREATE_DATE", "__AttributeList");
    const std::pair<const char*, int32_t> fields[] = {
        {"_DATE_YEAR", created.year},     {"_DATE_MONTH", created.month},   {"_DATE_DAY", created.day},
        {"_TIME_HOUR", created.hour},     {"_TIME_MINUTE", created.minute}, {"_TIME_SECOND", created.second},
        {"_TIME_FRACTION", 0},
    };
    for (const auto& [name, value] : fields)
        createDate->appendAttribute(name, value);
    m_materialPackage->appendRef("MobAttributeList", createDate);

    const Rational rate = essenceRate();
    // With editWhileCapture the duration starts at four hours, 360000 units at 25/1 or 691200000
    // for sound, and otherwise at 0, until setDurations puts in what was written.
    m_materialTrack = addSourceClipTrack(m_materialPackage, uint32_t(m_params.trackIndex), rate,
                                         fourHourPreset(rate), fileUmid);
}

void OPAtomTrack::addFilePackage(const Timestamp& created, const Umid& fileUmid, const Umid& tapeUmid)
{
    m_filePackage = m_header->create<SourcePackage>();
    m_preface->getContentStorage()->appendPackages(m_filePackage);
    m_filePackage->setPackageUID(fileUmid);
    m_filePackage->setName(m_params.clipName);
    m_filePackage->setPackageCreationDate(created);
    m_filePackage->setPackageModifiedDate(created);
    const Rational rate = essenceRate();
    // Unlike the material and tape tracks, which are numbered by trackIndex, the file track takes
    // its number from the essence element key, which is how a reader matches the track to its
    // essence KLV.
    m_fileTrack = addSourceClipTrack(m_filePackage, essenceTrackNumber(), rate, fourHourPreset(rate), tapeUmid);

    GenericDescriptor* descriptor = createDescriptor();
    // Made from m_basePath, not from the current path, so running this again would not add the
    // suffix twice. It has to precede the locator, which stores this path as a URL.
    m_params.path = opAtomTrackFilePath(m_basePath, isPicture(), m_params.trackIndex);
    fillDescriptor(descriptor);
    m_filePackage->setDescriptor(descriptor);
    // Done after fillDescriptor, so this value replaces any offset set there. The cast gives null
    // for other kinds of descriptor, which are left as they are.
    if (auto* cdci = dynamic_cast<AvidCDCIEssenceDescriptor*>(descriptor))
        cdci->setDataOffset(uint32_t(kEssenceOffset));
    auto* locator = m_header->create<NetworkLocator>();
    descriptor->appendLocators(locator);
    locator->setURLString(fileUrlOf(m_params.path));
}

void OPAtomTrack::addTapePackage(const Timestamp& created, const Umid& tapeUmid, const std::string& tapeName)
{
    m_tapePackage = m_header->create<SourcePackage>();
    m_preface->getContentStorage()->appendPackages(m_tapePackage);
    // A recording without a tape name: an empty name with its terminator, as for track names.
    if (tapeName.empty())
        m_tapePackage->setRawItem(m_tapePackage->itemDef("Name").key, {0, 0});
    else
        m_tapePackage->setName(tapeName);
    m_tapePackage->setPackageUID(tapeUmid);
    m_tapePackage->setPackageCreationDate(created);
    m_tapePackage->setPackageModifiedDate(created);
    auto* tape = m_header->create<TapeDescriptor>();
    tape->setVideoSignal(1);
    m_tapePackage->setDescriptor(tape);

    const uint32_t rounded = roundRational(m_params.editRate);
    // At 25/1 this is 25 * 432000 = 10800000 frames. A fractional rate counts with its rounded
    // value, matching the rounded timecode base set below.
    const int64_t tapeLength = int64_t{rounded} * kTapeSeconds;
    // The null UMID ends the source chain, as the tape has no source of its own. This track runs
    // at the clip's edit rate even in a sound file, whose material and file tracks run at 48000/1.
    m_tapeTrack = addSourceClipTrack(m_tapePackage, uint32_t(m_params.trackIndex), m_params.editRate, tapeLength, Umid{});

    // The timecode component sits in a Sequence, as in the tape's other tracks, where every
    // reader of source packages looks for a track's components.
    m_timecodeTrack = createTrack(*m_header, m_tapePackage, kTimecodeTrackId, 1, m_params.editRate);
    auto* sequence = m_header->create<Sequence>();
    sequence->setDataDefinition(kDataDefTimecode12m);
    sequence->setDuration(tapeLength);
    m_timecodeTrack->setSequence(sequence);
    auto* timecode = m_header->create<TimecodeComponent>();
    timecode->setDataDefinition(kDataDefTimecode12m);
    timecode->setDuration(tapeLength);
    timecode->setRoundedTimecodeBase(uint16_t(rounded));
    timecode->setDropFrame(m_params.startTimecode.dropFrame != 0);
    // The component holds its start as one frame count: 01:00:00:00 at 25/1 is 90000.
    timecode->setStartTimecode(timecodeFrames(m_params.startTimecode, m_params.editRate));
    sequence->appendStructuralComponents(timecode);
}

// The order matters: the three package steps add to the content storage of m_preface, so the
// Preface comes first. The packages refer to each other by UMID, which is why all the UMIDs must
// be known before the first package is built. The track and package pointers kept as members
// belong to the m_header made here.
void OPAtomTrack::buildHeaderMetadata(const Timestamp& created, const Umid& materialUmid, const Umid& tapeUmid,
                                      const Umid& fileUmid, const std::string& tapeName)
{
    m_header = std::make_unique<AvidHeaderMetadataEx>();
    m_header->createDefaultMetaDictionary();

    m_preface = createOPAtomPreface(*m_header, created, m_operationalPattern);
    m_preface->set<Rational>("ProjectEditRate", m_params.editRate);

    addMaterialPackage(created, materialUmid, fileUmid, tapeName);
    addFilePackage(created, fileUmid, tapeUmid);
    addTapePackage(created, tapeUmid, tapeName);

    // Ties the file package to its data in the file: stream 1 is the essence, stream 2 the index
    // segment.
    auto* essenceData = m_header->create<EssenceContainerData>();
    essenceData->setLinkedPackageUID(fileUmid);
    essenceData->setBodySID(1);
    essenceData->setIndexSID(2);
    m_preface->getContentStorage()->appendEssenceContainerData(essenceData);

    m_header->createDefaultDictionary(m_preface);
}
