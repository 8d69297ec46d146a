#include "mxf/PackageUtils.h"

#include "mxf/MxfLog.h"

#include <algorithm>
#include <cctype>
#include <string_view>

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

std::optional<std::string> pathOfFileUrl(const std::string& url)
{
    constexpr std::string_view kScheme = "file://";
    constexpr std::string_view kLocalHost = "localhost";
    if (url.size() < kScheme.size() || !std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        }))
        return std::nullopt;
    std::string_view rest = std::string_view(url).substr(kScheme.size());
    if (rest.substr(0, kLocalHost.size()) == kLocalHost)
        rest.remove_prefix(kLocalHost.size());
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(rest[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

} // namespace mxf
