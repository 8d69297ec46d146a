#pragma once
// Questions readers and writers ask of packages and tracks: durations, what a track refers
// to, which descriptor describes a track, the first timecode, locator URLs. Object tier:
// malformed metadata throws MxfException; a thing simply absent gives null or false.

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfSetClasses.h"

#include <optional>
#include <string>
#include <vector>

namespace mxf {

// The packages of the ContentStorage, in its order.
std::vector<GenericPackage*> packagesOf(const HeaderMetadata& headerMetadata);
// The first material package; null when there is none.
MaterialPackage* materialPackageOf(const HeaderMetadata& headerMetadata);
// The package with PackageUID `umid`; null when there is none.
GenericPackage* findPackage(const HeaderMetadata& headerMetadata, const Umid& umid);
// The file package: the source package an EssenceContainerData links to, else the first
// source package described by a FileDescriptor; null when there is none.
SourcePackage* topFilePackage(const HeaderMetadata& headerMetadata);

// The duration of the track's segment (a Sequence or a single component); none when absent.
std::optional<int64_t> trackDuration(const GenericTrack& track);

struct TrackReference {
    Umid sourcePackageId;
    uint32_t sourceTrackId = 0;
};
// What the track's first SourceClip (its segment, or the first in its Sequence) refers to.
std::optional<TrackReference> trackReference(const GenericTrack& track);
GenericPackage* referencedPackage(const HeaderMetadata& headerMetadata, const GenericTrack& track);
GenericTrack* referencedTrack(const HeaderMetadata& headerMetadata, const GenericTrack& track);
// The track of a package with TrackID `trackId`; null when there is none.
GenericTrack* findTrack(const GenericPackage& package, uint32_t trackId);

// The descriptor of a file package's track: the package's descriptor, or, for a multiple
// descriptor, the sub-descriptor whose LinkedTrackID is the track's TrackID (the only one when
// there is one without LinkedTrackID). Null when none fits.
GenericDescriptor* trackDescriptor(const SourcePackage& package, const GenericTrack& track);

// How a caller looks for timecode: in tracks whose segment is a TimecodeComponent only, or
// also inside Sequences.
enum class TimecodeSearch { DirectOnly, InsideSequences };
// The first timecode component of the package's tracks, in track order; null when none.
TimecodeComponent* firstTimecodeComponent(const GenericPackage& package, TimecodeSearch search);

// The URLString of every NetworkLocator of a descriptor, in order.
std::vector<std::string> locatorUrls(const GenericDescriptor& descriptor);
// A file URL for a POSIX path: "file://" + the path with "/" separators.
std::string fileUrlOf(const std::string& path);
// The absolute POSIX path a file URL names ("file:///a/b.mxf", "file://localhost/a/b%20c.mxf"),
// its %-escapes decoded; none for another scheme or host, a path that is not absolute, a
// malformed escape or an escaped NUL.
std::optional<std::string> pathOfFileUrl(const std::string& url);

} // namespace mxf
