#include "MxfStructureCheck.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidExtensionModel.h"
#include "mxf/AvidLabels.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/MxfDescriptorSets.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfStructuralSets.h"
#include "mxf/PackageUtils.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace movingpicture {

namespace {

using namespace mxf;

constexpr uint8_t kLabelStart[7] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01};

// Whether `label` is a registered label whose bytes 8 on begin with `branch`.
bool inBranch(const Ul& label, std::initializer_list<uint8_t> branch)
{
    return std::equal(std::begin(kLabelStart), std::end(kLabelStart), label.bytes) &&
           std::equal(branch.begin(), branch.end(), label.bytes + 8);
}

// A registered essence container: a mapping of the generic container (with an uncompressed
// picture form of the register) or one of Avid's containers.
bool isContainerLabel(const Ul& label)
{
    if (inBranch(label, {0x0e, 0x04, 0x03, 0x01, 0x02}))
        return true;
    if (!inBranch(label, {0x0d, 0x01, 0x03, 0x01, 0x02}))
        return false;
    const uint8_t mapping = label.bytes[13];
    if (mapping == 0x05)
        return std::any_of(std::begin(kUncompressedPictureForms), std::end(kUncompressedPictureForms),
                           [&](const uint8_t* form) { return form[0] == label.bytes[14] && form[1] == label.bytes[15]; });
    static const std::set<uint8_t> kMappings = {0x01, 0x02, 0x04, 0x06, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x1c, 0x7f};
    return kMappings.count(mapping) == 1;
}

// A registered picture coding: SMPTE's uncompressed or compressed branch, or Avid's codings.
bool isCodingLabel(const Ul& label)
{
    return inBranch(label, {0x04, 0x01, 0x02, 0x01}) || inBranch(label, {0x04, 0x01, 0x02, 0x02}) ||
           inBranch(label, {0x0e, 0x04, 0x02, 0x01});
}

// Whether `duration` edit units of `rate` last exactly `frames` frames of `frameRate`.
bool lastsFrames(int64_t duration, Rational rate, int64_t frames, Rational frameRate)
{
    return duration * rate.denominator * frameRate.numerator == frames * rate.numerator * frameRate.denominator;
}

// Edit units of `rate` in `frames` frames of `frameRate`, rounded up.
int64_t unitsIn(int64_t frames, Rational rate, Rational frameRate)
{
    const int64_t numerator = frames * rate.numerator * frameRate.denominator;
    const int64_t denominator = int64_t(rate.denominator) * frameRate.numerator;
    return (numerator + denominator - 1) / denominator;
}

std::unique_ptr<HeaderMetadata> readPartitionHeader(MxfFile& file, const Partition& partition)
{
    auto model = std::make_shared<DataModel>();
    model->loadBaseline();
    loadAvidExtensions(*model);
    model->finalise();
    auto header = std::make_unique<HeaderMetadata>(model);
    registerAvidSetClasses(*header);
    int64_t position = 0;
    if (!findPartitionContent(file, partition, &position) || !file.seek(position))
        return nullptr;
    try {
        header->read(file, partition.headerByteCount);
        header->preface();
    } catch (const std::exception&) {
        return nullptr;
    }
    return header;
}

// The file descriptor and, in a multiple descriptor, the ones it holds.
std::vector<const FileDescriptor*> fileDescriptorsOf(const GenericDescriptor* descriptor)
{
    std::vector<const FileDescriptor*> found;
    const auto* file = dynamic_cast<const FileDescriptor*>(descriptor);
    if (!file)
        return found;
    found.push_back(file);
    if (const auto* multiple = dynamic_cast<const MultipleDescriptor*>(file); multiple && multiple->haveSubDescriptorUIDs())
        for (const GenericDescriptor* sub : multiple->getSubDescriptorUIDs())
            if (const auto* subFile = dynamic_cast<const FileDescriptor*>(sub))
                found.push_back(subFile);
    return found;
}

class FileCheck {
public:
    FileCheck(const std::string& path, int64_t frames, Rational frameRate, std::vector<std::string>& problems)
        : m_name(std::filesystem::path(path).filename().string()), m_frames(frames), m_frameRate(frameRate),
          m_problems(problems)
    {
        m_file = MxfFile::openRead(path);
    }

    void run()
    {
        PartitionSource source{};
        if (!m_file || !discoverPartitions(*m_file, &m_partitions, &source)) {
            report("no header partition pack");
            return;
        }
        if (source != PartitionSource::RandomIndexPack)
            report("no random index pack at the end");
        if (m_partitions.back().kind != PartitionKind::Footer)
            report("no footer partition");
        checkHeaderMetadata();
        checkIndex();
        for (const Partition& partition : m_partitions)
            for (const Ul& label : partition.essenceContainers)
                checkContainerLabel(label, "a partition pack");
    }

private:
    void report(const std::string& problem) { m_problems.push_back(m_name + ": " + problem); }

    // Header metadata marked complete must be so, and one copy must be closed and complete.
    void checkHeaderMetadata()
    {
        if (m_partitions.front().headerByteCount == 0)
            report("the header partition holds no header metadata");
        bool closedComplete = false;
        for (const Partition& partition : m_partitions) {
            if (partition.headerByteCount == 0 || !partition.isComplete())
                continue;
            const auto header = readPartitionHeader(*m_file, partition);
            const std::string where = std::string(partition.kind == PartitionKind::Header ? "header" : "later") +
                                      " partition's header metadata";
            if (!header) {
                report("the " + where + " does not read");
                continue;
            }
            closedComplete = closedComplete || partition.isClosed();
            checkMetadata(*header, where);
        }
        if (!closedComplete)
            report("no partition holds closed and complete header metadata");
    }

    void checkMetadata(const HeaderMetadata& header, const std::string& where)
    {
        const Preface* preface = header.preface();
        if (preface->haveEssenceContainers())
            for (const Ul& label : preface->getEssenceContainers())
                checkContainerLabel(label, "the preface");
        for (const GenericPackage* package : packagesOf(header)) {
            const auto* source = dynamic_cast<const SourcePackage*>(package);
            std::vector<const FileDescriptor*> descriptors;
            if (source) {
                // Tape and import sources describe no essence of the take.
                descriptors = fileDescriptorsOf(source->haveDescriptor() ? source->getDescriptor() : nullptr);
                if (descriptors.empty())
                    continue;
            }
            checkTrackDurations(*package, where);
            for (const FileDescriptor* descriptor : descriptors)
                checkDescriptor(*descriptor, where);
        }
    }

    void checkTrackDurations(const GenericPackage& package, const std::string& where)
    {
        if (!package.haveTracks())
            return;
        for (const GenericTrack* generic : package.getTracks()) {
            const auto* track = dynamic_cast<const Track*>(generic);
            if (!track || !track->haveSequence() || !track->haveEditRate())
                continue;
            const StructuralComponent* sequence = track->getSequence();
            const int64_t duration = sequence && sequence->haveDuration() ? sequence->getDuration() : -1;
            const Rational rate = track->getEditRate();
            if (!lastsFrames(duration, rate, m_frames, m_frameRate))
                report("track " + (track->haveTrackName() ? track->getTrackName() : std::to_string(track->getTrackID())) +
                       " of the " + where + " lasts " + std::to_string(duration) + " units of " +
                       std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator) + ", not " +
                       std::to_string(m_frames) + " frames");
        }
    }

    void checkDescriptor(const FileDescriptor& descriptor, const std::string& where)
    {
        if (descriptor.haveEssenceContainer()) {
            const Ul label = descriptor.getEssenceContainer();
            if (label != kAafKlvEssenceContainer)
                checkContainerLabel(label, "a descriptor");
        }
        // Writers give frame-wrapped sound the sampling rate for the container's edit rate and
        // count its duration in frames, so either reading passes.
        const int64_t containerDuration = descriptor.haveContainerDuration() ? descriptor.getContainerDuration() : 0;
        if (descriptor.haveContainerDuration() && descriptor.haveSampleRate() && containerDuration != m_frames &&
            !lastsFrames(containerDuration, descriptor.getSampleRate(), m_frames, m_frameRate))
            report(descriptor.className() + " of the " + where + " gives a container duration of " +
                   std::to_string(containerDuration));
        const auto* picture = dynamic_cast<const GenericPictureEssenceDescriptor*>(&descriptor);
        if (!picture)
            return;
        const std::vector<int32_t> lineMap = picture->haveVideoLineMap() ? picture->getVideoLineMap() : std::vector<int32_t>{};
        if (lineMap.size() < 2 || lineMap[0] == 0)
            report("the picture descriptor's VideoLineMap is empty");
        if (picture->havePictureEssenceCoding() && !isCodingLabel(picture->getPictureEssenceCoding()))
            report("the picture coding " + toString(picture->getPictureEssenceCoding()) + " is no registered coding label");
    }

    void checkContainerLabel(const Ul& label, const std::string& where)
    {
        if (isContainerLabel(label))
            return;
        const std::string reason = isCodingLabel(label) ? " is a picture coding label" : " is no registered label";
        if (m_reportedLabels.insert(toString(label) + where).second)
            report("the essence container " + toString(label) + " of " + where + reason);
    }

    // The index segments of every essence container cover each of its edit units, from the first.
    void checkIndex()
    {
        std::map<uint32_t, std::vector<IndexTableSegment>> segmentsOf;
        for (const Partition& partition : m_partitions) {
            int64_t essence = 0;
            if (partition.bodySid != 0 && findEssenceStart(*m_file, partition, &essence))
                segmentsOf[partition.bodySid];
        }
        for (const Partition& partition : m_partitions) {
            std::vector<IndexTableSegment> segments;
            if (!readPartitionIndexSegments(*m_file, partition, &segments))
                report("an index table segment does not read");
            for (IndexTableSegment& segment : segments)
                segmentsOf[segment.bodySid].push_back(std::move(segment));
        }
        for (auto& [bodySid, segments] : segmentsOf) {
            const std::string container = "essence container " + std::to_string(bodySid);
            if (segments.empty()) {
                report("no index table segment for " + container);
                continue;
            }
            std::sort(segments.begin(), segments.end(), [](const auto& a, const auto& b) {
                return a.indexStartPosition < b.indexStartPosition;
            });
            const int64_t needed = unitsIn(m_frames, segments.front().indexEditRate, m_frameRate);
            int64_t covered = 0;
            for (const IndexTableSegment& segment : segments)
                if (segment.indexStartPosition <= covered)
                    covered = std::max(covered, segment.indexStartPosition + segment.indexDuration);
            if (covered < needed)
                report("the index table of " + container + " covers " + std::to_string(covered) + " of its " +
                       std::to_string(needed) + " edit units");
        }
    }

    std::string m_name;
    int64_t m_frames;
    Rational m_frameRate;
    std::vector<std::string>& m_problems;
    std::unique_ptr<MxfFile> m_file;
    std::vector<Partition> m_partitions;
    std::set<std::string> m_reportedLabels;
};

} // namespace

std::vector<std::string> mxfFilesOfTake(const std::string& take)
{
    if (!std::filesystem::is_directory(take))
        return std::filesystem::path(take).extension() == ".mxf" ? std::vector<std::string>{take}
                                                                 : std::vector<std::string>{};
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(take))
        if (entry.is_regular_file() && entry.path().extension() == ".mxf")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> mxfStructureProblems(const std::vector<std::string>& files, int64_t frames,
                                              mxf::Rational frameRate)
{
    std::vector<std::string> problems;
    if (files.empty())
        problems.push_back("the take holds no MXF file");
    for (const std::string& path : files)
        FileCheck(path, frames, frameRate, problems).run();
    return problems;
}

} // namespace movingpicture
