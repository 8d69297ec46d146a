#include "writers/opatom/OPAtomAAFWriter.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/Klv.h"
#include "mxf/MxfLog.h"
#include "mxf/PartitionList.h"
#include "utils/PathHelpers.h"
#include "writers/op1a/OP1AWriter.h"
#include "writers/opatom/OPAtomPreface.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include <unistd.h>

using namespace mxf;

namespace {

constexpr uint32_t kAafKag = 256;
constexpr uint8_t kAafMinLlen = 9;
// An editor that opens a clip still recorded takes it as four hours long.
constexpr int32_t kAafExpectedSeconds = 14400;

// A copy of `track` in `headerMetadata` whose Sequence ends with two fillers of no length (as
// editors expect a clip's tracks to), at `rate` when one is given, and with the Sequence and its
// SourceClip `duration` long unless that is 0.
Track* copyTrack(HeaderMetadata& headerMetadata, const Track& track, std::optional<Rational> rate, int64_t duration)
{
    auto* copy = setAs<Track>(headerMetadata.deepClone(track));
    if (rate)
        copy->setEditRate(*rate);
    auto* sequence = setAs<Sequence>(copy->getSequence());
    if (duration != 0) {
        sequence->setDuration(duration);
        sequence->getStructuralComponents().at(0)->setDuration(duration);
    }
    for (int i = 0; i < 2; ++i) {
        auto* filler = headerMetadata.create<Filler>();
        filler->setDataDefinition(sequence->getDataDefinition());
        filler->setDuration(0);
        sequence->appendStructuralComponents(filler);
    }
    return copy;
}

bool hasMetadata(const std::shared_ptr<OPAtomTrack>& track)
{
    return track && track->materialPackage() && track->filePackage() && track->tapePackage() &&
           track->materialTrack() && track->fileTrack() && track->tapeTrack() && track->timecodeTrack();
}

// Readers of an AAF file find the clip's files by their names beside it, and take the clip's
// name for their own files: names made from a template that hold a separator or ".." would send
// them elsewhere.
bool referencesStayBeside(const std::string& aafPath, const std::vector<std::shared_ptr<OPAtomTrack>>& tracks)
{
    const std::string folder = getDirectory(aafPath);
    if (!isSafeNameComponent(getFileName(aafPath)) ||
        !isSafeNameComponent(tracks.front()->materialPackage()->getName()))
        return false;
    for (const auto& track : tracks) {
        if (!isSafeNameComponent(getFileName(track->path())) || getDirectory(track->path()) != folder)
            return false;
    }
    return true;
}

} // namespace

OPAtomAAFWriter::OPAtomAAFWriter(std::string path)
    : m_path(std::move(path))
{
}

OPAtomAAFWriter::~OPAtomAAFWriter()
{
    giveBackBorrowedSets();
}

void OPAtomAAFWriter::giveBackBorrowedSets()
{
    // Only the track that made a set frees it.
    if (m_headerMetadata) {
        for (MetadataSet* set : m_borrowedSets) {
            if (m_headerMetadata->isBorrowed(set))
                m_headerMetadata->removeBorrowed(set);
        }
    }
    m_borrowedSets.clear();
}

bool OPAtomAAFWriter::update(const std::vector<std::shared_ptr<OPAtomTrack>>& tracks, const std::string& tapeName,
                             int32_t knownFrameCount)
{
    giveBackBorrowedSets();
    m_complete = false;
    if (tracks.empty() || !std::all_of(tracks.begin(), tracks.end(), hasMetadata))
        return false;
    try {
        if (!referencesStayBeside(m_path, tracks))
            return false;
        build(tracks, tapeName, knownFrameCount);
        m_complete = true;
        return true;
    } catch (const std::exception&) {
        // What was built stays until the next update; it is not saved.
        return false;
    }
}

void OPAtomAAFWriter::build(const std::vector<std::shared_ptr<OPAtomTrack>>& tracks, const std::string& tapeName,
                            int32_t knownFrameCount)
{
    const OPAtomTrack& first = *tracks.front();
    const Rational editRate = first.fileTrack()->getEditRate();
    const Timestamp created = first.materialPackage()->getPackageCreationDate();
    const int64_t duration = first.materialTrack()->getSequence()->getDuration();

    m_headerMetadata = std::make_unique<AvidHeaderMetadataEx>();
    AvidHeaderMetadataEx& header = *m_headerMetadata;
    header.createDefaultMetaDictionary();
    Preface* preface = createOPAtomPreface(header, created, kAafOperationalPattern);
    ContentStorage* storage = preface->getContentStorage();

    auto* material = header.create<MaterialPackage>();
    storage->appendPackages(material);
    material->appendRef("UserComments", AvidTaggedValue::create(header, "TapeID", tapeName));
    AvidTaggedValue* exported = AvidTaggedValue::create(header, "_EXPORT", "__AttributeList");
    exported->appendAttribute("Duration", int32_t(duration));
    material->appendRef("MobAttributeList", exported);
    material->setName(first.materialPackage()->getName());
    material->setPackageUID(first.materialPackage()->getPackageUID());
    material->setPackageCreationDate(created);
    material->setPackageModifiedDate(created);

    auto* tape = header.create<SourcePackage>();
    storage->appendPackages(tape);
    tape->setName(tapeName);
    tape->setPackageUID(first.tapePackage()->getPackageUID());
    tape->setPackageCreationDate(created);
    tape->setPackageModifiedDate(created);

    if (knownFrameCount != 0) {
        AvidTaggedValue* capture = AvidTaggedValue::create(header, "_EWC_BUNDLE", "__AttributeList");
        capture->appendAttribute("_EWC_EXPECTED_DUR", int32_t{roundRational(editRate)} * kAafExpectedSeconds);
        capture->appendAttribute("_EWC_KNOWN_MEDIA_DUR", knownFrameCount);
        capture->appendAttribute("_EWC_MOD_TIME", 0);
        material->appendRef("MobAttributeList", capture);
        AvidTaggedValue* mob = AvidTaggedValue::create(header, "_OMM_BUNDLE", "__AttributeList");
        mob->appendAttribute("_OMM_MOB_COMPLETE", 0);
        material->appendRef("MobAttributeList", mob);
    }

    for (const auto& track : tracks) {
        Track* materialTrack = copyTrack(header, *track->materialTrack(), editRate, duration);
        material->appendTracks(materialTrack);

        const SourcePackage& source = *track->filePackage();
        auto* filePackage = header.create<SourcePackage>();
        filePackage->setName(source.getName());
        filePackage->setPackageUID(source.getPackageUID());
        filePackage->setPackageCreationDate(source.getPackageCreationDate());
        filePackage->setPackageModifiedDate(source.getPackageModifiedDate());
        // The track's own descriptor with its locator: the codec values and the track file's URL.
        GenericDescriptor* descriptor = source.getDescriptor();
        filePackage->setDescriptor(descriptor);
        m_borrowedSets.push_back(descriptor);
        for (InterchangeObject* locator : descriptor->getLocators())
            m_borrowedSets.push_back(locator);
        storage->appendPackages(filePackage);
        Track* fileTrack = copyTrack(header, *track->fileTrack(), editRate, duration);
        fileTrack->setTrackNumber(materialTrack->getTrackNumber());
        filePackage->appendTracks(fileTrack);

        tape->appendTracks(copyTrack(header, *track->tapeTrack(), std::nullopt, 0));
    }
    tape->appendTracks(setAs<Track>(header.deepClone(*first.timecodeTrack())));
    GenericDescriptor* tapeDescriptor = first.tapePackage()->getDescriptor();
    tape->setDescriptor(tapeDescriptor);
    m_borrowedSets.push_back(tapeDescriptor);

    for (MetadataSet* set : m_borrowedSets)
        header.addBorrowed(set);
    header.createDefaultDictionary(preface);
}

void OPAtomAAFWriter::writeFile(MxfFile& file)
{
    file.setMinLlen(kAafMinLlen);
    PartitionList partitions;
    Partition& header = partitions.append(PartitionKind::Header, PartitionStatus::ClosedComplete);
    header.bodySid = 0;
    header.indexSid = 0;
    header.kagSize = kAafKag;
    header.operationalPattern = kAafOperationalPattern;
    MXF_REQUIRE(partitions.write(file, header));
    MXF_REQUIRE(fillToKag(file, 0, kAafKag));
    m_headerMetadata->write(file, header, 0);

    Partition& footer = partitions.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
    footer.bodySid = 0;
    footer.indexSid = 0;
    MXF_REQUIRE(partitions.write(file, footer));
    MXF_REQUIRE(fillToKag(file, int64_t(footer.thisPartition), kAafKag));
    MXF_REQUIRE(partitions.writeRandomIndexPack(file));
    MXF_REQUIRE(partitions.updatePacks(file));
    MXF_REQUIRE(file.flush());
}

bool OPAtomAAFWriter::save()
{
    // The borrowed sets are given back after every save: a second save would write a header
    // metadata without the descriptors its packages refer to.
    if (!m_complete)
        return false;
    m_complete = false;
    const std::string temporary = m_path + ".tmp";
    bool saved = false;
    try {
        m_mxfFile = MxfFile::openNew(temporary);
        if (!m_mxfFile)
            throw MxfException::format("cannot create %s", temporary.c_str());
        writeFile(*m_mxfFile);
        saved = true;
    } catch (const std::exception&) {
        saved = false;
    }
    giveBackBorrowedSets();
    m_mxfFile.reset();
    // No sync before the rename: on the writer thread it would wait for the essence the disk
    // has still to take, and the rename alone keeps a failed save from touching the AAF file.
    saved = saved && std::rename(temporary.c_str(), m_path.c_str()) == 0;
    if (!saved)
        ::unlink(temporary.c_str());
    return saved;
}
