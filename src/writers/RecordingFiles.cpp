#include "writers/RecordingFiles.h"

#include "utils/MediaCodes.h"
#include "writers/opatom/OPAtomFileNames.h"

#include <algorithm>

namespace {

// Stored paths separate with "\", native ones with "/".
char separatorOf(const std::string& path)
{
    return path.find('\\') != std::string::npos ? '\\' : '/';
}

std::vector<std::string> trackFiles(const OPAtomClipPlace& place, int32_t soundChannels)
{
    const std::string base = place.basePath();
    std::vector<std::string> files{opAtomTrackFilePath(base, true, 1)};
    for (int32_t channel = 1; channel <= soundChannels; ++channel)
        files.push_back(opAtomTrackFilePath(base, false, channel));
    return files;
}

} // namespace

std::vector<std::string> recordingFiles(const std::string& path, const TessarayEncoderParams& params)
{
    const char separator = separatorOf(path);
    const int32_t soundChannels = std::max(params.numAudioChannels, 0);
    if (params.wrapper == TsyWrapper::AvidMXF) {
        const OPAtomClipPlace place = opAtomClipPlace(path, params.useMxfClipFolders, separator);
        std::vector<std::string> files = trackFiles(place, soundChannels);
        files.push_back(opAtomAafPath(place.basePath()));
        return files;
    }
    // The media toolkit always gives the clip a folder of its own.
    if (params.wrapper == TsyWrapper::MXFInterplay)
        return trackFiles(opAtomClipPlace(path, true, separator), soundChannels);
    return {path};
}
