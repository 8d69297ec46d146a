#include "writers/opatom/OPAtomTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/Klv.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfPictureColour.h"
#include "mxf/UmidService.h"
#include "writers/op1a/OP1APictureTracks.h"

#include <algorithm>
#include <exception>

using namespace mxf;

namespace {

constexpr uint32_t kHeaderKag = 256;
constexpr uint32_t kBodyKag = 0x20000;
constexpr uint32_t kBodySid = 1;
constexpr uint32_t kIndexSid = 2;
// The essence KL (16-byte key, 9-byte length) ends exactly on the KAG after its partition pack.
constexpr uint8_t kEssenceLlen = 9;
constexpr int64_t kEssenceKlSize = 16 + kEssenceLlen;
// The essence KL (and, in the footer, the index segment) starts this far before the end of its
// partition's first KAG: the body partition lies 0x20 past a 128 KiB boundary, so the essence
// itself starts on one, at 0x60000.
constexpr int64_t kBeforeKag = 57;
constexpr int64_t kFourHours = 14400;
// What completion writes after the essence besides the index entries: the fills to the body's
// and the footer's KAG, the footer pack, the index segment's header and the random index pack,
// and room to spare for the clip's AAF file, written after the track files.
constexpr int64_t kClosingBytes = 3 * int64_t{kBodyKag} + (1 << 20);
constexpr int64_t kIndexEntryBytes = 11;
constexpr size_t kDayOfEntries = 24 * 3600 * 30;

} // namespace

OPAtomTrack::OPAtomTrack(const OPAtomTrackParams& params)
    : m_params(params)
    , m_basePath(params.path)
{
}

OPAtomTrack::~OPAtomTrack()
{
    giveBackBorrowedSets();
}

GenericDescriptor* OPAtomTrack::fileDescriptor() const
{
    return m_filePackage ? m_filePackage->getDescriptor() : nullptr;
}

GenericDescriptor* OPAtomTrack::tapeDescriptor() const
{
    return m_tapePackage ? m_tapePackage->getDescriptor() : nullptr;
}

int64_t OPAtomTrack::essenceDataOffset() const
{
    return m_essenceKlOffset + kEssenceKlSize;
}

int32_t OPAtomTrack::rateNumerator() const
{
    return m_params.editRate.denominator == 1 ? m_params.editRate.numerator * 1000 : m_params.editRate.numerator;
}

uint32_t OPAtomTrack::essenceTrackNumber() const
{
    const Key key = essenceElementKey();
    return uint32_t(loadBE(key.bytes + 12, 4));
}

int64_t OPAtomTrack::fourHourPreset(const Rational& rate) const
{
    return m_params.editWhileCapture ? int64_t{roundRational(rate)} * kFourHours : 0;
}

GenericDescriptor* OPAtomTrack::createDescriptor()
{
    return m_header->createAs<AvidCDCIEssenceDescriptor>();
}

void OPAtomTrack::fillCommonPictureValues(GenericPictureEssenceDescriptor* descriptor) const
{
    descriptor->setLinkedTrackID(uint32_t(m_params.trackNumber));
    descriptor->setSampleRate(m_params.editRate);
    descriptor->setSampledXOffset(0);
    descriptor->setSampledYOffset(0);
    descriptor->setDisplayXOffset(0);
    descriptor->setDisplayYOffset(0);
    // RGB descriptors have no subsampling.
    if (auto* cdci = dynamic_cast<CDCIEssenceDescriptor*>(descriptor))
        cdci->setHorizontalSubsampling(2);
    descriptor->setAspectRatio({16, 9});
    descriptor->setEssenceContainer(kAafKlvEssenceContainer);
    descriptor->setContainerDuration(fourHourPreset(m_params.editRate));
}

void OPAtomTrack::presetFrameIndexOffsets(AvidCDCIEssenceDescriptor* descriptor)
{
    descriptor->setOffsetToFrameIndexes(0);
    descriptor->setOffsetToFrameIndexes64(0);
}

void OPAtomTrack::setLevels(CDCIEssenceDescriptor* descriptor, uint32_t depth, uint32_t black, uint32_t white,
                            uint32_t range)
{
    descriptor->setComponentDepth(depth);
    descriptor->setBlackRefLevel(black);
    descriptor->setWhiteReflevel(white);
    descriptor->setColorRange(range);
}

void OPAtomTrack::setScaledLevels(CDCIEssenceDescriptor* descriptor, uint32_t depth)
{
    const uint32_t shift = depth > 8 ? depth - 8 : 0;
    setLevels(descriptor, depth, 16u << shift, 255u << shift, 239u << shift);
}

void OPAtomTrack::setColour(CDCIEssenceDescriptor* descriptor) const
{
    constexpr uint8_t kSitingCosited = 0;
    constexpr uint8_t kSitingRec601 = 4;
    const int32_t lines = m_params.storedHeight * (m_params.interlaced ? 2 : 1);
    const PictureColour colour = givenOrRasterColour(m_params.colour, lines);
    setPictureColour(*descriptor, colour);
    descriptor->setColorSiting(colour.matrix == int32_t(ColourMatrix::Bt601) ? kSitingRec601 : kSitingCosited);
}

void OPAtomTrack::setPictureGeometry(GenericPictureEssenceDescriptor* descriptor, const OPAtomPictureGeometry& geometry)
{
    descriptor->setStoredWidth(geometry.storedWidth);
    descriptor->setStoredHeight(geometry.storedHeight);
    descriptor->setSampledWidth(geometry.sampledWidth);
    descriptor->setSampledHeight(geometry.sampledHeight);
    descriptor->setDisplayWidth(geometry.displayWidth);
    descriptor->setDisplayHeight(geometry.displayHeight);
    descriptor->setVideoLineMap({geometry.firstLine, geometry.secondLine});
    descriptor->setFrameLayout(geometry.frameLayout);
}

std::vector<int32_t> OPAtomTrack::rasterLineMap() const
{
    const bool interlaced = m_params.interlaced != 0;
    return videoLineMapOf(m_params.storedHeight * (interlaced ? 2 : 1), interlaced);
}

void OPAtomTrack::setPictureSize(GenericPictureEssenceDescriptor* descriptor, uint32_t width, uint32_t height)
{
    descriptor->setStoredWidth(width);
    descriptor->setSampledWidth(width);
    descriptor->setDisplayWidth(width);
    descriptor->setStoredHeight(height);
    descriptor->setSampledHeight(height);
    descriptor->setDisplayHeight(height);
}

bool OPAtomTrack::createMetadata(const Timestamp& created, const Umid& materialUmid, const Umid& tapeUmid,
                                 const Ul& operationalPattern, const std::string& tapeName)
{
    m_operationalPattern = operationalPattern;
    const std::optional<Umid> fileUmid = UmidService::instance().requestUmid();
    if (!fileUmid)
        return false;
    giveBackBorrowedSets();
    try {
        buildHeaderMetadata(created, materialUmid, tapeUmid, *fileUmid, tapeName);
        return true;
    } catch (const std::exception&) {
        // A name that is not UTF-8, say: the track has no metadata and cannot be started.
        m_header.reset();
        m_preface = nullptr;
        return false;
    }
}

void OPAtomTrack::borrow(GenericPackage* package, const std::vector<Track*>& tracks, const Track* own)
{
    for (Track* track : tracks) {
        if (track == own)
            continue;
        package->appendTracks(track);
        auto* sequence = setAs<Sequence>(track->getSequence());
        m_borrowedSets.push_back(track);
        m_borrowedSets.push_back(sequence);
        m_borrowedSets.push_back(sequence->getStructuralComponents().at(0));
    }
}

bool OPAtomTrack::addClipTracks(const std::vector<Track*>& materialTracks, const std::vector<Track*>& tapeTracks)
{
    if (!m_header)
        return false;
    try {
        borrow(m_materialPackage, materialTracks, m_materialTrack);
        borrow(m_tapePackage, tapeTracks, m_tapeTrack);
        for (MetadataSet* set : m_borrowedSets)
            m_header->addBorrowed(set);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void OPAtomTrack::giveBackBorrowedSets()
{
    // Only the track that made a set frees it.
    if (m_header) {
        for (MetadataSet* set : m_borrowedSets) {
            if (m_header->isBorrowed(set))
                m_header->removeBorrowed(set);
        }
    }
    m_borrowedSets.clear();
}

Key OPAtomTrack::startingEssenceKey() const
{
    Key key = essenceElementKey();
    // An editor reading the file while it grows knows the essence by this key.
    if (m_params.editWhileCapture) {
        for (int i = 12; i < 16; ++i)
            key.bytes[i] = 0xff;
    }
    return key;
}

void OPAtomTrack::writeStart()
{
    m_file = MxfFile::openNew(m_params.path);
    if (!m_file)
        throw MxfException::format("cannot create %s", m_params.path.c_str());
    m_file->setMinLlen(kEssenceLlen);

    m_partitions = PartitionList();
    // Closed and complete only once completion has written everything.
    Partition& header = m_partitions.append(PartitionKind::Header, PartitionStatus::OpenIncomplete);
    header.bodySid = 0;
    header.indexSid = 0;
    header.operationalPattern = m_operationalPattern;
    header.kagSize = kHeaderKag;
    if (const std::optional<Ul> label = essenceContainerLabel()) {
        header.appendEssenceContainer(*label);
        std::vector<Ul> labels = m_preface->getEssenceContainers();
        labels.push_back(*label);
        m_preface->setEssenceContainers(labels);
    }
    MXF_REQUIRE(m_partitions.write(*m_file, header));
    MXF_REQUIRE(fillToKag(*m_file, 0, kHeaderKag));
    m_headerMetadataOffset = m_file->tell();
    m_header->writeUpTo(*m_file, header, kBodyPartitionOffset);

    Partition& body = m_partitions.append(m_params.editWhileCapture ? PartitionKind::Footer : PartitionKind::Body,
                                          m_params.editWhileCapture ? PartitionStatus::ClosedIncomplete
                                                                    : PartitionStatus::OpenIncomplete);
    body.bodySid = kBodySid;
    body.indexSid = 0;
    body.kagSize = kBodyKag;
    body.headerByteCount = 0;
    body.indexByteCount = 0;
    MXF_REQUIRE(m_partitions.write(*m_file, body));
    m_bodyPackEnd = m_file->tell();
    MXF_REQUIRE(fillToPosition(*m_file, kBodyPartitionOffset + kBodyKag - kBeforeKag));

    m_essenceKlOffset = m_file->tell();
    MXF_REQUIRE(writeFixedKl(*m_file, startingEssenceKey(), kEssenceLlen, 0));
    // The packs count the header metadata before any essence follows, and reach the disk first,
    // so that a file ended before its first refresh opens with its header whole.
    MXF_REQUIRE(m_partitions.updatePacks(*m_file));
    MXF_REQUIRE(m_file->flush());
    m_started = true;
}

bool OPAtomTrack::startFile()
{
    if (!m_header)
        return false;
    m_started = false;
    try {
        writeStart();
        return true;
    } catch (const std::exception&) {
        // What was written stays; the file is closed when the track goes.
        return false;
    }
}

bool OPAtomTrack::writeEssence(const uint8_t* data, size_t size, uint32_t units)
{
    if (!m_started || (size > 0 && !m_file->write(data, size)))
        return false;
    m_bytesWritten += size;
    m_framesWritten += units;
    return true;
}

bool OPAtomTrack::writeIndexedFrame(const uint8_t* data, size_t size, OPAtomIndexEntry entry)
{
    entry.streamOffset = m_bytesWritten;
    if (!writeEssence(data, size, 1))
        return false;
    m_indexEntries.push_back(entry);
    return true;
}

void OPAtomTrack::reserveIndexEntries()
{
    m_indexEntries.reserve(kDayOfEntries);
}

void OPAtomTrack::writeEntryIndexSegment(MxfFile& file, IndexTableSegment& segment, uint32_t copies)
{
    // Readers know the form of two entries a frame by its closing entry at the end of the
    // essence; in the form of one a frame every entry is a frame's, as many as the duration.
    const bool closed = copies > 1;
    const uint32_t count = uint32_t(m_indexEntries.size()) * copies + (closed ? 1 : 0);
    segment.indexDuration = int64_t(m_indexEntries.size());
    MXF_REQUIRE(writeIndexTableSegmentHeader(file, segment, 0, count));
    MXF_REQUIRE(writeAvidIndexEntryArrayHeader(file, 0, 0, count));
    auto writeEntry = [&file](const OPAtomIndexEntry& entry) {
        IndexEntry written;
        written.temporalOffset = entry.temporalOffset;
        written.keyFrameOffset = entry.keyFrameOffset;
        written.flags = entry.flags;
        written.streamOffset = entry.streamOffset;
        MXF_REQUIRE(writeIndexEntry(file, written, 0, 0));
    };
    for (const OPAtomIndexEntry& entry : m_indexEntries) {
        for (uint32_t i = 0; i < copies; ++i)
            writeEntry(entry);
    }
    if (closed)
        writeEntry({0, 0, kIndexRandomAccess, m_bytesWritten});
}

bool OPAtomTrack::setDurations()
{
    if (m_framesWritten == 0)
        return true;
    if (!m_header)
        return false;
    try {
        finishDescriptor();
        for (Track* track : {m_materialTrack, m_fileTrack}) {
            auto* sequence = setAs<Sequence>(track->getSequence());
            sequence->setDuration(m_framesWritten);
            sequence->getStructuralComponents().at(0)->setDuration(m_framesWritten);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void OPAtomTrack::finishDescriptor()
{
    auto* descriptor = dynamic_cast<AvidCDCIEssenceDescriptor*>(fileDescriptor());
    if (!descriptor)
        return;
    if (m_indexEntries.empty()) {
        descriptor->setFrameSampleSize(int32_t(m_bytesWritten / m_framesWritten));
        descriptor->setImageSize(int32_t(uint32_t(m_bytesWritten)));
    }
    descriptor->setContainerDuration(m_framesWritten);
}

void OPAtomTrack::writeIndexSegment(MxfFile& file, IndexTableSegment& segment)
{
    if (m_framesWritten != 0) {
        segment.editUnitByteCount = uint32_t(m_bytesWritten / m_framesWritten);
        segment.indexDuration = m_framesWritten;
    }
    MXF_REQUIRE(writeAvidIndexTableSegmentHeader(file, segment));
}

std::vector<uint8_t> OPAtomTrack::indexSegmentBytes()
{
    IndexTableSegment segment;
    segment.instanceUid = generateUuid();
    segment.bodySid = kBodySid;
    segment.indexSid = kIndexSid;
    // The edit unit of the essence: a sound track's is one sample.
    segment.indexEditRate = essenceRate();
    std::unique_ptr<MxfFile> bytes = MxfFile::openMemory();
    bytes->setMinLlen(kEssenceLlen);
    writeIndexSegment(*bytes, segment);
    return bytes->memoryBytes();
}

void OPAtomTrack::writeRefresh()
{
    const int64_t essenceEnd = essenceDataOffset() + int64_t(m_bytesWritten);
    const std::vector<uint8_t> index = indexSegmentBytes();
    // The index and a fill after it end at the essence KL.
    const int64_t room = m_essenceKlOffset - m_bodyPackEnd;
    const auto size = int64_t(index.size());
    if (size != room && size + kEssenceKlSize > room)
        throw MxfException::format("the index of %s no longer fits before its essence", m_params.path.c_str());
    // The essence is on the disk before anything that describes it.
    MXF_REQUIRE(m_file->flush());
    Partition& body = m_partitions[1];
    body.indexSid = kIndexSid;
    MXF_REQUIRE(m_file->seek(m_bodyPackEnd));
    MXF_REQUIRE(markIndexStart(*m_file, body));
    MXF_REQUIRE(m_file->write(index.data(), index.size()));
    MXF_REQUIRE(fillToPosition(*m_file, m_essenceKlOffset));
    MXF_REQUIRE(markIndexEnd(*m_file, body));
    MXF_REQUIRE(writeFixedKl(*m_file, essenceElementKey(), kEssenceLlen, m_bytesWritten));
    m_header->rewrite(*m_file);
    MXF_REQUIRE(m_partitions.updatePacks(*m_file));
    MXF_REQUIRE(m_file->flush());
    MXF_REQUIRE(m_file->seek(essenceEnd));
}

bool OPAtomTrack::refreshFile()
{
    // A clip edited while it grows is read as such: its growing form stays until completion.
    if (!m_started || m_params.editWhileCapture)
        return false;
    try {
        writeRefresh();
        return true;
    } catch (const std::exception&) {
        // A refresh cut short may leave the file between two refreshes: no more are made.
        m_started = m_file && m_file->seek(essenceDataOffset() + int64_t(m_bytesWritten));
        return false;
    }
}

bool OPAtomTrack::reserveRoom(uint64_t unitBytes)
{
    if (!m_started)
        return false;
    const auto entries = int64_t(m_indexEntries.size()) + 1;
    const int64_t end = essenceDataOffset() + int64_t(m_bytesWritten + unitBytes) + kClosingBytes +
                        2 * entries * kIndexEntryBytes;
    return m_file->reserveTo(end);
}

void OPAtomTrack::markWholeFrames()
{
    m_wholeBytes = m_bytesWritten;
    m_wholeUnits = m_framesWritten;
    m_wholeEntries = m_indexEntries.size();
}

void OPAtomTrack::cutToWholeFrames()
{
    m_bytesWritten = m_wholeBytes;
    m_framesWritten = m_wholeUnits;
    m_indexEntries.resize(std::min(m_wholeEntries, m_indexEntries.size()));
}

void OPAtomTrack::writeCompletion()
{
    Partition& body = m_partitions[1];
    if (body.indexSid != 0) {
        // The footer's index replaces the one of the last refresh.
        MXF_REQUIRE(m_file->seek(m_bodyPackEnd));
        MXF_REQUIRE(fillToPosition(*m_file, m_essenceKlOffset));
        body.indexSid = 0;
        body.indexByteCount = 0;
    }
    MXF_REQUIRE(m_file->seek(m_essenceKlOffset));
    MXF_REQUIRE(writeFixedKl(*m_file, essenceElementKey(), kEssenceLlen, m_bytesWritten));

    MXF_REQUIRE(m_file->seek(essenceDataOffset() + int64_t(m_bytesWritten)));
    body.kind = PartitionKind::Body;
    body.status = PartitionStatus::ClosedComplete;
    MXF_REQUIRE(fillToKag(*m_file, int64_t(body.thisPartition), kBodyKag));

    Partition& footer = m_partitions.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
    footer.bodySid = 0;
    footer.indexSid = kIndexSid;
    footer.kagSize = kBodyKag;
    MXF_REQUIRE(m_partitions.write(*m_file, footer));
    const int64_t footerStart = int64_t(footer.thisPartition);
    MXF_REQUIRE(fillToPosition(*m_file, footerStart + kBodyKag - kBeforeKag));
    MXF_REQUIRE(markIndexStart(*m_file, footer));

    if (auto* cdci = dynamic_cast<AvidCDCIEssenceDescriptor*>(fileDescriptor())) {
        const int64_t dataOffset = essenceDataOffset();
        cdci->setDataOffset(uint32_t(dataOffset));
        const int64_t toIndex = m_file->tell() - dataOffset;
        cdci->setOffsetToFrameIndexes64(toIndex);
        if (toIndex <= int64_t{0xFFFFFFFF})
            cdci->setOffsetToFrameIndexes(uint32_t(toIndex));
    }

    const std::vector<uint8_t> index = indexSegmentBytes();
    MXF_REQUIRE(m_file->write(index.data(), index.size()));

    MXF_REQUIRE(fillToKag(*m_file, footerStart, kBodyKag));
    MXF_REQUIRE(markIndexEnd(*m_file, footer));
    MXF_REQUIRE(m_partitions.writeRandomIndexPack(*m_file));
    // Essence of a frame that was cut away may lie beyond: the random index pack ends the file.
    MXF_REQUIRE(m_file->truncate(m_file->tell()));
    m_partitions[0].status = PartitionStatus::ClosedComplete;

    // The header metadata goes back where it was only when it still fits there (it throws,
    // writing nothing, otherwise); the packs are brought up to date either way.
    bool rewritten = true;
    try {
        m_header->rewrite(*m_file);
    } catch (const MxfException&) {
        rewritten = false;
    }
    MXF_REQUIRE(m_partitions.updatePacks(*m_file));
    MXF_REQUIRE(m_file->flush());
    if (!rewritten)
        throw MxfException::format("the header metadata of %s no longer fits before the body partition",
                                   m_params.path.c_str());
}

bool OPAtomTrack::completeFile()
{
    if (!m_started)
        return false;
    m_started = false;
    bool completed = true;
    try {
        writeCompletion();
    } catch (const std::exception&) {
        completed = false;
    }
    giveBackBorrowedSets();
    m_indexEntries.clear();
    // Closing gives back the room reserved beyond the file's end, for the clip's AAF file.
    m_file.reset();
    return completed;
}
