#include "readers/mxf_reader/OPAtomTrackReader.h"

#include "mxf/AvidLabels.h"
#include "mxf/Klv.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "readers/mxf_reader/EssenceParserFactory.h"

#include <algorithm>
#include <vector>

using namespace mxf;

namespace {

// A failed step whose result says what failed.
struct OpenFailure {
    OPAtomOpenResult result;
};

// The label a descriptor's ResolutionID stands for, when the header partition names none.
Ul labelOfResolutionId(int32_t resolutionId)
{
    switch (resolutionId) {
    case 160:
    case 161:
    case 162:
        return ecD10(0x01, 0x7f);
    case 1256:
        return avidDnxhdClipWrapped(0x04, 0x04);
    default:
        return kAvidMjpegClipWrapped;
    }
}

// The descriptor of a source package when it is a file descriptor; null otherwise.
FileDescriptor* fileDescriptorOf(const SourcePackage& package)
{
    if (!package.haveDescriptor())
        return nullptr;
    try {
        return dynamic_cast<FileDescriptor*>(package.getDescriptor());
    } catch (const MxfException&) {
        return nullptr; // an unresolved reference
    }
}

// The source clip of a track's segment: the segment, or the first clip of its Sequence.
SourceClip* sourceClipOf(const Track& track)
{
    StructuralComponent* segment = track.getSequence();
    if (auto* sequence = dynamic_cast<Sequence*>(segment)) {
        for (StructuralComponent* component : sequence->getStructuralComponents()) {
            if (auto* clip = dynamic_cast<SourceClip*>(component))
                return clip;
        }
        return nullptr;
    }
    return dynamic_cast<SourceClip*>(segment);
}

// Scans from `start` for an MPEG-2 sequence header (00 00 01 B3) and leaves the file at it;
// false when the file ends first.
bool findSequenceHeader(MxfFile& file, int64_t start)
{
    static constexpr uint8_t kStartCode[] = {0x00, 0x00, 0x01, 0xb3};
    constexpr size_t kChunk = 65536;
    std::vector<uint8_t> chunk(kChunk + 3);
    int64_t at = start;
    for (;;) {
        const size_t got = file.readAt(at, chunk.data(), chunk.size());
        if (got < 4)
            return false;
        const auto found = std::search(chunk.begin(), chunk.begin() + int64_t(got), std::begin(kStartCode),
                                       std::end(kStartCode));
        if (found != chunk.begin() + int64_t(got))
            return file.seek(at + (found - chunk.begin()));
        at += int64_t(got) - 3;
    }
}

} // namespace

class OPAtomTrackFile {
public:
    OPAtomTrackFile(const std::string& filename, std::unique_ptr<MxfFile> file, Partition partition)
        : mFile(std::move(file))
        , mPartition(std::move(partition))
    {
        mReader.reset(new OPAtomTrackReader());
        mReader->mFilename = filename;
    }

    std::unique_ptr<OPAtomTrackReader> Build()
    {
        ReadHeaderMetadata();
        const Ul label = ChooseEssenceContainerLabel();
        SourcePackage* filePackage = FindFilePackage();
        const Rational editRate = FindMaterialTrack(*filePackage);
        const int64_t afterHeader = mFile->tell();
        const uint32_t frameSize = ReadIndexTableSegment(editRate);
        MXF_REQUIRE(mFile->seek(afterHeader));
        const int64_t essenceLength = FindEssence();
        mReader->mEssenceParser =
            CreateEssenceParser(std::move(mFile), essenceLength, label, fileDescriptorOf(*filePackage), editRate,
                                frameSize, mReader->mIndexTableSegment.get());
        if (!mReader->mEssenceParser)
            throw MxfException("Failed to create essence parser");
        return std::move(mReader);
    }

private:
    void ReadHeaderMetadata()
    {
        mReader->mHeaderMetadata = std::make_unique<AvidHeaderMetadataEx>();
        const int64_t afterPartition = mFile->tell();
        Key key;
        uint8_t llen = 0;
        uint64_t length = 0;
        if (!readNextNonFillerKl(*mFile, &key, &llen, &length) || !isHeaderMetadataStart(key))
            throw OpenFailure{OP_ATOM_GENERAL_ERROR};
        MXF_REQUIRE(mFile->seek(afterPartition));
        mReader->mHeaderMetadata->readFiltered(*mFile, mPartition.headerByteCount);
    }

    // The one label the header partition lists, else the label of the descriptor's
    // ResolutionID added to the list; the first of the list is used.
    Ul ChooseEssenceContainerLabel()
    {
        if (mPartition.essenceContainers.size() == 1)
            return mPartition.essenceContainers.front();
        SourcePackage* package = topFilePackage(*mReader->mHeaderMetadata);
        MXF_REQUIRE(package && package->haveDescriptor());
        GenericDescriptor* descriptor = package->getDescriptor();
        Ul label{};
        if (descriptor->haveItem("ResolutionID")) {
            const int32_t resolutionId = descriptor->get<int32_t>("ResolutionID");
            MXF_REQUIRE(resolutionId != 0);
            label = labelOfResolutionId(resolutionId);
        }
        mPartition.appendEssenceContainer(label);
        return mPartition.essenceContainers.front();
    }

    SourcePackage* FindFilePackage()
    {
        for (GenericPackage* package : packagesOf(*mReader->mHeaderMetadata)) {
            auto* source = dynamic_cast<SourcePackage*>(package);
            if (source && fileDescriptorOf(*source))
                return source;
        }
        throw OpenFailure{OP_ATOM_NO_FILE_PACKAGE};
    }

    // The first material track whose source clip refers to the file package: its TrackID and
    // the clip's duration are kept, its edit rate returned.
    Rational FindMaterialTrack(const SourcePackage& filePackage)
    {
        const Umid packageUid = filePackage.getPackageUID();
        for (GenericPackage* package : packagesOf(*mReader->mHeaderMetadata)) {
            if (!dynamic_cast<MaterialPackage*>(package))
                continue;
            for (GenericTrack* generic : package->getTracks()) {
                auto* track = dynamic_cast<Track*>(generic);
                SourceClip* clip = track ? sourceClipOf(*track) : nullptr;
                if (!clip || !clip->haveSourcePackageID() || clip->getSourcePackageID() != packageUid)
                    continue;
                mReader->mMaterialTrackId = track->getTrackID();
                mReader->mSourceClipDuration = clip->haveDuration() ? clip->getDuration() : -1;
                return track->getEditRate();
            }
        }
        throw OpenFailure{OP_ATOM_HEADER_ERROR};
    }

    // The first index table segment anywhere after the header metadata; its EditUnitByteCount
    // is the frame size when it indexes at the track's edit rate.
    uint32_t ReadIndexTableSegment(const Rational& editRate)
    {
        try {
            Key key;
            uint8_t llen = 0;
            uint64_t length = 0;
            for (;;) {
                MXF_REQUIRE(readKl(*mFile, &key, &llen, &length));
                if (isIndexTableSegment(key))
                    break;
                MXF_REQUIRE(skipValue(*mFile, length));
            }
            mReader->mIndexTableSegment = FrameOffsetIndexTableSegment::read(*mFile, length);
        } catch (const MxfException&) {
            mxfLog(LogLevel::Warning, "Ignore errors - failed to find or read the index table segment\n");
            return 0;
        }
        const FrameOffsetIndexTableSegment& segment = *mReader->mIndexTableSegment;
        return segment.indexEditRate == editRate ? segment.editUnitByteCount : 0;
    }

    // Leaves the file at the essence element's value and returns its length; without an
    // element, at the first MPEG-2 sequence header after the footer partition's offset, with
    // the length unknown (0).
    int64_t FindEssence()
    {
        Key key;
        uint8_t llen = 0;
        uint64_t length = 0;
        while (readKl(*mFile, &key, &llen, &length)) {
            // Either family, or any other key of the essence element registry (the first
            // eight bytes of an element key).
            if (isEssenceElement(key) || equalsPrefix(key, gcElementKey(0, 0, 0, 0), 8))
                return int64_t(std::min<uint64_t>(length, uint64_t(INT64_MAX)));
            if (!skipValue(*mFile, length))
                break;
        }
        findSequenceHeader(*mFile, mFile->runIn() + int64_t(mPartition.footerPartition) + 1);
        return 0;
    }

    std::unique_ptr<MxfFile> mFile;
    Partition mPartition;
    std::unique_ptr<OPAtomTrackReader> mReader;
};

OPAtomOpenResult OPAtomTrackReader::Open(const std::string& filename, std::unique_ptr<OPAtomTrackReader>& trackReader)
{
    std::unique_ptr<MxfFile> file = MxfFile::openRead(filename);
    if (!file)
        return OP_ATOM_FAILED_TO_OPEN;
    Partition partition;
    if (!readHeaderPartition(*file, &partition))
        return OP_ATOM_NO_HEADER_PARTITION;
    if (!isOpAtom(partition.operationalPattern))
        return OP_ATOM_NOT_OP_ATOM;
    try {
        trackReader = OPAtomTrackFile(filename, std::move(file), std::move(partition)).Build();
        return OP_ATOM_SUCCESS;
    } catch (const OpenFailure& failure) {
        return failure.result;
    } catch (const std::exception& error) {
        mxfLog(LogLevel::Error, "Failed to open OP-Atom track file '%s': %s\n", filename.c_str(), error.what());
        return OP_ATOM_GENERAL_ERROR;
    }
}

const char* OPAtomTrackReader::ErrorToString(OPAtomOpenResult result)
{
    return opAtomOpenResultText(result);
}

OPAtomTrackReader::~OPAtomTrackReader() = default;

bool OPAtomTrackReader::Read(OPAtomContentPackage& package)
{
    OPAtomEssenceData* record = package.GetEssenceDataForWrite(mMaterialTrackId);
    const int64_t offset = mEssenceParser->GetOffset();
    if (!mEssenceParser->Read(record->GetEssenceData(), record->NumSamples()))
        return false;
    record->SetEssenceOffset(offset);
    return true;
}

int64_t OPAtomTrackReader::GetDuration() const
{
    const int64_t duration = mEssenceParser->GetKnownDuration();
    if (mSourceClipDuration > 0 && mSourceClipDuration < duration)
        return mSourceClipDuration;
    return duration;
}
