#include "readers/FolderMemberScan.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/Klv.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "mxf/PackageUtils.h"
#include "mxf/PartitionDiscovery.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

#include <algorithm>

using namespace mxf;

namespace {

constexpr TessarayQuality kXdcamHd422 = 1139;
constexpr TessarayQuality kXdcamEx = 1141;
constexpr TessarayQuality kJ2kLossless = 1601;

template <class T>
T itemOr(const MetadataSet& set, std::string_view name, T fallback)
{
    return set.haveItem(name) ? set.get<T>(name) : fallback;
}

// The first timecode component of a track's segment, itself or inside its Sequence.
const TimecodeComponent* timecodeOf(const GenericTrack& track)
{
    StructuralComponent* segment = track.haveSequence() ? track.getSequence() : nullptr;
    if (auto* timecode = dynamic_cast<TimecodeComponent*>(segment))
        return timecode;
    if (auto* sequence = dynamic_cast<Sequence*>(segment))
        for (StructuralComponent* component : sequence->getStructuralComponents())
            if (auto* timecode = dynamic_cast<TimecodeComponent*>(component))
                return timecode;
    return nullptr;
}

// The clip's duration and start timecode as a package other than the essence's states them.
void takeClipFacts(const GenericPackage& package, FolderMemberScan& scan)
{
    for (GenericTrack* track : package.getTracks()) {
        if (const std::optional<int64_t> duration = trackDuration(*track))
            scan.duration = duration;
        if (const TimecodeComponent* timecode = timecodeOf(*track)) {
            FolderStartTimecode start;
            start.frames = itemOr<int64_t>(*timecode, "StartTimecode", 0);
            start.base = itemOr<uint16_t>(*timecode, "RoundedTimecodeBase", 30);
            start.dropFrame = itemOr<bool>(*timecode, "DropFrame", false) && (start.base == 30 || start.base == 60);
            scan.timecode = start;
        }
    }
}

// The picture facts of a descriptor whose coding the reader serves; false for any other.
bool describePicture(const CDCIEssenceDescriptor& cdci, FolderPictureFacts& picture)
{
    const Ul coding = itemOr<Ul>(cdci, "PictureEssenceCoding", Ul{});
    picture.interlaced = itemOr<uint8_t>(cdci, "FrameLayout", 0) != 0;
    const int32_t storedWidth = int32_t(itemOr<uint32_t>(cdci, "StoredWidth", 0));
    const int32_t storedHeight = int32_t(itemOr<uint32_t>(cdci, "StoredHeight", 0));
    const int32_t lines = picture.interlaced ? 2 : 1;
    if (coding == kCodingMpeg2422pHlLongGop || coding == kCodingMpeg2MpHlLongGop) {
        picture.width = int32_t(itemOr<uint32_t>(cdci, "SampledWidth", uint32_t(storedWidth)));
        if (picture.width == 1440)
            picture.width = 1920;
        picture.height = int32_t(itemOr<uint32_t>(cdci, "DisplayHeight", uint32_t(storedHeight))) * lines;
        picture.codec = TsyCodec::XDCAM;
        picture.quality = coding == kCodingMpeg2422pHlLongGop ? kXdcamHd422 : kXdcamEx;
        picture.pixelFormat = TsyPixelFormat::YUV8;
        picture.longGop = true;
    } else if (coding == kCodingJpeg2000 || coding == kCodingJpeg2000Unspecified) {
        picture.width = storedWidth;
        picture.height = storedHeight * lines;
        picture.codec = TsyCodec::J2K;
        picture.quality = kJ2kLossless;
        picture.pixelFormat = itemOr<uint32_t>(cdci, "ComponentDepth", 8) == 8 ? TsyPixelFormat::YUV8 : TsyPixelFormat::YUV10;
        picture.swapFields = itemOr<uint8_t>(cdci, "FieldDominance", 0) > 1;
    } else if (coding == kCodingUncompressed422_8Bit || coding == kCodingUncompressed422_10Bit) {
        picture.width = storedWidth;
        picture.height = storedHeight * lines;
        picture.codec = TsyCodec::Uncompressed;
        picture.quality = kUncompressedQuality;
        picture.pixelFormat = coding == kCodingUncompressed422_10Bit ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8;
    } else {
        return false;
    }
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    picture.resolution = getResolutionCode(picture.width, picture.height, picture.interlaced);
    return true;
}

// The edit rate of the package's last track that has one.
void takeFrameRate(const GenericPackage& package, FolderPictureFacts& picture)
{
    for (GenericTrack* track : package.getTracks()) {
        const auto* timed = dynamic_cast<const Track*>(track);
        if (!timed || !timed->haveEditRate())
            continue;
        const Rational rate = timed->getEditRate();
        if (rate.numerator > 0 && rate.denominator > 0)
            picture.frameRate = fpsToFrameRateCode(float(rate.numerator) / float(rate.denominator), picture.interlaced);
    }
}

// The file's partitions and the pieces of its essence, of which there must be some.
bool listPieces(MxfFile& file, std::vector<Partition>& partitions, FolderMemberScan& scan)
{
    MXF_CHECK(discoverPartitions(file, &partitions));
    MXF_CHECK(listEssencePieces(file, partitions, &scan.pieces));
    MXF_CHECK(!scan.pieces.empty());
    return true;
}

// The position of every edit unit the index entries name; where the index names none and
// `constantSize` allows it, the constant edit-unit size instead.
bool collectPositions(MxfFile& file, bool constantSize, FolderMemberScan& scan)
{
    std::vector<Partition> partitions;
    if (!listPieces(file, partitions, scan))
        return false;
    scan.bodySid = scan.pieces.front().bodySid;
    bool entries = false;
    for (const Partition& partition : partitions) {
        std::vector<IndexTableSegment> segments;
        MXF_CHECK(readPartitionIndexSegments(file, partition, &segments));
        for (const IndexTableSegment& segment : segments) {
            if (segment.indexEntries.empty()) {
                if (constantSize && !entries)
                    scan.editUnitByteCount = segment.editUnitByteCount;
                continue;
            }
            entries = true;
            // Every edit unit takes at least a key and a length in the file.
            MXF_CHECK(segment.indexStartPosition >= 0 &&
                      uint64_t(segment.indexStartPosition) + segment.indexEntries.size() <= uint64_t(file.size()) / 17);
            const size_t first = size_t(segment.indexStartPosition);
            if (scan.positions.size() < first + segment.indexEntries.size())
                scan.positions.resize(first + segment.indexEntries.size(), -1);
            const uint32_t bodySid = segment.bodySid ? segment.bodySid : scan.bodySid;
            for (size_t k = 0; k < segment.indexEntries.size(); ++k) {
                int64_t position = -1;
                if (essencePosition(scan.pieces, bodySid, segment.indexEntries[k].streamOffset, &position))
                    scan.positions[first + k] = position;
            }
        }
    }
    if (entries)
        scan.editUnitByteCount = 0;
    return true;
}

// The elements of the file's essence in file order, for a file whose index names none.
bool listElements(MxfFile& file, FolderMemberScan& scan)
{
    for (const EssencePiece& piece : scan.pieces) {
        MXF_CHECK(file.seek(piece.filePosition));
        Key key;
        uint8_t llen;
        uint64_t length;
        while (file.tell() < piece.fileEnd && readKl(file, &key, &llen, &length)) {
            const int64_t at = file.tell() - 16 - llen;
            if (!valueFits(file, length))
                break;
            if (isGcEssenceElement(key) && key.bytes[12] == scan.itemType)
                scan.positions.push_back(at);
            MXF_CHECK(skipValue(file, length));
        }
    }
    return true;
}

// The positions of the file's elements, from its index or, without one, from the file.
bool locateElements(MxfFile& file, bool constantSize, FolderMemberScan& scan)
{
    if (!collectPositions(file, constantSize, scan))
        return false;
    return !scan.positions.empty() || scan.editUnitByteCount != 0 || listElements(file, scan);
}

// The one element of a clip-wrapped sound file: where its samples start and how many bytes.
bool findSoundElement(MxfFile& file, FolderMemberScan& scan)
{
    std::vector<Partition> partitions;
    if (!listPieces(file, partitions, scan))
        return false;
    MXF_CHECK(seekMemberElement(file, scan.pieces.front().filePosition, scan.itemType, &scan.soundLength));
    scan.soundStart = file.tell();
    return true;
}

bool isClipWrappedSound(const Ul& container)
{
    return container == kEcAes3ClipWrapped || container == kEcBwfClipWrapped;
}

// The system's own AS-02 bundles carry their sound as one element a frame.
bool isFrameWrappedSound(const Ul& container)
{
    return container == kEcAes3FrameWrapped || container == kEcBwfFrameWrapped;
}

// Visits the packages in order up to the one that holds the file's essence.
bool scanPackages(MxfFile& file, const HeaderMetadata& header, FolderMemberScan& scan)
{
    for (GenericPackage* package : packagesOf(header)) {
        auto* source = dynamic_cast<SourcePackage*>(package);
        GenericDescriptor* descriptor = source && source->haveDescriptor() ? source->getDescriptor() : nullptr;
        if (auto* cdci = dynamic_cast<CDCIEssenceDescriptor*>(descriptor)) {
            if (!describePicture(*cdci, scan.picture))
                return true;
            takeFrameRate(*source, scan.picture);
            scan.role = FolderMemberRole::Picture;
            scan.itemType = kGcPictureItem;
            // Long-GOP pictures differ in size: only an index of entries places them.
            return locateElements(file, !scan.picture.longGop, scan);
        }
        auto* sound = dynamic_cast<GenericSoundEssenceDescriptor*>(descriptor);
        const Ul soundContainer = sound ? itemOr<Ul>(*sound, "EssenceContainer", Ul{}) : Ul{};
        if (sound && (isClipWrappedSound(soundContainer) || isFrameWrappedSound(soundContainer))) {
            scan.channelCount = itemOr<uint32_t>(*sound, "ChannelCount", 0);
            scan.bytesPerSample = itemOr<uint32_t>(*sound, "QuantizationBits", 0) / 8;
            MXF_CHECK(scan.channelCount > 0 && scan.bytesPerSample > 0);
            scan.role = FolderMemberRole::Sound;
            scan.itemType = kGcSoundItem;
            scan.soundPerFrame = isFrameWrappedSound(soundContainer);
            return scan.soundPerFrame ? locateElements(file, true, scan) : findSoundElement(file, scan);
        }
        auto* fileDescriptor = dynamic_cast<FileDescriptor*>(descriptor);
        if (dynamic_cast<GenericDataEssenceDescriptor*>(descriptor) ||
            (fileDescriptor && itemOr<Ul>(*fileDescriptor, "EssenceContainer", Ul{}) == kEcAncData)) {
            scan.role = FolderMemberRole::Data;
            scan.itemType = kGcDataItem;
            if (!locateElements(file, false, scan))
                return false;
        }
        takeClipFacts(*package, scan);
    }
    return true;
}

} // namespace

bool seekMemberElement(MxfFile& file, int64_t position, uint8_t itemType, uint64_t* length)
{
    // A content package holds a system item, the elements and fill: a few KLVs at most.
    constexpr int kMostKlvs = 64;
    if (position < 0 || !file.seek(position))
        return false;
    Key key;
    uint8_t llen;
    for (int klv = 0; klv < kMostKlvs && readKl(file, &key, &llen, length) && valueFits(file, *length); ++klv) {
        if (isGcEssenceElement(key) && !isGcSystemItem(key) && key.bytes[12] == itemType)
            return *length <= UINT32_MAX;
        if (!skipValue(file, *length))
            return false;
    }
    return false;
}

int64_t FolderMemberScan::elementPosition(uint32_t frame) const
{
    if (editUnitByteCount == 0)
        return frame < positions.size() ? positions[frame] : -1;
    int64_t position = -1;
    return essencePosition(pieces, bodySid, uint64_t(frame) * editUnitByteCount, &position) ? position : -1;
}

bool scanFolderMember(MxfFile& file, FolderMemberScan* scan)
{
    *scan = {};
    try {
        Partition headerPartition;
        MXF_CHECK(readHeaderPartition(file, &headerPartition));
        HeaderMetadata header;
        header.read(file, headerPartition.headerByteCount);
        const std::vector<Ul> containers = itemOr<std::vector<Ul>>(*header.preface(), "EssenceContainers", {});
        // A file of several interleaved essences is not one of a folder's members.
        MXF_CHECK(!containers.empty() && containers.front() != kEcMultipleWrappings);
        return scanPackages(file, header, *scan);
    } catch (const MxfException& error) {
        mxfLog(LogLevel::Error, "%s\n", error.what());
        return false;
    }
}
