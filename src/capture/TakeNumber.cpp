/*
 * Finds the take number for a new recording by comparing the names its slots would write with the
 * files already in their folders. findTakeNumber expands a slot's names except for the take
 * number, then tries one number after another until takeFileExists finds no match for the primary
 * or secondary name. The folders are read afresh at each try and nothing is reserved.
 */
#include "capture/TakeNumber.h"

#include "utils/MediaCodes.h"
#include "utils/NameTemplate.h"
#include "utils/PathHelpers.h"

#include <dirent.h>
#include <strings.h>

#include <memory>
#include <utility>

namespace Capture {

namespace {

// The take's names with every token but the take number expanded; the secondary is empty
// when the slot writes one file set.
struct TakeNames {
    std::string primary;
    std::string secondary;
};

TakeNames takeNames(const RecordParams& params, const RecFrame& frame, const FrameNaming& naming)
{
    auto expand = [&](const std::string& path, const std::string& editSuffix, const std::string& segmentSuffix) {
        return addSegmentSuffixes(expandFrameTokens(path, frame, params, naming.localTime), path, frame, editSuffix,
                                  segmentSuffix, naming);
    };
    // A rollover take's parts are named "_pt1" and "_pt2" before its segment numbers are added,
    // so the search looks for the names the slot gives them.
    std::string primaryPath = params.primaryPath;
    std::string secondaryPath = params.secondaryPath;
    if (params.writeMode == TsyWriteMode::Rollover) {
        for (auto [path, part] : {std::pair{&primaryPath, "_pt1"}, std::pair{&secondaryPath, "_pt2"}}) {
            trimString(*path);
            normalizePath(*path, {.stripTrailingSeparators = true});
            insertBeforeExtension(*path, part);
        }
    }
    TakeNames names;
    names.primary = expand(primaryPath, params.primaryEditListSuffix, params.primarySegmentSuffix);
    if (params.writeMode != TsyWriteMode::Single)
        names.secondary = expand(secondaryPath, params.secondaryEditListSuffix, params.secondarySegmentSuffix);
    return names;
}

bool takeExists(const std::string& name, int number, int32_t wrapper)
{
    return !name.empty() && takeFileExists(takeNamePrefix(expandTakeNumber(name, number), wrapper));
}

} // namespace

std::string takeNamePrefix(const std::string& name, int32_t wrapper)
{
    std::string prefix = name;
    // For these two wrappers the name is compared as it stands, with no extension taken off.
    if (wrapper == TsyWrapper::AvidMXF || wrapper == TsyWrapper::MXFInterplay)
        return prefix;
    trimString(prefix);
    removeFileExtension(prefix);
    return prefix;
}

bool takeFileExists(const std::string& prefix)
{
    const std::string folder = getDirectory(prefix);
    const std::string start = getFileName(prefix);
    // An empty start would match every entry in the folder.
    if (start.empty())
        return false;
    // The unique_ptr closes the folder on each way out. A folder that cannot be opened counts as
    // holding no take.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        // Compares only the beginning and ignores ASCII case, so "shot_007" is found in
        // "Shot_007_pt1.mov", whatever suffix or extension follows.
        if (entryName.size() >= start.size() && strncasecmp(entryName.c_str(), start.c_str(), start.size()) == 0)
            return true;
    }
    return false;
}

// The search starts at the first slot's firstTakeNumber, even if that slot's name has no take
// token; later slots' own values are not used. Without slots the result is 0.
int findTakeNumber(const std::vector<RecordParams>& enabledSlots, const RecFrame& frame, const FrameNaming& naming)
{
    int number = 0;
    bool first = true;
    for (const RecordParams& params : enabledSlots) {
        const TakeNames names = takeNames(params, frame, naming);
        if (first) {
            number = params.firstTakeNumber;
            first = false;
        }
        // Without the token each number gives the same name, and the loop below would never end
        // once that file exists.
        if (names.primary.find(name_token::take) == std::string::npos)
            continue;
        const int32_t wrapper = params.encoderParams.wrapper;
        // The number only rises and carries over to the next slot: starting at 3 with takes 3 and
        // 4 present, the next slot begins at 5.
        while (takeExists(names.primary, number, wrapper) || takeExists(names.secondary, number, wrapper))
            ++number;
    }
    return number;
}

} // namespace Capture
