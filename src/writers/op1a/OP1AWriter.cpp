#include "writers/op1a/OP1AWriter.h"

#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PartitionContents.h"
#include "writers/op1a/MxfIdentificationTexts.h"
#include "writers/op1a/OP1APCMTrack.h"
#include "writers/op1a/OP1ASoundDataTracks.h"
#include "writers/op1a/OP1AIntraTracks.h"
#include "writers/op1a/OP1AMpegTracks.h"

#include <exception>

using namespace mxf;

namespace {

// A fixed identifier of this product in the Identification set.
constexpr Uuid kProductUid = {{0x7e, 0x55, 0xa2, 0x41, 0x0f, 0x3c, 0x4d, 0x8b, 0x9a, 0x61, 0x2c, 0xd0, 0x5b, 0x13, 0xe4, 0x77}};

constexpr uint32_t kIndexSid = 1;
constexpr uint32_t kBodySid = 2;

Rational normaliseEditRate(Rational rate)
{
    if (rate.denominator == 1000) {
        rate.numerator /= 1000;
        rate.denominator = 1;
    }
    return rate;
}

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

} // namespace

uint16_t roundRational(const Rational& rate)
{
    if (rate.denominator == 0)
        return 0;
    return static_cast<uint16_t>(static_cast<float>(rate.numerator) / static_cast<float>(rate.denominator) + 0.5f);
}

int64_t timecodeFrames(const OP1ATimecode& tc, const Rational& editRate)
{
    const int64_t base = roundRational(editRate);
    const int64_t drop = tc.dropFrame ? (base == 60 ? 4 : 2) : 0;
    return base * tc.seconds + (base * 600 - 9 * drop) * (tc.minutes / 10 + 6 * tc.hours) +
           (base * 60 - drop) * (tc.minutes % 10) + tc.frames;
}

void addWriterIdentification(HeaderMetadata& header, const Timestamp& modified, const Uuid& generation)
{
    auto* identification = header.create<Identification>();
    identification->initialise();
    identification->setCompanyName(getMxfCompanyName());
    identification->setProductName(getMxfProductName());
    identification->setVersionString(getMxfVersionString());
    identification->setProductUID(kProductUid);
    identification->setProductVersion({1, 8, 0, 0, 1});
    identification->setToolkitVersion({1, 1, 0, 10, 1});
    identification->setModificationDate(modified);
    identification->setThisGenerationUID(generation);
    header.preface()->appendIdentifications(identification);
}

OP1AWriter::OP1AWriter(MxfFile& file, const Rational& editRate, bool as02Mode, bool dppMode)
    : m_file(file),
      m_editRate(normaliseEditRate(editRate)),
      m_generationUid(generateUuid()),
      m_timestamp(timestampNow()),
      m_indexTable(kIndexSid, kBodySid, m_editRate),
      m_contentPackages(as02Mode || dppMode ? 1 : 512, 4, !(as02Mode || dppMode)),
      m_materialPackageUid(generateBasicUmid()),
      m_filePackageUid(generateBasicUmid()),
      m_as02Mode(as02Mode),
      m_dppMode(dppMode),
      m_essenceContainerLabel(kEcMultipleWrappings)
{
}

OP1AWriter::~OP1AWriter() = default;

OP1ATrack* OP1AWriter::addTrack(const OP1ATrackInfo& info)
{
    const int32_t type = info.essenceType;
    std::unique_ptr<OP1ATrack> track;
    // The picture families whose label the system item and D-10 sound report.
    bool ownLabel = false;
    if (inRange(type, 0, 8)) {
        track = std::make_unique<OP1AXDCAMTrack>(type);
    } else if (inRange(type, 9, 14)) {
        track = std::make_unique<OP1AIMXTrack>(type);
        ownLabel = true;
        m_d10Essence = true;
    } else if (inRange(type, 15, 20) || type == 109) {
        track = std::make_unique<OP1AAVCITrack>(type, info.width, info.height, info.fieldDominance, info.colour);
    } else if (inRange(type, 21, 39)) {
        track = std::make_unique<OP1ADNXTrack>(type, info.width, info.height, info.fieldDominance, info.colour);
        ownLabel = true;
    } else if (inRange(type, 79, 98)) {
        track = std::make_unique<OP1AJ2KTrack>(type, info.force16x9, info.fieldDominance);
        ownLabel = true;
    } else if (inRange(type, 99, 104)) {
        track = std::make_unique<OP1AProResTrack>(type, info.width, info.height, info.fieldDominance, info.colour);
        ownLabel = true;
        m_partitionInterval = int64_t{roundRational(m_editRate)} * 10;
    } else if (type == 105 || type == 106) {
        track = std::make_unique<OP1APCMTrack>(info.samplingRate, info.quantizationBits, info.channelCount, type);
    } else if (type == 107 && inRange(info.aes3ChannelCount, 1, OP1AAES3Track::kMaxChannels)) {
        // Channels beyond the element's eight slots would be lost: no track for them.
        track = std::make_unique<OP1AAES3Track>(m_essenceContainerLabel, info.aes3ChannelCount, info.samplingRate);
    } else if (type == 108) {
        track = std::make_unique<OP1ACCTrack>(info.vbiLines);
    } else {
        // The other codes have no OP1a track.
        return nullptr;
    }
    const Ul dataDefinition = track->getDataDefinition();
    if (dataDefinition == kDataDefPicture) {
        track->trackId = m_pictureCount + 2;
        track->elementNumber = static_cast<uint8_t>(m_pictureCount++);
        if (ownLabel)
            m_essenceContainerLabel = track->getEssenceContainerLabel();
    } else if (dataDefinition == kDataDefSound) {
        track->trackId = m_soundDataCount + 3;
        track->elementNumber = static_cast<uint8_t>(m_soundDataCount++);
    } else {
        track->trackId = m_soundDataCount + 3;
        track->elementNumber = 0;
    }
    m_tracks.push_back(std::move(track));
    m_tracks.back()->elementIndex = static_cast<int32_t>(m_tracks.size());
    return m_tracks.back().get();
}

void OP1AWriter::setDescriptiveMetadata(DppHeaderInfo info)
{
    m_descriptiveMetadata = std::make_unique<OP1ADescriptiveMetadata>(std::move(info));
}

bool OP1AWriter::prepareHeader()
{
    try {
        buildHeaderMetadata();
        if (m_descriptiveMetadata)
            m_descriptiveMetadata->add(*this);
        writeHeaderPartition();
        m_headerWritten = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void addTimecodeTrack(HeaderMetadata& header, GenericPackage* package, const Rational& editRate,
                      const OP1ATimecode& start, int64_t duration)
{
    auto* track = header.create<Track>();
    track->setTrackName("Timecode");
    track->setTrackID(1);
    track->setTrackNumber(0);
    track->setEditRate(editRate);
    track->setOrigin(0);
    auto* sequence = header.create<Sequence>();
    sequence->setDataDefinition(kDataDefTimecode12m);
    sequence->setDuration(duration);
    auto* timecode = header.create<TimecodeComponent>();
    timecode->setDataDefinition(kDataDefTimecode12m);
    timecode->setDuration(duration);
    timecode->setRoundedTimecodeBase(roundRational(editRate));
    timecode->setDropFrame(start.dropFrame != 0);
    timecode->setStartTimecode(timecodeFrames(start, editRate));
    sequence->appendStructuralComponents(timecode);
    track->setSequence(sequence);
    package->appendTracks(track);
}

void OP1AWriter::buildHeaderMetadata()
{
    for (auto& track : m_tracks)
        track->setup(*this);
    m_contentPackages.initSystemItem(m_essenceContainerLabel, m_editRate);
    if (m_contentPackages.systemItemEnabled())
        m_indexTable.addSystemItemElement();
    m_indexTable.finaliseElements();

    m_essenceContainerLabels.clear();
    // D-10 sound and pictures share one container label.
    if (m_d10Essence) {
        m_essenceContainerLabels.insert(m_tracks.front()->getEssenceContainerLabel());
    } else {
        if (m_tracks.size() >= 2)
            m_essenceContainerLabels.insert(kEcMultipleWrappings);
        for (auto& track : m_tracks)
            m_essenceContainerLabels.insert(track->getEssenceContainerLabel());
    }
    const std::vector<Ul> labels(m_essenceContainerLabels.begin(), m_essenceContainerLabels.end());

    m_header = std::make_unique<HeaderMetadata>();
    if (m_dppMode)
        m_header->setGenerationUid(m_generationUid);
    auto* preface = m_header->create<Preface>();
    preface->setLastModifiedDate(m_timestamp);
    preface->setVersion(m_as02Mode || m_dppMode ? 0x0103 : 0x0102);
    preface->setOperationalPattern(labels.size() <= 1 ? kOp1aSingleTrack : kOp1aMultiTrack);
    preface->setEssenceContainers(labels);
    preface->setDMSchemes({});

    addWriterIdentification(*m_header, m_timestamp, m_generationUid);

    auto* storage = m_header->create<ContentStorage>();
    preface->setContentStorage(storage);
    auto* containerData = m_header->create<EssenceContainerData>();
    containerData->setLinkedPackageUID(m_filePackageUid);
    containerData->setIndexSID(kIndexSid);
    containerData->setBodySID(kBodySid);
    storage->appendEssenceContainerData(containerData);

    m_materialPackage = m_header->create<MaterialPackage>();
    m_materialPackage->setPackageUID(m_materialPackageUid);
    m_materialPackage->setPackageCreationDate(m_timestamp);
    m_materialPackage->setPackageModifiedDate(m_timestamp);
    if (!m_name.empty())
        m_materialPackage->setName(m_name);
    storage->appendPackages(m_materialPackage);
    addTimecodeTrack(*m_header, m_materialPackage, m_editRate, m_startTimecode, 0);

    m_filePackage = m_header->create<SourcePackage>();
    m_filePackage->setPackageUID(m_filePackageUid);
    m_filePackage->setPackageCreationDate(m_timestamp);
    m_filePackage->setPackageModifiedDate(m_timestamp);
    storage->appendPackages(m_filePackage);
    preface->setPrimaryPackage(m_filePackage);
    addTimecodeTrack(*m_header, m_filePackage, m_editRate, m_startTimecode, 0);
    if (m_tracks.size() >= 2) {
        auto* multiple = m_header->create<MultipleDescriptor>();
        multiple->setSampleRate(m_editRate);
        multiple->setEssenceContainer(kEcMultipleWrappings);
        m_filePackage->setDescriptor(multiple);
    }
    for (auto& track : m_tracks)
        track->addToPackages(*this);
}

void OP1AWriter::writeHeaderPartition()
{
    m_file.setMinLlen(4);
    // Open and incomplete until the take is closed: a file cut short says that its header
    // metadata (durations unknown) may not be final.
    Partition& header = m_partitions.append(PartitionKind::Header, PartitionStatus::OpenIncomplete);
    header.minorVersion = m_as02Mode || m_dppMode ? 3 : 2;
    header.kagSize = m_contentPackages.kagSize();
    header.indexSid = 0;
    header.bodySid = 0;
    header.operationalPattern = m_header->preface()->getOperationalPattern();
    header.essenceContainers.assign(m_essenceContainerLabels.begin(), m_essenceContainerLabels.end());
    MXF_REQUIRE(m_partitions.write(m_file, header));
    MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(header.thisPartition) + m_file.runIn(), header.kagSize));
    m_header->write(m_file, header, kHeaderReserve);
    MXF_REQUIRE(m_partitions.updatePacks(m_file));
}

Partition& OP1AWriter::startBodyPartition(uint32_t indexSid, uint32_t bodySid, uint64_t bodyOffset)
{
    Partition& body = m_partitions.append(PartitionKind::Body, PartitionStatus::ClosedComplete);
    body.indexSid = indexSid;
    body.bodySid = bodySid;
    body.bodyOffset = bodyOffset;
    body.headerByteCount = 0;
    body.indexByteCount = 0;
    return body;
}

void OP1AWriter::writeDuePartition(uint64_t streamOffset)
{
    const uint32_t kag = m_contentPackages.kagSize();
    if (m_firstPackagePending) {
        m_firstPackagePending = false;
        if (m_indexTable.constantSize()) {
            m_contentPackages.finalizeFirstPackages(m_indexTable);
            Partition& body = startBodyPartition(kIndexSid, kBodySid, streamOffset);
            MXF_REQUIRE(m_partitions.write(m_file, body));
            MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(body.thisPartition) + m_file.runIn(), kag));
            // Without a segment there is nothing to rewrite at close.
            if (m_indexTable.constantSegmentKnown()) {
                m_cbeIndexPosition = m_file.tell();
                m_cbePartition = m_partitions.size() - 1;
            }
            MXF_REQUIRE(m_indexTable.writeSegments(m_file, body, false));
        } else {
            Partition& body = startBodyPartition(0, kBodySid, streamOffset);
            MXF_REQUIRE(m_partitions.write(m_file, body));
            MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(body.thisPartition) + m_file.runIn(), kag));
        }
        return;
    }
    if (m_partitionInterval <= 0 || m_packagesSincePartition < m_partitionInterval || !m_indexTable.canStartPartition())
        return;
    m_packagesSincePartition = 0;
    if (m_indexTable.constantSize())
        return;
    Partition& index = startBodyPartition(kIndexSid, m_as02Mode ? 0 : kBodySid, m_as02Mode ? 0 : streamOffset);
    index.indexByteCount = roundUpToKag(m_indexTable.estimateSegmentsSize(), kag, 4);
    MXF_REQUIRE(m_partitions.write(m_file, index));
    MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(index.thisPartition) + m_file.runIn(), kag));
    MXF_REQUIRE(m_indexTable.writeSegments(m_file, index, true));
    if (m_as02Mode) {
        Partition& body = startBodyPartition(0, kBodySid, streamOffset);
        MXF_REQUIRE(m_partitions.write(m_file, body));
        MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(body.thisPartition) + m_file.runIn(), kag));
    }
}

bool OP1AWriter::seekToFrame(int64_t frame)
{
    if (!m_headerWritten)
        return false;
    // Complete packages are written first, so that every frame before `frame` is in the file.
    bool ok = writeContentPackages(false);
    if (frame < 0 || frame > m_indexTable.duration())
        return false;
    const bool written = !m_indexTable.constantSize() && frame < m_indexTable.heldStart();
    if (written ? !rollBackWrittenIndex(frame) : !m_indexTable.seekToPosition(frame))
        return false;
    m_contentPackages.resetToFrame(frame);
    for (auto& track : m_tracks)
        track->seekToFrame(frame);
    if (m_runFilePosition >= 0) {
        const int64_t position = m_runFilePosition + (m_indexTable.streamOffset() - m_runStreamOffset);
        ok = m_file.truncate(position) && ok;
        m_packagesSincePartition = frame - m_indexTable.heldStart();
    }
    return ok;
}

bool OP1AWriter::rollBackWrittenIndex(int64_t frame)
{
    if (!m_file.flush())
        return false;
    // The written entries, each with the partition that holds it.
    struct Written {
        mxf::IndexEntry entry;
        size_t partition;
    };
    std::map<int64_t, Written> entries;
    for (size_t p = 0; p < m_partitions.size(); ++p) {
        if (m_partitions[p].indexSid == 0)
            continue;
        std::vector<IndexTableSegment> segments;
        if (!readPartitionIndexSegments(m_file, m_partitions[p], &segments))
            return false;
        for (IndexTableSegment& segment : segments)
            for (size_t i = 0; i < segment.indexEntries.size(); ++i)
                entries[segment.indexStartPosition + static_cast<int64_t>(i)] = {std::move(segment.indexEntries[i]), p};
    }
    const auto target = entries.find(frame);
    if (target == entries.end())
        return false;
    const uint64_t streamOffset = target->second.entry.streamOffset;
    // The partition whose essence holds the frame stays; the ones after it go, and the entries
    // they held for earlier frames are held again.
    size_t essence = 0;
    for (size_t p = 0; p < m_partitions.size(); ++p)
        if (m_partitions[p].bodySid == kBodySid && m_partitions[p].bodyOffset <= streamOffset)
            essence = p;
    int64_t essenceStart = 0;
    if (essence == 0 || !findEssenceStart(m_file, m_partitions[essence], &essenceStart))
        return false;
    std::vector<mxf::IndexEntry> held;
    int64_t heldStart = frame;
    for (auto it = entries.begin(); it != target; ++it) {
        if (it->second.partition <= essence)
            continue;
        if (held.empty())
            heldStart = it->first;
        held.push_back(std::move(it->second.entry));
    }
    m_indexTable.restoreHeld(heldStart, held, static_cast<int64_t>(streamOffset));
    m_partitions.dropAfter(essence);
    m_runStreamOffset = static_cast<int64_t>(m_partitions[essence].bodyOffset);
    m_runFilePosition = essenceStart;
    return true;
}

bool OP1AWriter::writeContentPackages(bool final)
{
    if (!m_headerWritten)
        return false;
    // A constant-size picture holds the first package until the second is complete, so that
    // the index segment's EditUnitByteCount and delta entries are known before it is written.
    if (!final && m_firstPackagePending && m_indexTable.pairFirstPackages() && !m_contentPackages.isReadyToWrite())
        return true;
    bool ok = true;
    while (m_contentPackages.isFirstPendingComplete()) {
        const size_t partitions = m_partitions.size();
        const int64_t streamOffset = m_indexTable.streamOffset();
        try {
            writeDuePartition(static_cast<uint64_t>(streamOffset));
        } catch (const std::exception&) {
            ok = false;
        }
        if (m_partitions.size() != partitions) {
            m_runStreamOffset = streamOffset;
            m_runFilePosition = m_file.tell();
        }
        ok = m_contentPackages.writeNextPackage(m_file, m_indexTable) && ok;
        if (m_partitionInterval > 0)
            ++m_packagesSincePartition;
    }
    return ok;
}

void OP1AWriter::updateDurations()
{
    const int64_t duration = m_indexTable.duration();
    for (GenericPackage* package : {static_cast<GenericPackage*>(m_materialPackage), static_cast<GenericPackage*>(m_filePackage)}) {
        for (GenericTrack* generic : package->getTracks()) {
            auto* track = dynamic_cast<Track*>(generic);
            if (!track)
                continue;
            track->setOrigin(0);
            auto* sequence = dynamic_cast<Sequence*>(track->getSequence());
            if (!sequence)
                continue;
            const auto components = sequence->getStructuralComponents();
            if (sequence->getDuration() <= 0) {
                sequence->setDuration(duration);
                if (!components.empty())
                    components.front()->setDuration(duration);
            }
            if (components.size() == 1)
                if (auto* timecode = dynamic_cast<TimecodeComponent*>(components.front())) {
                    timecode->setRoundedTimecodeBase(roundRational(m_editRate));
                    timecode->setDropFrame(m_startTimecode.dropFrame != 0);
                    timecode->setStartTimecode(timecodeFrames(m_startTimecode, m_editRate));
                }
        }
    }
    if (auto* descriptor = dynamic_cast<FileDescriptor*>(m_filePackage->getDescriptor())) {
        descriptor->setContainerDuration(duration);
        if (auto* multiple = dynamic_cast<MultipleDescriptor*>(descriptor))
            for (GenericDescriptor* sub : multiple->getSubDescriptorUIDs())
                if (auto* file = dynamic_cast<FileDescriptor*>(sub))
                    file->setContainerDuration(duration);
    }
}

bool OP1AWriter::completeWrite()
{
    if (!m_headerWritten)
        return false;
    // Whatever the last packages gave, the file is finished so that tools can read it: a
    // failure is still reported.
    bool ok = writeContentPackages(true);
    // Packages that never completed (sound cut short) are dropped.
    m_contentPackages.resetToFrame(m_contentPackages.frameCounter());
    try {
        for (auto& track : m_tracks)
            track->finish();
        updateDurations();
        const uint32_t kag = m_contentPackages.kagSize();
        if (!m_indexTable.constantSize() && m_indexTable.hasSegmentsToWrite()) {
            Partition& index = startBodyPartition(kIndexSid, 0, 0);
            MXF_REQUIRE(m_partitions.write(m_file, index));
            MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(index.thisPartition) + m_file.runIn(), kag));
            MXF_REQUIRE(m_indexTable.writeSegments(m_file, index, true));
        }
        Partition& footer = m_partitions.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
        footer.indexSid = 0;
        footer.bodySid = 0;
        footer.bodyOffset = 0;
        footer.headerByteCount = 0;
        footer.indexByteCount = 0;
        MXF_REQUIRE(m_partitions.write(m_file, footer));
        MXF_REQUIRE(fillToKag(m_file, static_cast<int64_t>(footer.thisPartition) + m_file.runIn(), kag));
        MXF_REQUIRE(m_partitions.writeRandomIndexPack(m_file));
        if (m_descriptiveMetadata)
            m_descriptiveMetadata->completeSegmentation(*this);
        m_header->rewrite(m_file);
        m_partitions[0].status = PartitionStatus::ClosedComplete;
        if (m_cbeIndexPosition >= 0) {
            MXF_REQUIRE(m_file.seek(m_cbeIndexPosition));
            MXF_REQUIRE(m_indexTable.writeSegments(m_file, m_partitions[m_cbePartition], true));
        }
        MXF_REQUIRE(m_partitions.updatePacks(m_file));
        MXF_REQUIRE(m_file.flush());
    } catch (const std::exception&) {
        return false;
    }
    return ok;
}
