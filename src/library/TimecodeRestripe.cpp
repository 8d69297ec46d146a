/*
 * Chooses how to write a new start timecode from the wrapping-format code, and carries out the
 * Avid case itself. QuickTime and plain MXF paths go straight to the function for their format. An
 * Avid clip is first resolved to its AAF, whose header names the media files; the AAF is patched
 * first, then the media files in descriptor order, and the first failure ends the work.
 */
#include "library/TimecodeRestripe.h"

#include "mxf/MxfHeaderInfo.h"
#include "mxf/PackageUtils.h"
#include "utils/FileHelpers.h"
#include "utils/MediaCodes.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

enum class Method { None, QuickTime, Mxf, Avid };

// A code that is not listed falls to None, which restripeTimecode turns into false without
// touching the file.
Method methodOf(int wrappingFormat)
{
    switch (wrappingFormat) {
    case TsyWrapper::MOV:
    case TsyWrapper::MOVMono:
    case TsyWrapper::MOVWav:
    case TsyWrapper::MOV2And51:
    case TsyWrapper::MOVDiscrete:
        return Method::QuickTime;
    case TsyWrapper::AvidMXF:
    case TsyWrapper::MXFInterplay:
        return Method::Avid;
    case TsyWrapper::OP1aMXF:
    case TsyWrapper::DPP:
    case TsyWrapper::OP1aStereo:
    case TsyWrapper::OP1aInterleaved:
        return Method::Mxf;
    default:
        return Method::None;
    }
}

// The AAF itself, or the first one (by name) in a clip folder.
std::optional<fs::path> aafOf(const std::string& path)
{
    std::error_code error;
    if (!fs::is_directory(path, error))
        return fs::path(path);
    std::vector<std::string> names;
    listFilesInDir(path, "*.aaf", names);
    if (names.empty())
        return std::nullopt;
    // The smallest name is taken so that the choice does not depend on the order of the listing.
    return fs::path(*std::min_element(names.begin(), names.end()));
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The media file a locator URL names. The clip's files lie beside its AAF, so a URL that leads
// elsewhere (or to nothing) is taken for its file name only, looked up beside the AAF; a name
// that could leave the folder is refused.
std::optional<fs::path> mediaFileOf(const std::string& url, const fs::path& folder)
{
    std::string rest = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
    if (rest.rfind("localhost/", 0) == 0)
        rest = rest.substr(9);
    std::error_code error;
    const fs::path named(rest);
    // Both folders are resolved before the comparison, so links and relative parts do not make the
    // AAF's own folder look like another one.
    if (fs::is_regular_file(named, error) &&
        fs::weakly_canonical(named.parent_path(), error) == fs::weakly_canonical(folder, error))
        return named;
    // Backslashes are turned first so that "D:\Clips\a.mxf" also yields "a.mxf". Without a slash,
    // npos + 1 is 0 and the whole text is the name.
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const std::string name = trimmed(rest.substr(rest.find_last_of('/') + 1));
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    return folder / name;
}

} // namespace

bool restripeAvidClip(const std::string& path, const TessarayTimecode& timecode)
{
    const auto aaf = aafOf(path);
    // The header is opened before the first write, so an unreadable AAF is refused with nothing
    // changed.
    mxf::MxfHeaderInfo header;
    if (!aaf || !header.open(aaf->string()))
        return false;
    const uint64_t startFrames = timecode.toFrames();
    if (!restripeMxfHeader(aaf->string(), startFrames, timecode.dropFrame))
        return false;
    const fs::path folder = aaf->has_parent_path() ? aaf->parent_path() : fs::path(".");
    for (size_t i = 0; i < header.getDescriptorCount(); ++i) {
        const mxf::GenericDescriptor* descriptor = header.getDescriptor(i);
        if (!descriptor)
            continue;
        const auto urls = mxf::locatorUrls(*descriptor);
        const auto url = std::find_if(urls.begin(), urls.end(), [](const std::string& u) { return !u.empty(); });
        // A descriptor without a usable locator names no file to patch; it is passed over and does
        // not fail the clip.
        if (url == urls.end())
            continue;
        const auto media = mediaFileOf(*url, folder);
        if (!media || !restripeMxfHeader(media->string(), startFrames, timecode.dropFrame))
            return false;
    }
    return true;
}

bool restripeTimecode(const std::string& path, const TessarayTimecode& timecode, int wrappingFormat)
{
    switch (methodOf(wrappingFormat)) {
    case Method::QuickTime:
        return restripeMovTimecode(path, timecode);
    case Method::Mxf:
        return restripeMxfHeader(path, timecode.toFrames(), timecode.dropFrame);
    case Method::Avid:
        return restripeAvidClip(path, timecode);
    case Method::None:
        break;
    }
    return false;
}
