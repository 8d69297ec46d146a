/*
 * Decides whether an OP1a file can have its frames overwritten in place and measures where its
 * content packages and their elements lie. The header metadata is read first, for coding, sound
 * format, duration and start timecode. The partitions, an index segment and the first package then
 * give the package size and element offsets. The sound layout comes last, because it compares the
 * number of sound elements found with the channels the descriptors declare. The steps fill one
 * shared layout and stop at the first refusal, so after a failure the layout may be partly filled.
 */
#include "writers/insert/OP1AInsertLayout.h"

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfHeaderInfo.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "mxf/PackageUtils.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "writers/insert/MxfStartTimecode.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

using namespace mxf;

// Picture codings whose frames an insert may overwrite in place: intra-only codecs of constant
// frame size (VC-3, AVC-Intra and XAVC, D-10, JPEG 2000), compared up to the byte that names
// the family.
struct AcceptedCoding {
    Ul label;
    // Count of leading label bytes compared: 13 leaves the last three of the 16 bytes free, 15
    // only the last.
    int prefix;
};
const AcceptedCoding kAcceptedCodings[] = {
    {codingVc3(0x0a, 0x00), 13},
    {codingAvcIntra(0x00, 0x00), 14},
    {pictureCodingLabel(0x0a, 0x01, 0x31, 0x00, 0x00), 14},
    {codingD10(0x00), 15},
    {kCodingJpeg2000, 15},
};

bool isAcceptedCoding(const Ul& label)
{
    // The table holds few rows, so a linear search is enough; a label without a matching row
    // refuses the file.
    return std::any_of(std::begin(kAcceptedCodings), std::end(kAcceptedCodings),
                       [&label](const AcceptedCoding& c) { return equalsPrefix(label, c.label, c.prefix, true); });
}

// Byte 14 of an ST 436 data element key: 01 VBI lines, 02 ANC packets.
constexpr uint8_t kAncElementType = 0x02;
// Sound items of the CP-compatible (D-10) system carry AES3 elements.
constexpr uint8_t kCpSoundItem = 0x06;
constexpr uint8_t kMaxBytesPerSample = 4;

// Lets a check record its reason and return false in one statement. The pointer must not be null,
// since each call writes through it.
struct Failure {
    std::string* error;
    bool operator()(const char* why) const
    {
        *error = why;
        return false;
    }
};

// Expands one level only: a multiple descriptor found inside another is appended as it stands,
// without its own sub-descriptors.
void flattenDescriptor(GenericDescriptor* descriptor, std::vector<GenericDescriptor*>& into)
{
    if (auto* multiple = dynamic_cast<MultipleDescriptor*>(descriptor)) {
        for (GenericDescriptor* sub : multiple->getSubDescriptorUIDs())
            into.push_back(sub);
    } else {
        into.push_back(descriptor);
    }
}

// The picture and timecode pointers come from the header info's metadata and are not freed here.
// readOP1AInsertLayout keeps that info alive for as long as it uses the facts.
struct HeaderFacts {
    GenericPictureEssenceDescriptor* picture = nullptr;
    uint32_t soundChannels = 0;
    uint32_t soundBits = 0;
    bool mixedSoundBits = false;
    // Stays empty when neither the picture track nor the picture descriptor gives a duration,
    // which is distinct from a known duration of zero.
    std::optional<int64_t> duration;
    TimecodeComponent* timecode = nullptr;
};

// Throws MxfException for metadata that cannot be read as its classes say.
HeaderFacts readHeaderFacts(const MxfHeaderInfo& info)
{
    HeaderFacts facts;
    std::vector<GenericDescriptor*> descriptors;
    for (size_t i = 0; i < info.getDescriptorCount(); ++i)
        flattenDescriptor(info.getDescriptor(i), descriptors);
    for (GenericDescriptor* descriptor : descriptors) {
        if (auto* picture = dynamic_cast<GenericPictureEssenceDescriptor*>(descriptor)) {
            // The first picture descriptor wins; later ones neither replace it nor cause a refusal
            // here.
            if (!facts.picture)
                facts.picture = picture;
        } else if (auto* sound = dynamic_cast<GenericSoundEssenceDescriptor*>(descriptor)) {
            // Channels add up over all sound descriptors, so eight mono tracks and one
            // eight-channel track both give 8. A descriptor without a count adds nothing.
            facts.soundChannels += sound->haveChannelCount() ? sound->getChannelCount() : 0;
            const uint32_t bits = sound->haveQuantizationBits() ? sound->getQuantizationBits() : 0;
            // The test for zero keeps the first depth from counting as a mismatch: depths 16 and
            // 24 set the flag at the second descriptor, 24 and 24 leave it clear. The maximum must
            // be updated after this line, or the comparison would see the new value.
            facts.mixedSoundBits = facts.mixedSoundBits || (facts.soundBits != 0 && bits != facts.soundBits);
            facts.soundBits = std::max(facts.soundBits, bits);
        }
    }
    if (MaterialPackage* material = materialPackageOf(*info.headerMetadata())) {
        // Tracks without a sequence or data definition are passed over, and the search ends at the
        // first picture track, whose duration stands for the file.
        for (GenericTrack* track : material->getTracks()) {
            if (!track->haveSequence() || !track->getSequence()->haveDataDefinition() ||
                dataKindOf(track->getSequence()->getDataDefinition()) != DataKind::Picture)
                continue;
            facts.duration = trackDuration(*track);
            break;
        }
        facts.timecode = firstTimecodeComponent(*material, TimecodeSearch::InsideSequences);
    }
    // The descriptor's container duration is only a fallback for an absent or negative track
    // duration; a track duration of 0 is kept.
    if ((!facts.duration || *facts.duration < 0) && facts.picture && facts.picture->haveContainerDuration())
        facts.duration = facts.picture->getContainerDuration();
    // The material package's timecode has precedence; the header info's own component is used only
    // when that search found none.
    if (!facts.timecode)
        facts.timecode = info.getTimecodeComponent();
    return facts;
}

// Sorts a key by its item type byte, after the system keys have been taken out. An empty result
// makes readPackageElements reject the whole package, so an unknown element is never skipped over
// silently.
std::optional<OP1AElementKind> elementKindOf(const Key& key)
{
    if (isSystemMetadataPack(key) || isGcSystemItem(key))
        return OP1AElementKind::System;
    if (!isGcEssenceElement(key))
        return std::nullopt;
    switch (key.bytes[12]) {
    case kGcPictureItem:
    case 0x05: return OP1AElementKind::Picture;
    case kGcSoundItem:
    case kCpSoundItem: return OP1AElementKind::Sound;
    case kGcDataItem:
    case 0x07: return OP1AElementKind::Data;
    default: return std::nullopt;
    }
}

// The elements of the content package at `position`, fills folded into the element before
// them and the KLVs of a system item taken as one element.
bool readPackageElements(MxfFile& file, int64_t position, uint32_t packageSize, std::vector<OP1AInsertElement>* elements)
{
    if (!file.seek(position))
        return false;
    uint64_t offset = 0;
    while (offset < packageSize) {
        Key key;
        uint8_t llen = 0;
        uint64_t length = 0;
        // Key, length field and value must all fit in what is left of the package. With 100 bytes
        // left and a 4-byte length field, the value may take at most 80. The loop condition keeps
        // the subtraction from going below zero.
        if (!readKl(file, &key, &llen, &length) || 16 + llen + length > packageSize - offset)
            return false;
        if (!isFill(key)) {
            const std::optional<OP1AElementKind> kind = elementKindOf(key);
            if (!kind)
                return false;
            // A system KLV that directly follows a system element adds no entry: the first one's
            // key and offset stand for the run, and its span grows over the rest. The span is left
            // at 0 until all offsets are known.
            if (*kind != OP1AElementKind::System || elements->empty() || elements->back().kind != OP1AElementKind::System)
                elements->push_back({*kind, static_cast<uint32_t>(offset), 0, key});
        } else if (elements->empty()) {
            // A package must start with an element: its start is where the index points.
            return false;
        }
        offset += 16 + llen + length;
        if (!skipValue(file, length))
            return false;
    }
    // Each span runs to the next element's offset, or to the package end, less the 16-byte key.
    // Elements at 0 and 512 in a package of 2048 bytes get spans of 496 and 1520, so fills count
    // as room of the element before them.
    for (size_t i = 0; i < elements->size(); ++i) {
        const uint32_t end = i + 1 < elements->size() ? (*elements)[i + 1].offset : packageSize;
        (*elements)[i].span = end - (*elements)[i].offset - 16;
    }
    return true;
}

// Every delta entry must point at an element start; a writer may leave some elements out.
bool deltasMatch(const IndexTableSegment& segment, const std::vector<OP1AInsertElement>& elements)
{
    // An index without delta entries passes, as there is nothing to contradict the elements found.
    return std::all_of(segment.deltaEntries.begin(), segment.deltaEntries.end(), [&elements](const DeltaEntry& d) {
        return std::any_of(elements.begin(), elements.end(),
                           [&d](const OP1AInsertElement& e) { return e.offset == d.elementDelta; });
    });
}

// Partitions without index segments are passed over. The first partition that has some settles the
// answer by its first segment, so a zero byte count there refuses the file without a look at later
// partitions.
bool findConstantSizeSegment(MxfFile& file, const std::vector<Partition>& partitions, IndexTableSegment* found,
                             std::string* error)
{
    const Failure fail{error};
    for (const Partition& partition : partitions) {
        std::vector<IndexTableSegment> segments;
        if (!readPartitionIndexSegments(file, partition, &segments))
            return fail("its index table cannot be read");
        if (segments.empty())
            continue;
        *found = segments.front();
        if (found->sliceCount > 1)
            return fail("its index table has more than one slice");
        if (found->editUnitByteCount == 0)
            return fail("its content packages vary in size");
        return true;
    }
    return fail("it has no index table");
}

// Sound layout from the element count and the descriptors' channel count.
bool chooseSoundLayout(OP1AInsertLayout* layout, const HeaderFacts& facts, std::string* error)
{
    const Failure fail{error};
    const auto elements = static_cast<uint32_t>(layout->soundElements.size());
    layout->audioChannels = facts.soundChannels;
    // Without sound elements in the package there is nowhere to write sound, so the channel count
    // drops to 0 whatever the descriptors declare, and their bit depth is not examined.
    if (elements == 0) {
        layout->audioChannels = 0;
        return true;
    }
    if (facts.mixedSoundBits || facts.soundBits == 0 || facts.soundBits > 8u * kMaxBytesPerSample)
        return fail("its sound tracks have no single sample width");
    // Rounds up to whole bytes: 20 bits become (20 + 7) / 8 = 3 and 16 bits become 2.
    layout->audioBytesPerSample = (facts.soundBits + 7) / 8;
    // Relies on classifyElements having filled soundElements with indexes into elements, so
    // locateEssence must succeed before this runs.
    layout->aes3 = layout->elements[layout->soundElements.front()].key.bytes[12] == kCpSoundItem;
    // The order settles a single element: with one channel it is per channel, with two it is a
    // pair, and with more it is interleaved. For eight channels, 8 elements give code 5, 4 give
    // 17, 1 gives 18, and 3 are refused. An AES3 package qualifies with one sound element only.
    if (layout->aes3)
        layout->audioLayout = elements == 1 ? kSoundInterleaved : 0;
    else if (elements == facts.soundChannels)
        layout->audioLayout = kSoundPerChannel;
    else if (elements * 2 == facts.soundChannels)
        layout->audioLayout = kSoundPerPair;
    else if (elements == 1)
        layout->audioLayout = kSoundInterleaved;
    else
        layout->audioLayout = 0;
    if (layout->audioLayout == 0 || facts.soundChannels == 0)
        return fail("its sound elements do not match its sound tracks");
    return true;
}

// Records the elements by their index in the vector, so its order must not change afterwards.
// Exactly one picture element is required, while sound elements may be any number and keep their
// package order.
bool classifyElements(OP1AInsertLayout* layout, std::string* error)
{
    const Failure fail{error};
    std::optional<size_t> picture;
    for (size_t i = 0; i < layout->elements.size(); ++i) {
        const OP1AInsertElement& element = layout->elements[i];
        switch (element.kind) {
        case OP1AElementKind::System:
            layout->hasSystemItem = true;
            break;
        case OP1AElementKind::Picture:
            if (picture)
                return fail("its content packages hold more than one picture element");
            picture = i;
            break;
        case OP1AElementKind::Sound:
            layout->soundElements.push_back(i);
            break;
        case OP1AElementKind::Data:
            // Other data elements stay in the element list without being marked. If several ANC
            // elements occur, the last one is recorded.
            if (element.key.bytes[14] == kAncElementType) {
                layout->hasAnc = true;
                layout->ancElement = i;
            }
            break;
        }
    }
    if (!picture)
        return fail("its content packages hold no picture element");
    layout->pictureElement = *picture;
    return true;
}

// The steps depend on each other: the index segment gives the package size and body stream, these
// give the package positions, and only then can the first package be read and compared with the
// same segment's delta entries.
bool locateEssence(MxfFile& file, OP1AInsertLayout* layout, std::optional<int64_t> headerDuration, std::string* error)
{
    const Failure fail{error};
    std::vector<Partition> partitions;
    if (!discoverPartitions(file, &partitions))
        return fail("its partitions cannot be read");
    IndexTableSegment segment;
    if (!findConstantSizeSegment(file, partitions, &segment, error))
        return false;
    layout->editUnitByteCount = segment.editUnitByteCount;
    std::string indexError;
    // A header duration that is not known is passed as -1, which keeps it apart from a duration of
    // 0.
    if (!layout->packages.build(file, partitions, segment.bodySid, headerDuration.value_or(-1), &indexError)) {
        *error = "its content packages cannot be found: " + indexError;
        return false;
    }
    // Frame numbers are 32-bit, so a larger package count is capped instead of being cut to its
    // low bits.
    layout->frameCount = static_cast<uint32_t>(std::min<size_t>(layout->packages.packageCount(), UINT32_MAX));
    // Has to come before the first package is read, since packagePosition(0) would give -1 for an
    // empty index.
    if (layout->frameCount == 0)
        return fail("it holds no complete content package");

    if (!readPackageElements(file, layout->packagePosition(0), layout->editUnitByteCount, &layout->elements))
        return fail("its first content package is damaged or holds something other than essence elements");
    if (!deltasMatch(segment, layout->elements))
        return fail("its index delta entries do not match its content packages");
    return classifyElements(layout, error);
}

} // namespace

int64_t OP1AInsertLayout::packagePosition(uint32_t frame) const
{
    return frame < packages.packageCount() ? packages.packageStart(frame) : -1;
}

bool readOP1AInsertLayout(const std::string& path, OP1AInsertLayout* layout, std::string* error)
{
    *layout = OP1AInsertLayout{};
    const Failure fail{error};
    MxfHeaderInfo info;
    if (!info.open(path))
        return fail("it is not an MXF file with readable header metadata");
    // Declared outside the try block because the sound layout still needs the channel count and
    // bit depth after the essence has been located.
    HeaderFacts facts;
    // Reading damaged metadata may throw. Catching it here turns it into an ordinary refusal with
    // a reason, and the same is done for partitions and index below.
    try {
        if (!info.preface()->haveOperationalPattern() || !isOp1a(info.preface()->getOperationalPattern()))
            return fail("it is not an OP1a file");
        facts = readHeaderFacts(info);
        if (!facts.picture || !facts.picture->havePictureEssenceCoding())
            return fail("it has no picture track with a known coding");
        if (!isAcceptedCoding(facts.picture->getPictureEssenceCoding()))
            return fail("its picture coding cannot be overwritten in place (DNxHD/DNxHR, AVC-Intra, XAVC, D-10 and "
                        "JPEG 2000 can)");
        layout->startTimecode = startTimecodeOf(facts.timecode);
    } catch (const std::exception&) {
        return fail("its header metadata is damaged");
    }

    // The header checks come first, so a file of the wrong pattern or coding is refused before its
    // partitions and packages are searched.
    auto file = MxfFile::openRead(path);
    if (!file)
        return fail("it cannot be opened for reading");
    try {
        if (!locateEssence(*file, layout, facts.duration, error))
            return false;
    } catch (const std::exception&) {
        return fail("its partitions or index are damaged");
    }
    return chooseSoundLayout(layout, facts, error);
}
