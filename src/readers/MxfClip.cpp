/*
 * Opening works in stages, each relying on the one before. The header partition proves the
 * operational pattern, the newest readable header metadata fills m_tracks, m_frameRate, m_duration
 * and m_bodySid, and buildIndex then turns index segments and a walk over the essence into
 * m_packages, one file position per frame. readFrame starts from such a position, steps through
 * the KLVs of that package and offers each element that matches a track to the listener. Indexing,
 * walking and reading all move the one file position of m_file, so code that needs a certain place
 * seeks there or checks tell() first.
 */
#include "readers/MxfClip.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfSetClasses.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>

using namespace mxf;

namespace {

// Only these fourteen of the label's sixteen bytes are compared, so files that differ in the last
// two, the qualifier bytes, are accepted alike.
constexpr uint8_t kOp1aPrefix[14] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x01};
// Content-package sound item, AES3 element.
constexpr uint8_t kCpSoundItem = 0x06;
constexpr uint8_t kAes3ElementType = 0x10;
// The element has eight subframes for each sample however many channels the track uses, so this is
// both the stride of the conversion and the upper limit on channels.
constexpr uint32_t kAes3Channels = 8;
constexpr uint32_t kAes3HeaderBytes = 4;
// A larger element than this is damage, not essence.
constexpr uint64_t kLargestElement = 0x7FFFF000;
// FrameLayout values.
constexpr uint8_t kSeparateFields = 1;
constexpr uint8_t kSegmentedFrame = 4;

// Packs the last four key bytes big-endian, the form in which a TrackNumber is stored: bytes 15 01
// 05 00 (hex) give 0x15010500.
uint32_t elementNumberOf(const Key& key)
{
    return uint32_t(key.bytes[12]) << 24 | uint32_t(key.bytes[13]) << 16 | uint32_t(key.bytes[14]) << 8 | key.bytes[15];
}

// System items belong to a package although they hold no essence, so packageEnd steps over them
// without counting them as elements.
bool isPackageKey(const Key& key)
{
    return isGcEssenceElement(key) || isGcSystemItem(key);
}

// A duration in frames of `from` as frames of `to`, rounded.
int64_t convertDuration(int64_t frames, Rational from, Rational to)
{
    // A negative count means an unknown duration and has to come through unchanged. Unusable rates
    // also return the count as it is, which keeps zero out of the divisor below.
    if (frames < 0 || from == to || from.numerator <= 0 || from.denominator <= 0 || to.numerator <= 0 ||
        to.denominator <= 0)
        return frames;
    // 96000 frames at 48000/1 become 50 frames at 25/1: 25 / 48000 * 96000 + 0.5 is 50.5, cut to
    // 50.
    return int64_t(double(from.denominator) * to.numerator / (double(from.numerator) * to.denominator) * double(frames) +
                   0.5);
}

// Properties the descriptor leaves out keep the track's defaults, apart from the sizes, which are
// set explicitly.
void describePicture(const GenericPictureEssenceDescriptor& picture, MxfClipTrack& track)
{
    if (picture.havePictureEssenceCoding())
        track.pictureCoding = picture.getPictureEssenceCoding();
    if (picture.haveFrameLayout())
        track.frameLayout = picture.getFrameLayout();
    track.storedWidth = picture.haveStoredWidth() ? picture.getStoredWidth() : 0;
    track.storedHeight = picture.haveStoredHeight() ? picture.getStoredHeight() : 0;
    // A missing display size falls back to the stored size, so the stored size has to be set
    // first.
    track.displayWidth = picture.haveDisplayWidth() ? picture.getDisplayWidth() : track.storedWidth;
    track.displayHeight = picture.haveDisplayHeight() ? picture.getDisplayHeight() : track.storedHeight;
    if (picture.haveImageStartOffset())
        track.imageStartOffset = picture.getImageStartOffset();
    if (const auto* cdci = dynamic_cast<const CDCIEssenceDescriptor*>(&picture); cdci && cdci->haveComponentDepth())
        track.componentDepth = cdci->getComponentDepth();
    // Separate fields and segmented frames state the lines of one field; the clip's are a frame's.
    if (track.frameLayout == kSeparateFields || track.frameLayout == kSegmentedFrame) {
        // Doubling comes after the fallback above, so both heights are doubled exactly once: a
        // stored height of 540 with no display height gives 1080 for both.
        track.storedHeight *= 2;
        track.displayHeight *= 2;
    }
}

} // namespace

MxfClip::MxfClip() = default;

MxfClip::~MxfClip() = default;

// Returns false so that a caller can record the message and leave in one statement.
bool MxfClip::fail(const std::string& message)
{
    m_error = message;
    return false;
}

// m_error is left alone, so the reason for a failure can still be read after closing; open clears
// it separately.
void MxfClip::close()
{
    m_file.reset();
    m_tracks.clear();
    m_frameRate = {0, 0};
    m_duration = -1;
    m_bodySid = 0;
    m_timecode = {};
    m_startKey = {};
    m_packageElements = 0;
    m_packages.clear();
}

std::optional<size_t> MxfClip::pictureTrack() const
{
    for (size_t i = 0; i < m_tracks.size(); ++i)
        if (m_tracks[i].kind == MxfTrackKind::Picture)
            return i;
    return std::nullopt;
}

// A failed open returns with m_packages empty, since buildIndex adds to it only after its last
// failing check. frameCount() is then 0 and readFrame refuses every frame.
bool MxfClip::open(const std::string& path)
{
    close();
    m_error.clear();
    m_file = MxfFile::openRead(path);
    if (!m_file)
        return fail("cannot open the file");
    Partition header;
    if (!readHeaderPartition(*m_file, &header))
        return fail("no header partition pack");
    if (memcmp(header.operationalPattern.bytes, kOp1aPrefix, sizeof kOp1aPrefix) != 0)
        return fail("not an OP1a file");
    std::vector<Partition> partitions;
    if (!discoverPartitions(*m_file, &partitions))
        return fail("no readable partitions");
    // The newest header metadata that reads: footer first, then back to the header.
    bool described = false;
    for (auto partition = partitions.rbegin(); partition != partitions.rend() && !described; ++partition) {
        int64_t position;
        // A header byte count of 0 marks a partition without header metadata. It is passed over,
        // as is one whose metadata cannot be reached.
        if (partition->headerByteCount == 0 || !findPartitionContent(*m_file, *partition, &position) ||
            !m_file->seek(position))
            continue;
        // Damaged metadata can throw while being parsed or queried. The message is kept and the
        // loop goes on to the next older partition, so one bad copy does not lose the file.
        try {
            HeaderMetadata metadata;
            metadata.read(*m_file, partition->headerByteCount);
            described = describeTracks(metadata);
        } catch (const std::exception& error) {
            m_error = error.what();
        }
    }
    // The message kept here is that of the last attempt, which is the oldest partition tried.
    if (!described)
        return fail(m_error.empty() ? "no readable header metadata" : m_error);
    if (!buildIndex(partitions))
        return false;
    if (m_packages.empty())
        return fail("no complete content package");
    return true;
}

// May run once for each partition that has metadata, so it first drops whatever an earlier, failed
// attempt left behind. It needs complete package references: a track it cannot resolve fails the
// whole attempt instead of being left out.
bool MxfClip::describeTracks(const HeaderMetadata& metadata)
{
    m_tracks.clear();
    m_frameRate = {0, 0};
    m_duration = -1;
    ContentStorage* storage = metadata.preface()->getContentStorage();
    const auto containers = storage->haveEssenceContainerData() ? storage->getEssenceContainerData()
                                                                : std::vector<EssenceContainerData*>{};
    if (containers.empty())
        return fail("the file holds no essence");
    // Only the first essence container is used. Its BodySID later selects the essence pieces and
    // index segments that belong to the clip.
    m_bodySid = containers.front()->getBodySID();
    MaterialPackage* material = materialPackageOf(metadata);
    if (!material)
        return fail("no material package");
    bool seenPicture = false;
    bool unknownDuration = false;
    for (GenericTrack* generic : material->getTracks()) {
        auto* track = dynamic_cast<Track*>(generic);
        if (!track || !track->haveSequence())
            continue;
        const DataKind kind = dataKindOf(track->getSequence()->getDataDefinition());
        // Other kinds of track are passed over without failing the clip; the timecode is looked up
        // separately by readTimecode.
        if (kind != DataKind::Picture && kind != DataKind::Sound && kind != DataKind::Data)
            continue;
        MxfClipTrack clipTrack;
        clipTrack.kind = kind == DataKind::Picture ? MxfTrackKind::Picture
                         : kind == DataKind::Sound ? MxfTrackKind::Sound
                                                   : MxfTrackKind::Data;
        clipTrack.editRate = track->getEditRate();
        // The material track only refers to essence. The element number and the descriptor come
        // from the file package track behind it, while the edit rate and duration come from the
        // material track itself.
        auto* source = dynamic_cast<SourcePackage*>(referencedPackage(metadata, *track));
        GenericTrack* sourceTrack = referencedTrack(metadata, *track);
        if (!source || !sourceTrack)
            return fail("a material track refers to no file package track");
        // readFrame compares this number with bytes 12 to 15 of each element key to find the track
        // an element belongs to.
        clipTrack.elementNumber = sourceTrack->haveTrackNumber() ? sourceTrack->getTrackNumber() : 0;
        GenericDescriptor* descriptor = trackDescriptor(*source, *sourceTrack);
        if (auto* file = dynamic_cast<FileDescriptor*>(descriptor); file && file->haveEssenceContainer())
            clipTrack.essenceContainer = file->getEssenceContainer();
        if (auto* picture = dynamic_cast<GenericPictureEssenceDescriptor*>(descriptor))
            describePicture(*picture, clipTrack);
        else if (auto* sound = dynamic_cast<GenericSoundEssenceDescriptor*>(descriptor)) {
            clipTrack.samplingRate = sound->getAudioSamplingRate();
            clipTrack.channelCount = sound->getChannelCount();
            clipTrack.bitsPerSample = sound->getQuantizationBits();
            // Up to 32 bits are accepted here, but convertAes3ToPcm handles at most three bytes a
            // sample, so AES3 sound above 24 bits opens and then fails in readFrame.
            if (clipTrack.samplingRate.numerator <= 0 || clipTrack.samplingRate.denominator <= 0 ||
                clipTrack.channelCount == 0 || clipTrack.bitsPerSample == 0 || clipTrack.bitsPerSample > 32)
                return fail("a sound descriptor states no usable format");
        } else if (!dynamic_cast<GenericDataEssenceDescriptor*>(descriptor) || kind != DataKind::Data) {
            // Also reached when there is no descriptor, because a dynamic_cast of null gives null.
            // A data descriptor is accepted only on a data track.
            return fail("a track has an unsupported file descriptor");
        }
        if (clipTrack.kind == MxfTrackKind::Picture && clipTrack.imageStartOffset > kLargestElement)
            return fail("a picture descriptor states an impossible image start offset");
        // The clip's duration: the shortest picture or sound track at the first picture's rate
        // (25 frames a second until a picture track is met).
        if (kind != DataKind::Data) {
            // An unknown length is carried as -1 and remembered apart, because the comparisons
            // below would let a later known length replace it.
            const int64_t duration = trackDuration(*track).value_or(-1);
            unknownDuration |= duration < 0;
            const Rational rate = seenPicture || kind == DataKind::Picture ? clipTrack.editRate : Rational{25, 1};
            if (kind == DataKind::Picture && !seenPicture) {
                // Sound tracks met before the first picture were measured at 25 frames a second
                // and are converted now. With 96000 sound units at 48000/1, m_duration is 50; a
                // picture track of 90 frames at 50/1 turns that into 100, and the shorter 90 wins.
                const int64_t converted = convertDuration(m_duration, m_frameRate, rate);
                m_duration = m_duration < 1 ? duration : std::min(duration, converted);
                m_frameRate = rate;
                seenPicture = true;
            } else {
                // Once a picture is known, every later track is measured at its rate, including
                // further pictures that run at another one.
                const Rational target = seenPicture ? m_frameRate : rate;
                const int64_t converted = convertDuration(duration, clipTrack.editRate, target);
                if (m_duration < 1 || converted < m_duration) {
                    m_duration = converted;
                    m_frameRate = target;
                }
            }
        }
        m_tracks.push_back(clipTrack);
    }
    // One track of unknown length makes the whole duration unknown. With -1, walkPackages runs to
    // the end of the essence and buildIndex cuts nothing off.
    if (unknownDuration)
        m_duration = -1;
    // Data tracks set no rate, so a clip made only of them fails here. The check also gives
    // readTimecode a denominator above zero.
    if (m_frameRate.numerator <= 0 || m_frameRate.denominator <= 0)
        return fail("the clip states no frame rate");
    readTimecode(metadata);
    return true;
}

void MxfClip::readTimecode(const HeaderMetadata& metadata)
{
    // The default base is the rounded rate: 30000/1001 is about 29.97, and adding 0.5 before the
    // cut gives 30.
    m_timecode = {uint16_t(float(m_frameRate.numerator) / float(m_frameRate.denominator) + 0.5f), false, 0};
    MaterialPackage* material = materialPackageOf(metadata);
    if (TimecodeComponent* component = firstTimecodeComponent(*material, TimecodeSearch::InsideSequences)) {
        try {
            const MxfTimecode stated{component->getRoundedTimecodeBase(), component->getDropFrame(),
                                     component->getStartTimecode()};
            if (stated.base > 0 && stated.startFrames >= 0)
                m_timecode = stated;
        } catch (const std::exception&) {
            // A timecode component without its items leaves the clip's default timecode.
        }
    }
}

// Needs m_bodySid and m_duration from describeTracks. The index is used as far as it runs without
// gaps and proves true, and the walk supplies the rest.
bool MxfClip::buildIndex(const std::vector<Partition>& partitions)
{
    std::vector<EssencePiece> pieces;
    if (!listEssencePieces(*m_file, partitions, &pieces))
        return fail("the essence cannot be located");
    // Stream offsets in the index count only bytes of their own essence stream, so pieces of
    // another stream would shift each position after them.
    std::erase_if(pieces, [&](const EssencePiece& piece) { return piece.bodySid != m_bodySid; });
    if (pieces.empty())
        return fail("no partition holds the essence");
    // The first content package tells the key every package starts with.
    if (!m_file->seek(pieces.front().filePosition))
        return fail("the essence cannot be located");
    Key key{};
    uint8_t llen;
    uint64_t length;
    // A partition still being written may not yet count the index segments before its essence.
    while (readNextNonFillerKl(*m_file, &key, &llen, &length) && isIndexTableSegment(key) && skipValue(*m_file, length)) {
    }
    if (!isPackageKey(key))
        return fail("the essence does not start with a content package");
    m_startKey = key;
    // The file stands at the value, so the key's 16 bytes and the length field's bytes are taken
    // off: at 1044 with a 4-byte length, the package starts at 1024.
    const int64_t first = m_file->tell() - 16 - llen;
    // The element count of this package becomes the measure by which walkPackages recognises a
    // package cut short; a count of 0 would let anything pass.
    if (!packageEnd(first, &m_packageElements) || m_packageElements == 0)
        return fail("the first content package is not whole");

    // Index entries by frame; the first segment to give a frame wins.
    std::map<int64_t, int64_t> indexed;
    // Several partitions may index the same frames. emplace leaves an existing entry untouched,
    // and the map's order by frame makes gaps visible further down.
    for (const Partition& partition : partitions) {
        std::vector<IndexTableSegment> segments;
        if (!readPartitionIndexSegments(*m_file, partition, &segments))
            continue;
        for (const IndexTableSegment& segment : segments) {
            if (segment.bodySid != m_bodySid || segment.indexStartPosition < 0)
                continue;
            // The size must be above 0: otherwise the stream offset would stay at 0 and the loop
            // below would never reach the end of the essence.
            if (segment.indexEntries.empty() && segment.editUnitByteCount > 0) {
                // Constant-size edit units: as many as the essence holds.
                for (int64_t frame = 0;; ++frame) {
                    int64_t position;
                    if (!essencePosition(pieces, m_bodySid, uint64_t(frame) * segment.editUnitByteCount, &position))
                        break;
                    indexed.emplace(frame, position);
                }
            }
            for (size_t i = 0; i < segment.indexEntries.size(); ++i) {
                int64_t position;
                // An entry outside the known pieces is not stored. The gap it leaves ends the
                // indexed part, and the walk takes over from there.
                if (essencePosition(pieces, m_bodySid, segment.indexEntries[i].streamOffset, &position))
                    indexed.emplace(segment.indexStartPosition + int64_t(i), position);
            }
        }
    }
    // The indexed frames that follow the first, in order and inside the file. Each is checked
    // when it is read; a file cut short (its index written before its essence was) loses the
    // tail of its entries, found by halving, since what was written before the cut is whole.
    m_fileSize = m_file->size();
    const int64_t fileSize = m_fileSize;
    // Frame 0 is the package actually found in the file, which is why the index entry for frame 0
    // is skipped below.
    m_packages.push_back(first);
    for (const auto& [frame, position] : indexed) {
        if (frame == 0)
            continue;
        // The frame number must equal the count so far, and positions must rise. Entries for
        // frames 1, 2 and 4 add two packages and stop at 4, because m_packages then holds 3.
        if (frame != int64_t(m_packages.size()) || position <= m_packages.back() || position >= fileSize)
            break;
        m_packages.push_back(position);
    }
    if (!isPackageStart(m_packages.back())) {
        // Index 0 is known to start a package and the last is known not to, and each step keeps
        // that true of good and bad. With 10 entries of which 6 hold, the middles 4, 6 and 5 leave
        // good at 5, so 6 remain.
        size_t good = 0;
        size_t bad = m_packages.size() - 1;
        while (bad - good > 1) {
            const size_t middle = good + (bad - good) / 2;
            (isPackageStart(m_packages[middle]) ? good : bad) = middle;
        }
        m_packages.resize(good + 1);
    }
    // The last indexed package must be whole; the walk then finds what follows it.
    const int64_t last = m_packages.back();
    // Taken off because walkPackages adds it again, provided that it is whole and the duration
    // leaves room for it.
    m_packages.pop_back();
    walkPackages(last);
    // The walk stops at the duration by itself, but the index may have listed more frames than the
    // metadata states.
    if (m_duration >= 0 && m_packages.size() > size_t(m_duration))
        m_packages.resize(size_t(m_duration));
    return true;
}

// Checks only that the start key and a length can be read at the position, not that the package is
// whole. It moves the file position.
bool MxfClip::isPackageStart(int64_t position)
{
    Key key;
    uint8_t llen;
    uint64_t length;
    return m_file->seek(position) && readKl(*m_file, &key, &llen, &length) && key == m_startKey;
}

// Appends to m_packages, starting with the package at `from`. An empty position, left when no
// further start key is found, ends the walk.
void MxfClip::walkPackages(int64_t from)
{
    std::optional<int64_t> position = from;
    while (position && (m_duration < 0 || m_packages.size() < size_t(m_duration))) {
        size_t elements = 0;
        // A package with more elements than the first one is accepted; only a smaller count is
        // taken as a cut.
        const auto end = packageEnd(*position, &elements);
        // A package cut short, as the last one of a file still being written may be, is left out.
        if (!end || elements < m_packageElements)
            break;
        m_packages.push_back(*position);
        // The next package: the next start key, past partition packs, metadata and index segments.
        position.reset();
        // packageEnd has already read the key found at the end, so the file must go back or the
        // next start key would be missed.
        if (!m_file->seek(*end))
            break;
        Key key;
        uint8_t llen;
        uint64_t length;
        while (readKl(*m_file, &key, &llen, &length) && valueFits(*m_file, length)) {
            if (key == m_startKey) {
                position = m_file->tell() - 16 - llen;
                break;
            }
            if (!skipValue(*m_file, length))
                break;
        }
    }
}

// After a package's first KLV: the next package's start, a partition pack, or anything that is
// neither essence nor fill ends it.
bool MxfClip::endsPackage(const Key& key) const
{
    // System items other than the start key stay inside the package. In a file whose packages open
    // directly with essence, the start key is simply that first element's key.
    return key == m_startKey || isPartitionPack(key) || (!isPackageKey(key) && !isFill(key));
}

std::optional<int64_t> MxfClip::packageEnd(int64_t position, size_t* elements)
{
    *elements = 0;
    // Moves the file position; callers seek again before they read on.
    if (!m_file->seek(position))
        return std::nullopt;
    Key key;
    uint8_t llen;
    uint64_t length;
    bool first = true;
    for (;;) {
        const int64_t keyStart = m_file->tell();
        // The end of the file, or a key or length cut short, ends the last package.
        if (!readKl(*m_file, &key, &llen, &length))
            return first ? std::nullopt : std::optional(keyStart);
        if (!first && endsPackage(key))
            return keyStart;
        // The first key must be the start key, so a position that leads elsewhere is rejected and
        // not measured as a package.
        if (first && key != m_startKey)
            return std::nullopt;
        first = false;
        // The length is checked before skipping because a seek beyond the end of a file can
        // succeed and would make a cut package look whole.
        if (!valueFits(*m_file, length) || !skipValue(*m_file, length))
            return std::nullopt;
        if (isGcEssenceElement(key))
            ++*elements;
    }
}

// A false return may come after the listener has already received some elements of the frame. The
// file position is then arbitrary, which the tell() check below makes up for on the next call.
bool MxfClip::readFrame(uint32_t frame, MxfElementListener& listener)
{
    if (!m_file || frame >= m_packages.size())
        return false;
    // Frames read in order need no seek: the file is where the last package ended.
    int64_t at = m_packages[frame];
    if (m_file->tell() != at && !m_file->seek(at))
        return false;
    // The next package's start ends this one without reading its key, so the next frame in
    // order starts where this one stopped.
    const int64_t end = frame + 1 < m_packages.size() ? m_packages[frame + 1] : INT64_MAX;
    Key key;
    uint8_t llen;
    uint64_t length;
    for (bool first = true; at < end; first = false) {
        if (!readKl(*m_file, &key, &llen, &length))
            return !first && m_file->seek(at);
        // An index entry that does not lead to a content package fails its frame.
        if (first && key != m_startKey)
            return false;
        // Goes back to the key just read, which is not part of this frame.
        if (!first && endsPackage(key))
            return m_file->seek(at);
        const int64_t value = at + 16 + llen;
        // Against the size the file had at open: what is read is what the index counted.
        if (value > m_fileSize || length > uint64_t(m_fileSize - value))
            return false;
        // The length was compared by subtraction, so even a damaged 64-bit value cannot wrap, and
        // this sum stays within the file size.
        at = value + int64_t(length);
        // System items and fill get the end iterator and are skipped like elements of unknown
        // tracks.
        const auto track = !isGcEssenceElement(key) ? m_tracks.end()
                                                     : std::find_if(m_tracks.begin(), m_tracks.end(), [&](const auto& t) {
                                                           return t.elementNumber == elementNumberOf(key);
                                                       });
        const size_t index = size_t(track - m_tracks.begin());
        // The end check comes first, so the listener is never asked about an index outside the
        // tracks.
        if (track == m_tracks.end() || !listener.accept(index)) {
            if (!m_file->skip(int64_t(length)))
                return false;
            continue;
        }
        const uint32_t skipped = track->kind == MxfTrackKind::Picture ? track->imageStartOffset : 0;
        // The upper limit keeps the size within 32 bits and stops a damaged length from requesting
        // huge memory. An element with nothing after the offset, or an empty one, fails the frame.
        if (length > kLargestElement || length <= skipped)
            return false;
        if (skipped > 0 && !m_file->skip(skipped))
            return false;
        const uint32_t size = uint32_t(length - skipped);
        uint8_t* memory = listener.buffer(index, size);
        if (!memory || !m_file->readExact(memory, size))
            return false;
        std::span<uint8_t> element(memory, size);
        // AES3 is recognised by the element key, not the descriptor. The conversion overwrites the
        // listener's buffer, and the span is then shortened to the PCM.
        if (key.bytes[12] == kCpSoundItem && key.bytes[14] == kAes3ElementType) {
            const auto pcm = convertAes3ToPcm(element, track->channelCount, track->bitsPerSample);
            if (!pcm)
                return false;
            element = element.first(*pcm);
        }
        if (!listener.receive(index, element))
            return false;
    }
    return true;
}

std::optional<uint32_t> convertAes3ToPcm(std::span<uint8_t> element, uint32_t channels, uint32_t bitsPerSample)
{
    // Rounds up to whole bytes: 16 bits take 2, while 20 and 24 bits take 3.
    const uint32_t bytes = (bitsPerSample + 7) / 8;
    if (element.size() < kAes3HeaderBytes || bytes < 1 || bytes > 3 || channels == 0 || channels > kAes3Channels)
        return std::nullopt;
    // The header's little-endian sample count must agree with the size. For 1920 samples the bytes
    // are 80 07 (hex) and the element has 4 + 1920 * 32 = 61444 bytes; the division ignores a
    // remainder of under 32.
    const uint32_t samples = uint32_t(element[1]) | uint32_t(element[2]) << 8;
    if (samples != (element.size() - kAes3HeaderBytes) / (kAes3Channels * 4))
        return std::nullopt;
    uint32_t out = 0;
    for (uint32_t sample = 0; sample < samples; ++sample) {
        const uint8_t* subframes = element.data() + kAes3HeaderBytes + size_t(sample) * kAes3Channels * 4;
        for (uint32_t channel = 0; channel < channels; ++channel) {
            const uint8_t* word = subframes + channel * 4;
            // The shift drops the four low bits, leaving 24 audio bits at the bottom. The word
            // 0x06543210 gives 0x654321, written as 21 43 65 for 24 bits and, keeping the upper
            // bytes, as 43 65 for 16.
            const uint32_t value = (uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 |
                                    uint32_t(word[3]) << 24) >> 4;
            // Written behind the reading position: the output never overtakes the input.
            for (uint32_t byte = 0; byte < bytes; ++byte)
                element[out++] = uint8_t(value >> (8 * (3 - bytes + byte)));
        }
    }
    return out;
}
