/*
 * Fills an AvidMXFInfo from the header partition and header metadata of an OP-Atom file. The entry
 * points clear the record, check the partition and its operational pattern, read the metadata and
 * hand it to an InfoReader, which copies the values out step by step. The steps share the package
 * pointers and the record itself, so their order matters. A failed check logs its condition and
 * throws StepFailed; the entry point turns that into a result code and clears the record again, so
 * callers see either a complete record or an empty one.
 */
#include "readers/AvidMXFInfo.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfLog.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "mxf/PartitionContents.h"
#include "readers/AvidEssenceType.h"
#include "readers/mxf_reader/TrackNumberRanges.h"

#include <cmath>

using namespace mxf;

namespace {

// A step that failed; what failed is logged where it is thrown.
struct StepFailed {
    // One of the kAvidInfo result codes, handed unchanged to the caller of ReadAvidMXFInfo.
    int result;
};

// The line comes in as an argument so that the log names the check that failed and not this
// function.
void logFailed(const char* what, int line)
{
    mxfLogAt(LogLevel::Error, tsySourcePath(__FILE__), line, "'%s' failed in %s, line %d\n", what,
             tsySourcePath(__FILE__), line);
}

// Logs the text of the condition and throws. Use it just where a StepFailed handler is active,
// that is, below readInfo. The do/while wrapper makes it a single statement, so it can stand in an
// if without braces.
#define INFO_CHECK(cond, result)                                                                                   \
    do {                                                                                                           \
        if (!(cond)) {                                                                                             \
            logFailed(#cond, __LINE__);                                                                            \
            throw StepFailed{result};                                                                              \
        }                                                                                                          \
    } while (false)

// Leaves `out` untouched when the item is absent, so the defaults of AvidMXFInfo survive, such as
// 255 for frameLayout.
template <class T>
void readIfPresent(const MetadataSet& set, const char* item, T& out)
{
    if (set.haveItem(item))
        out = set.get<T>(item);
}

// `duration` counted at `from` converted to `to`, rounded to nearest; 0 when a rate is 0.
int64_t convertDuration(int64_t duration, const Rational& from, const Rational& to)
{
    // Worked in long double because the product of a duration and two rate terms could exceed 64
    // bits. 100 frames at 25/1 converted to 30000/1001 are 3000000 / 25025 = 119.88, which becomes
    // 120.
    const long double divisor = (long double)from.numerator * to.denominator;
    if (divisor == 0)
        return 0;
    // The cast truncates, so adding one half first rounds durations of zero or more to the nearest
    // unit.
    return int64_t((long double)duration * from.denominator * to.numerator / divisor + 0.5L);
}

// A track without a segment or a data definition counts as Other, which the callers skip instead
// of failing.
DataKind trackKind(const GenericTrack& track)
{
    if (!track.haveSequence())
        return DataKind::Other;
    const StructuralComponent* segment = track.getSequence();
    return segment->haveDataDefinition() ? dataKindOf(segment->getDataDefinition()) : DataKind::Other;
}

// The name/value pairs of a list of tagged values: string values as they are, others empty.
std::vector<AvidNameValuePair> namedValues(const MetadataSet& set, const char* item)
{
    std::vector<AvidNameValuePair> pairs;
    for (MetadataSet* entry : set.getRefArray(item)) {
        // Entries of another class and entries without a name are dropped, so the list may be
        // shorter than the array in the file.
        auto* tagged = dynamic_cast<AvidTaggedValue*>(entry);
        if (!tagged || !tagged->haveName())
            continue;
        AvidNameValuePair pair{tagged->getName(), {}};
        // The type is checked before the string is taken; a value of another type keeps its name
        // in the list with empty text.
        if (tagged->haveValue() && tagged->get<IndirectValue>("Value").type == kAafUtf16StringType)
            pair.value = tagged->getStringValue();
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// Copies the metadata of one file into one record. It holds references to the header and the
// record and plain pointers to packages found through the header, so both must outlive it.
class InfoReader {
public:
    InfoReader(AvidHeaderMetadataEx& header, AvidMXFInfo& info) : m_header(header), m_info(info) {}

    // The order is binding. The track step needs the material package and the file package's UID,
    // the timecode step needs both package pointers, and the classification at the end needs the
    // ResolutionID and coding label that readFilePackage found.
    void read(const Partition& partition)
    {
        readPreface();
        readMaterialPackage();
        readFilePackage();
        readMaterialTracks();
        readPhysicalPackage();
        readStartTimecode();
        // The first container listed by the partition decides. If it lists none, the ResolutionID
        // stands in; that ID is still 0 when the descriptor has none or is not a picture
        // descriptor.
        const Ul label = partition.essenceContainers.empty() ? avidContainerForResolutionId(m_info.avidResolutionID)
                                                             : partition.essenceContainers.front();
        m_info.essenceContainerLabel = label;
        const AvidEssenceClass essence = classifyAvidEssence(label, m_info.avidResolutionID, m_pictureCoding);
        m_info.essenceType = essence.essenceType;
        if (essence.keepsPictureCoding)
            m_info.pictureEssenceCoding = m_pictureCoding;
    }

private:
    // Both items are optional: a missing name is looked for in the material package's attributes,
    // a missing edit rate in the first picture track.
    void readPreface()
    {
        const Preface* preface = m_header.preface();
        readIfPresent(*preface, "ProjectName", m_info.projectName);
        readIfPresent(*preface, "ProjectEditRate", m_info.projectEditRate);
    }

    void readMaterialPackage()
    {
        // The cast gives null both for a missing set and for one of another class, so the next
        // check covers both cases.
        m_material = dynamic_cast<MaterialPackage*>(m_header.findSingularSet(setKey("MaterialPackage")));
        INFO_CHECK(m_material != nullptr, kAvidInfoFailed);
        INFO_CHECK(m_material->havePackageUID(), kAvidInfoFailed);
        m_info.materialPackageUID = m_material->getPackageUID();
        readIfPresent(*m_material, "Name", m_info.clipName);
        readIfPresent(*m_material, "PackageCreationDate", m_info.clipCreated);
        m_info.userComments = namedValues(*m_material, "UserComments");
        m_info.materialPackageAttributes = namedValues(*m_material, "MobAttributeList");
        // Runs after the attributes are loaded, since it searches them. The first "_PJ" entry ends
        // the search even if its value is empty.
        if (m_info.projectName.empty()) {
            for (const AvidNameValuePair& attribute : m_info.materialPackageAttributes) {
                if (attribute.name == "_PJ") {
                    m_info.projectName = attribute.value;
                    break;
                }
            }
        }
    }

    void readFilePackage()
    {
        m_filePackage = topFilePackage(m_header);
        INFO_CHECK(m_filePackage != nullptr, kAvidInfoFailed);
        // Stored early because refersToFile compares the source clips of the material package with
        // this UID.
        m_info.fileSourcePackageUID = m_filePackage->getPackageUID();
        INFO_CHECK(m_filePackage->haveDescriptor(), kAvidInfoFailed);
        const GenericDescriptor* descriptor = m_filePackage->getDescriptor();
        // The descriptor's class decides which group of fields is read. With a descriptor of
        // neither class both groups keep their defaults, and this step still succeeds.
        if (descriptor->isSubclassOf(setKey("GenericPictureEssenceDescriptor"))) {
            readIfPresent(*descriptor, "ComponentDepth", m_info.depth);
            uint8_t signalStandard = 0;
            readIfPresent(*descriptor, "SignalStandard", signalStandard);
            readIfPresent(*descriptor, "AspectRatio", m_info.aspectRatio);
            readIfPresent(*descriptor, "FrameLayout", m_info.frameLayout);
            readIfPresent(*descriptor, "StoredWidth", m_info.storedWidth);
            readIfPresent(*descriptor, "StoredHeight", m_info.storedHeight);
            readIfPresent(*descriptor, "DisplayWidth", m_info.displayWidth);
            readIfPresent(*descriptor, "DisplayHeight", m_info.displayHeight);
            // Staying at 0 has a meaning: mjpegType then goes by the picture coding label.
            readIfPresent(*descriptor, "ResolutionID", m_info.avidResolutionID);
            // Held in the reader for now; read() publishes it in the record if the essence class
            // asks for it.
            readIfPresent(*descriptor, "PictureEssenceCoding", m_pictureCoding);
        } else if (descriptor->isSubclassOf(setKey("GenericSoundEssenceDescriptor"))) {
            readIfPresent(*descriptor, "AudioSamplingRate", m_info.audioSamplingRate);
            readIfPresent(*descriptor, "QuantizationBits", m_info.quantizationBits);
            readIfPresent(*descriptor, "ChannelCount", m_info.channelCount);
        }
    }

    // Whether `component` is a source clip of this file's package, or an essence group with one.
    bool refersToFile(StructuralComponent* component) const
    {
        if (auto* clip = dynamic_cast<SourceClip*>(component))
            return clip->haveSourcePackageID() && clip->getSourcePackageID() == m_info.fileSourcePackageUID;
        // An essence group offers alternatives for the same stretch of time, so one choice that
        // refers to the file is enough. The recursion also handles groups inside groups.
        if (component->isSubclassOf(setKey("EssenceGroup"))) {
            for (MetadataSet* choice : component->getRefArray("Choices")) {
                if (refersToFile(dynamic_cast<StructuralComponent*>(choice)))
                    return true;
            }
        }
        return false;
    }

    // One pass over the picture and sound tracks that counts them, collects their numbers, finds
    // the longest and looks for the clip that refers to this file. Tracks of other kinds, such as
    // timecode, are skipped before any check can fail on them.
    void readMaterialTracks()
    {
        TrackNumberRanges pictures;
        TrackNumberRanges sound;
        const Track* longest = nullptr;
        int64_t longestDuration = 0;
        for (GenericTrack* generic : m_material->getTracks()) {
            const DataKind kind = trackKind(*generic);
            if (kind != DataKind::Picture && kind != DataKind::Sound)
                continue;
            const bool picture = kind == DataKind::Picture;
            ++(picture ? m_info.numVideoTracks : m_info.numAudioTracks);
            if (generic->haveTrackNumber())
                (picture ? pictures : sound).add(generic->getTrackNumber());
            auto* track = dynamic_cast<Track*>(generic);
            // One picture or sound track without an edit rate or duration fails the whole read, as
            // the clip duration could not be trusted to cover all tracks.
            INFO_CHECK(track != nullptr && track->haveEditRate(), kAvidInfoFailed);
            const Rational rate = track->getEditRate();
            const std::optional<int64_t> duration = trackDuration(*track);
            INFO_CHECK(duration.has_value(), kAvidInfoFailed);
            // Durations are compared in the edit rate of the longest track so far. If that is 100
            // at 25/1, a sound track of 192000 at 48000/1 converts to 100 and takes its place,
            // since a tie goes to the later track. The null test comes first because the first
            // track has nothing to compare with.
            if (!longest || convertDuration(*duration, rate, longest->getEditRate()) >= longestDuration) {
                longest = track;
                longestDuration = *duration;
            }
            // {0, 0} means the Preface gave no rate. Once a picture track has supplied one, later
            // tracks no longer change it.
            if (picture && m_info.projectEditRate == Rational{0, 0})
                m_info.projectEditRate = rate;
            // Called for every picture and sound track; if several refer to the file, the last
            // one's values remain.
            findFileClip(*track, picture, rate, *duration);
        }
        // Converted after the loop, when the project rate is final. If neither the Preface nor a
        // picture track gave a rate, it is still 0/0 and the duration becomes 0.
        if (longest)
            m_info.clipDuration = convertDuration(longestDuration, longest->getEditRate(), m_info.projectEditRate);
        m_info.tracksString = TrackNumberRanges::clipText(pictures, sound);
    }

    // Looks for the file's clip in one track, either as the track's segment itself or inside its
    // Sequence, and records the track's values when found. Without a match the record is left as
    // it was.
    void findFileClip(const Track& track, bool picture, const Rational& rate, int64_t duration)
    {
        StructuralComponent* segment = track.getSequence();
        int64_t offset = 0;
        StructuralComponent* match = nullptr;
        if (dynamic_cast<SourceClip*>(segment)) {
            match = refersToFile(segment) ? segment : nullptr;
        } else if (auto* sequence = dynamic_cast<Sequence*>(segment)) {
            for (StructuralComponent* component : sequence->getStructuralComponents()) {
                // The first match ends the search, so `offset` holds just what precedes it: after
                // a filler of 50 frames, a clip of 200 gives segmentOffset 50 and segmentDuration
                // 200. Components without a duration add nothing.
                if (refersToFile(component)) {
                    match = component;
                    break;
                }
                if (component->haveDuration())
                    offset += component->getDuration();
            }
        }
        if (!match)
            return;
        m_info.isVideo = picture ? 1 : 0;
        m_info.trackNumber = track.haveTrackNumber() ? track.getTrackNumber() : 0;
        m_info.editRate = rate;
        m_info.trackDuration = duration;
        m_info.segmentDuration = match->haveDuration() ? match->getDuration() : 0;
        m_info.segmentOffset = offset;
    }

    // Takes the first source package whose descriptor is of one of the listed kinds. Finding none
    // is no failure; the physical fields then keep their defaults.
    void readPhysicalPackage()
    {
        // Tried in this order for each package. PhysicalDescriptor comes last so that a descriptor
        // that also belongs to one of the three kinds above gets that kind's number and not 0.
        static const std::pair<const char*, int32_t> kPhysicalKinds[] = {
            {"TapeDescriptor", 1}, {"ImportDescriptor", 2}, {"RecordingDescriptor", 3}, {"PhysicalDescriptor", 0}};
        for (MetadataSet* set : m_header.findSets(setKey("SourcePackage"), true)) {
            // The static cast relies on the search returning nothing but source packages.
            auto* package = static_cast<SourcePackage*>(set);
            if (!package->haveDescriptor())
                continue;
            const GenericDescriptor* descriptor = package->getDescriptor();
            for (const auto& [className, type] : kPhysicalKinds) {
                if (!descriptor->isSubclassOf(setKey(className)))
                    continue;
                INFO_CHECK(package->havePackageUID(), kAvidInfoFailed);
                m_info.physicalPackageType = type;
                m_info.physicalSourcePackageUID = package->getPackageUID();
                readIfPresent(*package, "Name", m_info.physicalPackageName);
                return;
            }
        }
    }

    // The single component of a track: its segment, or the one component of its Sequence.
    template <class T>
    static T* singleComponent(const GenericTrack& track)
    {
        // Gives null when the track has no segment or when the component is not a T, so callers
        // need a single test.
        if (!track.haveSequence())
            return nullptr;
        StructuralComponent* segment = track.getSequence();
        if (auto* sequence = dynamic_cast<Sequence*>(segment)) {
            const std::vector<StructuralComponent*> components = sequence->getStructuralComponents();
            // An empty Sequence or one with several components has no single start to offer, so it
            // counts as not found.
            return components.size() == 1 ? dynamic_cast<T*>(components.front()) : nullptr;
        }
        return dynamic_cast<T*>(segment);
    }

    // The timecode of the package the file package's essence came from (its tape); a clip from
    // a writer that names no such package keeps its start only in the material package's own
    // timecode track, which then counts from the clip's first frame.
    void readStartTimecode()
    {
        // The file package's source is asked first because its timecode is the recorded one; the
        // fallback adds no position.
        if (!readSourceTimecode())
            readTimecodeOf(*m_material, 0);
    }

    // Whether `package` has a timecode track whose single component is a TimecodeComponent: its
    // start, moved on by `startPosition`, becomes the clip's.
    bool readTimecodeOf(const GenericPackage& package, int64_t startPosition)
    {
        for (GenericTrack* candidate : package.getTracks()) {
            auto* timecode = singleComponent<TimecodeComponent>(*candidate);
            if (!timecode)
                continue;
            // The first timecode track found is binding: if its component lacks the start or the
            // base, the read fails and no further track is tried.
            INFO_CHECK(timecode->haveStartTimecode() && timecode->haveRoundedTimecodeBase(), kAvidInfoFailed);
            // The source clip may begin inside its source package: a timecode start of 90000 and a
            // start position of 250 give 90250.
            m_info.startTimecode = timecode->getStartTimecode() + startPosition;
            m_info.dropFrame = timecode->haveDropFrame() && timecode->getDropFrame() ? 1 : 0;
            return true;
        }
        return false;
    }

    // Follows each picture or sound track of the file package to the package it was taken from and
    // reads the timecode there. Returns false when no track leads to a timecode, which lets the
    // material package step in.
    bool readSourceTimecode()
    {
        static const Umid kNoPackage{};
        for (GenericTrack* generic : m_filePackage->getTracks()) {
            const DataKind kind = trackKind(*generic);
            auto* clip = singleComponent<SourceClip>(*generic);
            if ((kind != DataKind::Picture && kind != DataKind::Sound) || !clip)
                continue;
            auto* track = dynamic_cast<Track*>(generic);
            INFO_CHECK(track != nullptr && track->haveEditRate(), kAvidInfoFailed);
            INFO_CHECK(clip->haveStartPosition() && clip->haveSourcePackageID(), kAvidInfoFailed);
            const Umid source = clip->getSourcePackageID();
            // A clip whose source equals kNoPackage names no origin, so no lookup is made. A null
            // package sends the loop on to the next track.
            const GenericPackage* package = source == kNoPackage ? nullptr : findPackage(m_header, source);
            if (package && readTimecodeOf(*package, clip->getStartPosition()))
                return true;
        }
        return false;
    }

    // The name must be one the header's data model defines, because the definition found is
    // dereferenced at once.
    Key setKey(const char* className) const { return m_header.dataModel().findSetDef(className)->key; }

    AvidHeaderMetadataEx& m_header;
    AvidMXFInfo& m_info;
    // Set by the first two package steps, which throw when they find nothing, so the later steps
    // use both pointers without a test.
    MaterialPackage* m_material = nullptr;
    SourcePackage* m_filePackage = nullptr;
    Ul m_pictureCoding{};
};

// Checks run from cheap to costly, each with its own result code where one exists: a file that is
// not OP-Atom is turned away before its metadata is read.
int readInfo(MxfFile& file, AvidMXFInfo& info)
{
    Partition partition;
    INFO_CHECK(file.seek(0), kAvidInfoNoHeaderPartition);
    INFO_CHECK(readHeaderPartition(file, &partition), kAvidInfoNoHeaderPartition);
    INFO_CHECK(isOpAtom(partition.operationalPattern), kAvidInfoNotOpAtom);
    int64_t position = 0;
    // The metadata does not start at the partition's own position, so the file is moved to the
    // content found before reading.
    INFO_CHECK(findPartitionContent(file, partition, &position) && file.seek(position), kAvidInfoFailed);
    AvidHeaderMetadataEx header;
    header.readFiltered(file, partition.headerByteCount);
    InfoReader(header, info).read(partition);
    return kAvidInfoSuccess;
}

} // namespace

int ReadAvidMXFInfo(MxfFile& file, AvidMXFInfo& info)
{
    ClearAvidMXFInfo(info);
    // Starts as failed because the std::exception handler below just logs and leaves the result as
    // it stands.
    int result = kAvidInfoFailed;
    try {
        result = readInfo(file, info);
    } catch (const StepFailed& failed) {
        result = failed.result;
    } catch (const std::exception& error) {
        mxfLog(LogLevel::Error, "Reading the Avid file information failed: %s\n", error.what());
    }
    // A step may have failed after others had filled fields, so the partly filled record is reset.
    if (result != kAvidInfoSuccess)
        ClearAvidMXFInfo(info);
    return result;
}

// Cleared here as well, because a file that cannot be opened never reaches the other overload. The
// unique_ptr closes the file on return.
int ReadAvidMXFInfo(const std::string& filename, AvidMXFInfo& info)
{
    ClearAvidMXFInfo(info);
    std::unique_ptr<MxfFile> file = MxfFile::openRead(filename);
    if (!file) {
        // Logs directly instead of using INFO_CHECK, whose exception would have no handler in this
        // function.
        logFailed("MxfFile::openRead(filename)", __LINE__);
        return kAvidInfoCannotOpen;
    }
    return ReadAvidMXFInfo(*file, info);
}

void ClearAvidMXFInfo(AvidMXFInfo& info)
{
    // Assigning a fresh record restores the defaults that are not zero too, such as frameLayout
    // 255.
    info = AvidMXFInfo{};
}
