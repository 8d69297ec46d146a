/*
 * Opens an OP1a file, builds a table of where its frames lie, and answers position and read
 * requests from that table. open() takes descriptors, tracks and timecode from the header
 * metadata, follows the partition chain from the footer back to the header and gathers index
 * segments into m_index; the element deltas are settled last, because they depend on what the
 * index search found. Lookups then combine a frame's entry with deltas and slice offsets, and
 * readElement() turns the result into bytes in a buffer from the caller's callback. The index is
 * either variable, with an entry per frame, or fixed-size, where positions are computed from a
 * constant edit unit size.
 */
#include "mxf/MxfFrameReader.h"

#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "mxf/RandomIndexPack.h"

#include <algorithm>
#include <cstring>

namespace mxf {

namespace {

// Only these 14 bytes of the 16-byte operational pattern are compared, so labels differing in the
// last two bytes are accepted alike.
constexpr uint8_t kOp1aPrefix[14] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x01};
// Compared whole, all 16 bytes, unlike the picture key below, whose last byte is left free.
constexpr Key kSystemItemKey = {{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00}};
constexpr uint8_t kMpegPictureKeyPrefix[15] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01,
                                               0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05};
// MPEG-2 422P@HL and MP@HL long GOP.
constexpr Ul kAcceptedPictureCodings[] = {
    {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x03, 0x03, 0x00}},
    {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x04, 0x03, 0x00}},
};
// The low 56 bits of MxfIndexEntry::word; the GOP mark sits above them. It must agree with the
// mask in positionBase(). Mark 2 at position 0x5000 is stored as 0x0200000000005000.
constexpr uint64_t kPositionMask = (uint64_t{1} << 56) - 1;
// The footer's segments are looked for among this many KLVs at most.
constexpr int kMaxFooterKlvs = 16384;
// What is read at once of the last frame's content package, whose end no index entry gives.
constexpr int64_t kLastPackageHead = 65536;
// Marks a duration the header metadata leaves unknown until the index is read.
constexpr uint32_t kDurationFromIndex = UINT32_MAX;

// Gives 0 for a frame that refers back to an earlier key frame. A key frame gets 2 only when the
// caller trusts the random access flag (closedMarks) and the flag is set; otherwise it gets 1, so
// footer entries are never marked as closed.
uint8_t gopMarkOf(const IndexEntry& entry, bool closedMarks)
{
    if (entry.keyFrameOffset != 0)
        return 0;
    return closedMarks && (entry.flags & kIndexRandomAccess) ? 2 : 1;
}

} // namespace

// Leaves out the 16th byte, the element number, so any picture element of this kind matches.
bool isMpegPictureElementKey(const Key& key)
{
    return memcmp(key.bytes, kMpegPictureKeyPrefix, sizeof kMpegPictureKeyPrefix) == 0;
}

MxfFrameReader::MxfFrameReader(void* user, MxfFrameBufferCallback callback)
    : m_user(user)
    , m_callback(callback)
{
}

MxfFrameReader::~MxfFrameReader() = default;

// Returns the reader to its state before any open(). The callback, its user pointer and the
// picture key predicate are kept, so they apply to the next file too.
void MxfFrameReader::reset()
{
    m_pictureDescriptors.clear();
    m_soundDescriptors.clear();
    m_otherDescriptors.clear();
    m_index.clear();
    // Like the descriptor lists, this is a raw pointer obtained through m_header, so it is dropped
    // before m_header goes. Pointers a caller took from the accessors do not outlive the next
    // open().
    m_timecode = nullptr;
    m_fixedSize = true;
    m_editUnitByteCount = 0;
    m_duration = 0;
    m_pictureEditRate = {0, 0};
    m_essenceKinds.clear();
    m_dataElement = 0;
    m_pictureElement = 0;
    m_soundElements.clear();
    m_elementDeltas.clear();
    m_systemItem = false;
    m_systemItemDistance = 0;
    m_ripFooterOffset.reset();
    m_chain.clear();
    m_essencePartitions.clear();
    m_essenceScans.clear();
    m_essenceSearchKlvs = 0;
    m_header.reset();
    m_file.reset();
    // The window holds bytes of the previous file; kept, they could answer for the same positions
    // in the next one.
    m_window.clear();
}

// Every early return leaves the reader with an empty index and zero duration, so later reads are
// refused.
bool MxfFrameReader::open(const std::string& path)
{
    reset();
    m_file = MxfFile::openRead(path);
    if (!m_file)
        return false;
    Partition header;
    if (!readHeaderPartition(*m_file, &header) || memcmp(header.operationalPattern.bytes, kOp1aPrefix, 14) != 0)
        return false;
    const int64_t headerMetadataStart = m_file->tell();
    Key key;
    uint8_t llen;
    uint64_t length;
    // The look ahead consumes the key and length it finds, and HeaderMetadata must start reading
    // at the point before them, hence the seek back.
    if (!readNextNonFillerKl(*m_file, &key, &llen, &length) || !isPrimerPack(key) || !m_file->seek(headerMetadataStart))
        return false;

    bool ok = true;
    // The metadata and index code reports damage by throwing; this is where exceptions become a
    // false result.
    try {
        m_header = std::make_unique<HeaderMetadata>();
        m_header->read(*m_file, header.headerByteCount);
        readTracks();
        if (m_pictureDescriptors.empty())
            ok = false;
        else
            readIndexTables(header);
    } catch (const std::exception& error) {
        mxfLog(LogLevel::Warning, "MXF frame reader: '%s': %s\n", path.c_str(), error.what());
        ok = false;
    }
    // Runs after a failure as well, so m_duration does not keep the kDurationFromIndex marker. It
    // has to follow readIndexTables(), since the marker is replaced by the index length.
    numberElements();
    rebuildElementDeltas();
    return ok && !m_index.empty();
}

// Makes two passes over a package's tracks. The first, for source packages with a descriptor,
// records essence kinds in track order; the second looks for a timecode component and a duration,
// and stops for good once a timecode is found.
void MxfFrameReader::readTracks()
{
    // Holds the last duration seen up to the timecode track. If no track gives one, m_duration
    // stays 0 and readElement() refuses every frame. Larger values are capped at UINT32_MAX - 1 so
    // that they cannot be mistaken for the marker.
    std::optional<int64_t> duration;
    for (GenericPackage* package : m_header->preface()->getContentStorage()->getPackages()) {
        auto* source = dynamic_cast<SourcePackage*>(package);
        if (source && source->haveDescriptor()) {
            GenericDescriptor* descriptor = source->getDescriptor();
            if (auto* multiple = dynamic_cast<MultipleDescriptor*>(descriptor)) {
                try {
                    for (GenericDescriptor* sub : multiple->getSubDescriptorUIDs())
                        classifyDescriptor(sub);
                } catch (const MxfException&) {
                    // Sub-descriptors that cannot be read leave the file to its other tracks.
                }
            } else {
                classifyDescriptor(descriptor);
            }
            for (GenericTrack* generic : package->getTracks()) {
                try {
                    auto* track = dynamic_cast<Track*>(generic);
                    if (!track || !track->haveSequence())
                        continue;
                    const Ul definition = track->getSequence()->getDataDefinition();
                    const DataKind kind = dataKindOf(definition);
                    // With several picture tracks the edit rate of the last one read stays.
                    if (kind == DataKind::Picture)
                        m_pictureEditRate = track->getEditRate();
                    // The place in this list becomes the element number, so tracks without an
                    // essence element must not take one. Tracks timecode, picture, sound, sound
                    // give picture element 0 and sound elements 1 and 2.
                    if (kind != DataKind::Timecode && kind != DataKind::DescriptiveMetadata)
                        m_essenceKinds.push_back(definition);
                } catch (const MxfException&) {
                    // One unreadable track does not hide the others.
                }
            }
        }
        if (m_timecode)
            continue;
        for (GenericTrack* generic : package->getTracks()) {
            auto* track = dynamic_cast<Track*>(generic);
            if (!track || !track->haveSequence())
                continue;
            StructuralComponent* segment = track->getSequence();
            // Each track overwrites the value from the one before, the timecode track's own
            // included, since this comes ahead of the component search.
            if (segment->haveDuration())
                duration = segment->getDuration();
            auto* sequence = dynamic_cast<Sequence*>(segment);
            if (!sequence)
                continue;
            for (StructuralComponent* component : sequence->getStructuralComponents()) {
                if (auto* timecode = dynamic_cast<TimecodeComponent*>(component)) {
                    m_timecode = timecode;
                    break;
                }
            }
            if (m_timecode)
                break;
        }
    }
    // An unknown duration (-1) becomes the index's length once the index is read.
    if (duration == -1)
        m_duration = kDurationFromIndex;
    else if (duration && *duration > 0)
        m_duration = static_cast<uint32_t>(std::min<int64_t>(*duration, kDurationFromIndex - 1));
}

// Tests the specific descriptor classes before the general FileDescriptor. A picture descriptor
// whose coding is not accepted goes into no list, so a file with only such pictures fails to open.
void MxfFrameReader::classifyDescriptor(GenericDescriptor* descriptor)
{
    if (auto* picture = dynamic_cast<GenericPictureEssenceDescriptor*>(descriptor);
        picture && picture->havePictureEssenceCoding()) {
        const Ul coding = picture->getPictureEssenceCoding();
        if (std::find(std::begin(kAcceptedPictureCodings), std::end(kAcceptedPictureCodings), coding) !=
            std::end(kAcceptedPictureCodings))
            m_pictureDescriptors.push_back(descriptor);
    } else if (dynamic_cast<GenericSoundEssenceDescriptor*>(descriptor)) {
        m_soundDescriptors.push_back(descriptor);
    } else if (dynamic_cast<FileDescriptor*>(descriptor)) {
        m_otherDescriptors.push_back(descriptor);
    }
}

// Turns the track order kept by readTracks() into element numbers for elementOffset(). Kinds that
// are neither picture, sound nor data still use up a number, which keeps the later ones aligned.
void MxfFrameReader::numberElements()
{
    if (m_duration == kDurationFromIndex)
        m_duration = static_cast<uint32_t>(std::min<size_t>(m_index.size(), kDurationFromIndex - 1));
    for (uint32_t element = 0; element < m_essenceKinds.size(); ++element) {
        switch (dataKindOf(m_essenceKinds[element])) {
        case DataKind::Picture:
            m_pictureElement = element;
            break;
        case DataKind::Sound:
            m_soundElements.push_back(element);
            break;
        case DataKind::Data:
            m_dataElement = element;
            break;
        default:
            break;
        }
    }
}

// The delta of the system item is dropped so that the deltas count from the picture element,
// where each index entry's position base lies.
void MxfFrameReader::rebuildElementDeltas()
{
    // Without a system item the deltas already count from the picture. This must run once only,
    // after all segments are taken: a second run would drop a further delta.
    if (!m_systemItem || m_elementDeltas.empty())
        return;
    std::vector<uint32_t> deltas;
    // Fixed-size deltas all count from the start of the edit unit, so the picture's own delta is
    // subtracted. {0, 512, 60928, 61952} becomes {0, 60416, 61440}.
    if (m_fixedSize) {
        for (size_t i = 1; i < m_elementDeltas.size(); ++i)
            deltas.push_back(m_elementDeltas[i] - m_elementDeltas[1]);
    } else {
        // In a variable index the deltas after the picture count within slices, so they keep their
        // values and only the second one, the picture's, is removed. {0, 512, 0, 1024} becomes {0,
        // 0, 1024}.
        deltas.push_back(m_elementDeltas[0]);
        for (size_t i = 2; i < m_elementDeltas.size(); ++i)
            deltas.push_back(m_elementDeltas[i]);
    }
    m_elementDeltas = std::move(deltas);
}

// Wraps the result of readPartitionAt() in an exception, so the chain walk needs no checks of its
// own.
Partition MxfFrameReader::partitionAt(uint64_t offset)
{
    Partition partition;
    if (!readPartitionAt(*m_file, offset, &partition))
        throw MxfException::format("no partition pack at offset 0x%llx", static_cast<unsigned long long>(offset));
    return partition;
}

// Prefers the offset in the partition pack, where 0 means it is not given, and falls back on the
// last entry of the random index pack. That pack is read once and its answer remembered for the
// other partitions.
uint64_t MxfFrameReader::footerOffsetOf(const Partition& partition)
{
    if (partition.footerPartition != 0)
        return partition.footerPartition;
    if (!m_ripFooterOffset) {
        std::vector<RipEntry> entries;
        // Callers may be in the middle of a walk, so the position is restored after the random
        // index pack is read.
        const int64_t position = m_file->tell();
        if (!readRandomIndexPack(*m_file, &entries) || entries.empty())
            throw MxfException("no footer partition: neither a partition pack nor a random index pack names it");
        m_file->seek(position);
        m_ripFooterOffset = entries.back().thisPartition;
    }
    return *m_ripFooterOffset;
}

// Builds m_chain with the footer at index 0 and the header last. The other index code relies on
// this order: a larger chain index means nearer the start of the file.
void MxfFrameReader::readIndexTables(const Partition& header)
{
    m_chain.push_back(partitionAt(footerOffsetOf(header)));
    while (m_chain.back().thisPartition != header.thisPartition) {
        // Each step must move towards the start, or a damaged chain would loop for ever.
        const Partition& current = m_chain.back();
        // Offsets must fall strictly. A pack at offset 0 that is not the header also stops here,
        // because its previous offset cannot be below 0.
        if (current.previousPartition >= current.thisPartition)
            throw MxfException("the partition chain does not lead back to the header partition");
        // `current` refers into m_chain and is invalid after this push_back; the new partition is
        // read from it before the vector grows.
        m_chain.push_back(partitionAt(current.previousPartition));
    }
    // The indexes are appended in rising order, which the binary search in findEssenceStart()
    // needs.
    for (size_t i = 0; i < m_chain.size(); ++i)
        if (m_chain[i].bodySid != 0)
            m_essencePartitions[m_chain[i].bodyOffset].push_back(i);
    // Goes from the footer side to the header, and each call puts its entries in front, so m_index
    // ends up in file order. The footer comes last because it only adds segments starting beyond
    // the entries gathered here.
    for (size_t i = 0; i < m_chain.size(); ++i)
        readPartitionIndex(i);
    readFooterIndex();
}

// Collects the entries of one partition apart from m_index and adds them only at the end, so
// damage halfway leaves none of them behind.
void MxfFrameReader::readPartitionIndex(size_t chainIndex)
{
    const Partition& partition = m_chain[chainIndex];
    std::vector<MxfIndexEntry> gathered;
    try {
        // The footer's own segments are left to readFooterIndex(), which treats their overlap with
        // body entries and their GOP marks differently.
        if (partition.indexSid == 0 || footerOffsetOf(partition) == partition.thisPartition)
            return;
        MXF_REQUIRE(m_file->seek(m_file->runIn() + int64_t(partition.thisPartition)));
        Key key;
        uint8_t llen;
        uint64_t length;
        MXF_REQUIRE(readKl(*m_file, &key, &llen, &length) && skipValue(*m_file, length));
        // Shared by all segments of this partition: the first with entries sets the base and the
        // rest reuse it.
        std::optional<uint64_t> essenceBase;
        bool inSegments = false;
        // The partition's segments end at the first other KLV after them; the next partition
        // pack ends the search, so that a partition without segments takes none of the next.
        while (readKl(*m_file, &key, &llen, &length) && !isPartitionPack(key) && valueFits(*m_file, length)) {
            if (!isIndexTableSegment(key)) {
                if (inSegments)
                    break;
                MXF_REQUIRE(skipValue(*m_file, length));
                continue;
            }
            inSegments = true;
            IndexTableSegment segment;
            MXF_REQUIRE(readIndexTableSegment(*m_file, length, &segment));
            // takeSegment() can walk the essence elsewhere in the file, so the start of the next
            // KLV is noted before the call.
            const int64_t next = m_file->tell();
            takeSegment(segment, chainIndex, true, essenceBase, gathered);
            // One fixed-size segment describes every edit unit, so the partition's further
            // segments add nothing.
            if (m_fixedSize)
                break;
            MXF_REQUIRE(m_file->seek(next));
        }
    } catch (const MxfException&) {
        // A damaged partition gives no entries; the others still count.
        gathered.clear();
    }
    m_index.insert(m_index.begin(), std::make_move_iterator(gathered.begin()), std::make_move_iterator(gathered.end()));
}

// Appends what the body partitions did not supply, or the whole index when only the footer has
// one. Unlike a body partition's search, this one passes over other KLVs between segments.
void MxfFrameReader::readFooterIndex()
{
    try {
        const Partition& footer = m_chain.front();
        if (footer.indexSid == 0)
            return;
        MXF_REQUIRE(m_file->seek(m_file->runIn() + int64_t(footer.thisPartition)));
        Key key;
        uint8_t llen;
        uint64_t length;
        MXF_REQUIRE(readKl(*m_file, &key, &llen, &length) && skipValue(*m_file, length));
        for (int klvs = 0; klvs < kMaxFooterKlvs && readKl(*m_file, &key, &llen, &length) && valueFits(*m_file, length);
             ++klvs) {
            if (!isIndexTableSegment(key)) {
                MXF_REQUIRE(skipValue(*m_file, length));
                continue;
            }
            IndexTableSegment segment;
            MXF_REQUIRE(readIndexTableSegment(*m_file, length, &segment));
            // Segments that repeat frames already held are skipped. With 300 entries gathered, a
            // segment starting at 240 is passed over and one starting at 300 is appended. The
            // value was read whole, so the file already stands at the next KLV.
            if (segment.indexStartPosition < int64_t(m_index.size()))
                continue;
            const int64_t next = m_file->tell();
            // Fresh for each segment, because footer segments may describe essence in different
            // partitions.
            std::optional<uint64_t> essenceBase;
            takeSegment(segment, 0, false, essenceBase, m_index);
            if (m_fixedSize)
                break;
            MXF_REQUIRE(m_file->seek(next));
        }
    } catch (const MxfException&) {
        // The entries read before the damage stay.
    }
}

// Turns stream offsets into file positions and appends them to `into`. A fixed-size segment yields
// a single entry that holds only the base. m_elementDeltas is replaced each time, so the last
// segment taken decides it.
void MxfFrameReader::takeSegment(const IndexTableSegment& segment, size_t chainIndex, bool closedMarks,
                                 std::optional<uint64_t>& essenceBase, std::vector<MxfIndexEntry>& into)
{
    if (segment.indexEntries.empty()) {
        if (m_fixedSize) {
            m_editUnitByteCount = segment.editUnitByteCount;
            essenceBase = findEssenceStart(std::nullopt, chainIndex);
        }
    } else {
        // Stays false until reset(): once a segment with entries is seen, the file counts as
        // variable and a later segment without entries adds none.
        m_fixedSize = false;
    }
    if (!essenceBase && !segment.indexEntries.empty())
        essenceBase = findEssenceStart(segment.indexEntries.front().streamOffset, chainIndex);
    const uint64_t base = essenceBase.value_or(0);
    for (const IndexEntry& entry : segment.indexEntries) {
        // With base 20000, a stream offset of 50000000 gives position 50020000. The mask keeps the
        // sum out of the byte that holds the GOP mark.
        const uint64_t position = (entry.streamOffset + base) & kPositionMask;
        into.push_back({(uint64_t{gopMarkOf(entry, closedMarks)} << 56) | position, entry.sliceOffsets});
    }
    m_elementDeltas.clear();
    for (const DeltaEntry& delta : segment.deltaEntries)
        m_elementDeltas.push_back(delta.elementDelta);
    if (m_fixedSize)
        into.push_back({base & kPositionMask, {}});
}

// The essence base is the picture element's file position less the BodyOffset of the partition
// where the walk for it starts: the nearest one at or before m_chain[chainIndex] whose
// BodyOffset is the stream offset asked for, else the header. Adding an entry's StreamOffset to
// the base gives that entry's picture element. (Kept in 64 bits, so essence more than 4 GiB
// into a partition is found too.)
uint64_t MxfFrameReader::findEssenceStart(std::optional<uint64_t> streamOffset, size_t chainIndex)
{
    // Starts from the header, the last of the chain, for when no partition has the wanted
    // BodyOffset.
    size_t start = m_chain.size() - 1;
    if (const auto found = m_essencePartitions.find(streamOffset.value_or(0)); found != m_essencePartitions.end()) {
        // Finds the smallest chain index not below chainIndex, that is, the nearest partition
        // towards the header. From {2, 5}, chainIndex 3 picks 5 and the footer's 0 picks 2.
        const auto nearest = std::lower_bound(found->second.begin(), found->second.end(), chainIndex);
        if (nearest != found->second.end())
            start = *nearest;
    }
    const Partition& body = m_chain[start];
    const EssenceScan scan = scanForPicture(m_file->runIn() + int64_t(body.thisPartition));
    if (scan.systemItem) {
        m_systemItem = true;
        // The gap between the two keys, for example 512 bytes. elementOffset() needs it because
        // slice offsets count from the system item while the entries point at the picture.
        if (scan.picture)
            m_systemItemDistance = static_cast<uint32_t>(*scan.picture - *scan.systemItem);
    }
    // A walk that finds no picture gives base 0, leaving stream offsets unchanged.
    return scan.picture ? uint64_t(*scan.picture) - body.bodyOffset : 0;
}

// Every footer segment and every partition asks where its essence starts; a walk is made once
// per partition pack and ends where it meets the pack of a walk already made, so the KLVs of
// the file are read once however many ask.
MxfFrameReader::EssenceScan MxfFrameReader::scanForPicture(int64_t packPosition)
{
    if (const auto known = m_essenceScans.find(packPosition); known != m_essenceScans.end())
        return known->second;
    // The caller is usually between index segments; its position is put back after the walk.
    const int64_t remembered = m_file->tell();
    MXF_REQUIRE(m_file->seek(packPosition));
    Key key;
    uint8_t llen;
    uint64_t length;
    MXF_REQUIRE(readKl(*m_file, &key, &llen, &length) && skipValue(*m_file, length));
    EssenceScan scan;
    for (;;) {
        const int64_t keyStart = m_file->tell();
        // Reaching a pack that was walked before means the rest is known. A system item met on
        // this walk comes earlier and is kept over the remembered one.
        if (const auto known = m_essenceScans.find(keyStart); known != m_essenceScans.end()) {
            scan.picture = known->second.picture;
            if (!scan.systemItem)
                scan.systemItem = known->second.systemItem;
            break;
        }
        ++m_essenceSearchKlvs;
        if (!readKl(*m_file, &key, &llen, &length) || !valueFits(*m_file, length))
            break;
        if (m_isPictureKey(key)) {
            scan.picture = keyStart;
            break;
        }
        if (key == kSystemItemKey && !scan.systemItem)
            scan.systemItem = keyStart;
        MXF_REQUIRE(skipValue(*m_file, length));
    }
    m_file->seek(remembered);
    // Stored even when nothing was found, so a fruitless walk to the end of the file is not
    // repeated.
    m_essenceScans.emplace(packPosition, scan);
    return scan;
}

// Returns the file position of an element's key. Elements beyond the delta list use delta 0.
int64_t MxfFrameReader::elementOffset(uint32_t frame, uint32_t element) const
{
    if (m_index.empty())
        return -1;
    const uint32_t delta = element < m_elementDeltas.size() ? m_elementDeltas[element] : 0;
    // Frame 3 with 250000-byte edit units, delta 60416 and base 20000 lies at 830416. The product
    // is made in 64 bits, and the frame is not checked against the duration here; readElement()
    // does that.
    if (m_fixedSize)
        return int64_t(uint64_t(frame) * m_editUnitByteCount + delta + m_index.front().positionBase());
    if (frame >= m_index.size())
        return -1;
    const MxfIndexEntry& entry = m_index[frame];
    uint64_t position = entry.positionBase();
    // Element n uses slice offset n - 1, and elements past the last slice share it, told apart by
    // their deltas. With slices {400000}, system item distance 512 and delta 1024, element 2 lies
    // 400512 bytes after the picture.
    if (element != 0 && !entry.sliceOffsets.empty()) {
        position += element < entry.sliceOffsets.size() ? entry.sliceOffsets[element - 1] : entry.sliceOffsets.back();
        position -= m_systemItemDistance;
    }
    return int64_t((position + delta) & kPositionMask);
}

int64_t MxfFrameReader::getFrameOffset(uint32_t frame) const
{
    return elementOffset(frame, m_pictureElement);
}

int64_t MxfFrameReader::getAudioOffset(uint32_t frame, uint32_t audioTrack) const
{
    return audioTrack < m_soundElements.size() ? elementOffset(frame, m_soundElements[audioTrack]) : -1;
}

int64_t MxfFrameReader::getDataOffset(uint32_t frame) const
{
    return elementOffset(frame, m_dataElement);
}

// Finds the element's key, steps over fill, checks the length, asks the callback for memory and
// copies the value. The reader never frees that memory: when the copy fails, *buffer is still set
// although the result is false.
bool MxfFrameReader::readElement(uint32_t frame, std::optional<uint32_t> element, int kind, uint8_t** buffer,
                                 uint32_t* length)
{
    if (!m_file || !m_callback || !element || frame >= m_duration)
        return false;
    int64_t position = elementOffset(frame, *element);
    if (position < 0)
        return false;
    // The frame's content package ends at the next frame's picture (the last frame's is read a
    // head at a time): it comes in one read, and the frame's other elements from memory.
    const int64_t next = elementOffset(frame + 1, m_pictureElement);
    // `end` only guides how much is read at once. A variable index has no entry after the last
    // frame, so next is -1 and a position of 20000 gives an end of 85536.
    const int64_t end = next > position ? next : position + kLastPackageHead;
    Key key;
    uint8_t llen;
    uint64_t valueLength;
    for (;;) {
        size_t available = 0;
        const uint8_t* kl = m_window.at(*m_file, position, end, &available);
        if (!decodeKl(kl, available, &key, &llen, &valueLength))
            return false;
        // Steps over the 16-byte key and the length field, so after the loop `position` is the
        // start of the value.
        position += 16 + llen;
        if (!isFill(key))
            break;
        // Guards the addition below against overflow when a fill item claims a huge length.
        if (valueLength > uint64_t(INT64_MAX - position))
            return false;
        position += int64_t(valueLength);
    }
    if (valueLength > UINT32_MAX)
        return false;
    // The length comes from the file: it must lie inside it before a buffer is asked for.
    if (!m_window.holds(position, valueLength)) {
        const int64_t fileSize = m_file->size();
        // Subtracts instead of adding, so a huge length cannot wrap round; an unknown size of -1
        // fails the first test.
        if (fileSize < position || valueLength > uint64_t(fileSize - position))
            return false;
    }
    *length = static_cast<uint32_t>(valueLength);
    *buffer = nullptr;
    m_callback(m_user, buffer, *length, kind);
    return *buffer && m_window.copy(*m_file, position, *buffer, *length, end);
}

bool MxfFrameReader::readVideoFrame(uint32_t frame, uint8_t** buffer, uint32_t* length)
{
    return readElement(frame, m_pictureElement, kMxfPictureElement, buffer, length);
}

bool MxfFrameReader::readAudioFrame(uint32_t frame, uint32_t audioTrack, uint8_t** buffer, uint32_t* length)
{
    // A track number out of range becomes an empty element, which readElement() refuses before it
    // touches the file.
    const auto element = audioTrack < m_soundElements.size() ? std::optional(m_soundElements[audioTrack]) : std::nullopt;
    return readElement(frame, element, kMxfSoundElement, buffer, length);
}

bool MxfFrameReader::readDataFrame(uint32_t frame, uint8_t** buffer, uint32_t* length)
{
    return readElement(frame, m_dataElement, kMxfDataElement, buffer, length);
}

// Walks back to the nearest marked frame. With marks 1, 0, 0, 2, 0, frame 4 gives 3 and frame 2
// gives 0. Frame 0 ends the walk whatever its mark, and a frame past the index also gives 0.
uint32_t MxfFrameReader::findGopStart(uint32_t frame) const
{
    if (m_fixedSize)
        return frame;
    if (frame >= m_index.size())
        return 0;
    while (frame > 0 && m_index[frame].gopMark() == 0)
        --frame;
    return frame;
}

bool MxfFrameReader::isGopStart(uint32_t frame) const
{
    return m_fixedSize || (frame < m_index.size() && m_index[frame].gopMark() != 0);
}

// In a variable index only entries from body partitions can answer true, because footer entries
// are taken without closed marks.
bool MxfFrameReader::isClosedGopStart(uint32_t frame) const
{
    return m_fixedSize || (frame < m_index.size() && m_index[frame].gopMark() == 2);
}

} // namespace mxf
