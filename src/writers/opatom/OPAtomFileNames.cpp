/*
 * Splits a recording path into folder and clip name, and builds the clip's file paths from the two
 * joined.
 */
#include "writers/opatom/OPAtomFileNames.h"

#include "utils/PathHelpers.h"

OPAtomClipPlace opAtomClipPlace(std::string path, bool useClipFolders, char separator)
{
    trimString(path);
    // Must come before the name is taken: a separator left at the end would hide the last
    // component.
    normalizePath(path, {.stripTrailingSeparators = true});
    // With clip folders, "/a/b" gives folder "/a/b/" and name "b", so the first picture file is
    // "/a/b/b_V01.mxf"; without, it is "/a/b_V01.mxf".
    const std::string folder = useClipFolders ? path : getDirectory(path, false, true);
    return {(folder.empty() ? std::string(".") : folder) + separator, getFileName(path)};
}

std::string opAtomTrackFilePath(const std::string& basePath, bool picture, int32_t trackIndex)
{
    // Pads to two digits without cutting longer numbers: 7 gives "07", 12 gives "12", 120 gives
    // "120".
    return basePath + (picture ? "_V" : "_A") + std::to_string(trackIndex / 10) + std::to_string(trackIndex % 10) +
           ".mxf";
}

std::string opAtomAafPath(const std::string& basePath)
{
    return basePath + ".aaf";
}
