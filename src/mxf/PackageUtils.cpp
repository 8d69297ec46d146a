#include "mxf/PackageUtils.h"

#include "mxf/MxfLog.h"

#include <algorithm>

namespace mxf {

namespace {

// The components of a track's segment: the Sequence's list, or the segment itself.
std::vector<StructuralComponent*> segmentComponents(const GenericTrack& track)
{
    StructuralComponent* segment = track.getSequence();
    if (auto* sequence = dynamic_cast<Sequence*>(segment))
        return sequence->getStructuralComponents();
    return {segment};
}

} // namespace

std::vector<GenericPackage*> packagesOf(const HeaderMetadata& headerMetadata)
{
    return headerMetadata.preface()->getContentStorage()->getPackages();
}

MaterialPackage* materialPackageOf(const HeaderMetadata& headerMetadata)
{
    for (GenericPackage* package : packagesOf(headerMetadata)) {
        if (auto* material = dynamic_cast<MaterialPackage*>(package))
            return material;
    }
    return nullptr;
}

GenericPackage* findPackage(const HeaderMetadata& headerMetadata, const Umid& umid)
{
    for (GenericPackage* package : packagesOf(headerMetadata)) {
        if (package->havePackageUID() && package->getPackageUID() == umid)
            return package;
    }
    return nullptr;
}

SourcePackage* topFilePackage(const HeaderMetadata& headerMetadata)
{
    ContentStorage* storage = headerMetadata.preface()->getContentStorage();
    for (EssenceContainerData* data : storage->getEssenceContainerData()) {
        if (!data->haveLinkedPackageUID())
            continue;
        if (auto* linked = dynamic_cast<SourcePackage*>(findPackage(headerMetadata, data->getLinkedPackageUID())))
            return linked;
    }
    for (GenericPackage* package : storage->getPackages()) {
        auto* source = dynamic_cast<SourcePackage*>(package);
        if (source && source->haveDescriptor() && dynamic_cast<FileDescriptor*>(source->getDescriptor()))
            return source;
    }
    return nullptr;
}

std::optional<int64_t> trackDuration(const GenericTrack& track)
{
    StructuralComponent* segment = track.getSequence();
    if (segment->haveDuration())
        return segment->getDuration();
    return std::nullopt;
}

std::optional<TrackReference> trackReference(const GenericTrack& track)
{
    for (StructuralComponent* component : segmentComponents(track)) {
        if (auto* clip = dynamic_cast<SourceClip*>(component))
            return TrackReference{clip->getSourcePackageID(), clip->getSourceTrackID()};
    }
    return std::nullopt;
}

GenericPackage* referencedPackage(const HeaderMetadata& headerMetadata, const GenericTrack& track)
{
    const std::optional<TrackReference> reference = trackReference(track);
    return reference ? findPackage(headerMetadata, reference->sourcePackageId) : nullptr;
}

GenericTrack* referencedTrack(const HeaderMetadata& headerMetadata, const GenericTrack& track)
{
    const std::optional<TrackReference> reference = trackReference(track);
    GenericPackage* package = reference ? findPackage(headerMetadata, reference->sourcePackageId) : nullptr;
    return package ? findTrack(*package, reference->sourceTrackId) : nullptr;
}

GenericTrack* findTrack(const GenericPackage& package, uint32_t trackId)
{
    for (GenericTrack* track : package.getTracks()) {
        if (track->haveTrackID() && track->getTrackID() == trackId)
            return track;
    }
    return nullptr;
}

GenericDescriptor* trackDescriptor(const SourcePackage& package, const GenericTrack& track)
{
    if (!package.haveDescriptor())
        return nullptr;
    GenericDescriptor* descriptor = package.getDescriptor();
    auto* multiple = dynamic_cast<MultipleDescriptor*>(descriptor);
    if (!multiple)
        return descriptor;
    const std::vector<GenericDescriptor*> subs = multiple->getSubDescriptorUIDs();
    const uint32_t trackId = track.getTrackID();
    for (GenericDescriptor* sub : subs) {
        auto* file = dynamic_cast<FileDescriptor*>(sub);
        if (file && file->haveLinkedTrackID() && file->getLinkedTrackID() == trackId)
            return sub;
    }
    if (subs.size() == 1) {
        auto* file = dynamic_cast<FileDescriptor*>(subs.front());
        if (file && !file->haveLinkedTrackID())
            return subs.front();
    }
    return nullptr;
}

TimecodeComponent* firstTimecodeComponent(const GenericPackage& package, TimecodeSearch search)
{
    for (GenericTrack* track : package.getTracks()) {
        if (!track->haveSequence())
            continue;
        StructuralComponent* segment = track->getSequence();
        if (auto* timecode = dynamic_cast<TimecodeComponent*>(segment))
            return timecode;
        auto* sequence = dynamic_cast<Sequence*>(segment);
        if (search == TimecodeSearch::InsideSequences && sequence) {
            for (StructuralComponent* component : sequence->getStructuralComponents()) {
                if (auto* timecode = dynamic_cast<TimecodeComponent*>(component))
                    return timecode;
            }
        }
    }
    return nullptr;
}

std::vector<std::string> locatorUrls(const GenericDescriptor& descriptor)
{
    std::vector<std::string> urls;
    for (InterchangeObject* locator : descriptor.getLocators()) {
        if (auto* network = dynamic_cast<NetworkLocator*>(locator))
            urls.push_back(network->getURLString());
    }
    return urls;
}

std::string fileUrlOf(const std::string& path)
{
    std::string url = "file://";
    if (path.empty() || (path.front() != '/' && path.front() != '\\'))
        url += '/';
    for (char c : path)
        url += c == '\\' ? '/' : c;
    return url;
}

} // namespace mxf
