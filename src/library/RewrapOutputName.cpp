/*
 * Builds a rewrap's output path by comparing the take's folder with the destination as resolved on
 * disk, then either adds "_rewrap" to the name or keeps it.
 */
#include "library/RewrapOutputName.h"

#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <QString>

#include <filesystem>

namespace {

// The folder as the disk resolves it: native, links followed as far as they exist, no
// trailing separator.
std::string resolvedFolder(const std::string& stored)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(nativePath(stored), error);
    // When the path cannot be resolved, it is only tidied as text, without following links.
    if (error)
        folder = std::filesystem::path(nativePath(stored)).lexically_normal();
    std::string text = folder.string();
    // The root "/" keeps its only character.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool sameFolder(const std::string& a, const std::string& b)
{
    return QString::fromStdString(resolvedFolder(a)).compare(QString::fromStdString(resolvedFolder(b)),
                                                             Qt::CaseInsensitive) == 0;
}

} // namespace

std::string rewrapOutputName(const std::string& source, const std::string& outputFolder)
{
    const std::string sourceFolder = getDirectory(source, false, true);
    // "E:\Rec\clip.mov" sent to "E:\rec\" gives "E:\Rec\clip_rewrap.mov"; sent to "E:\Rewrap" it
    // gives "E:\Rewrap\clip.mov".
    if (sameFolder(sourceFolder, outputFolder)) {
        std::string name = getFileName(source, true) + "_rewrap";
        const std::string extension = getFileExtension(getFileName(source));
        if (!extension.empty())
            name += "." + extension;
        return sourceFolder + "\\" + name;
    }
    std::string folder = outputFolder;
    normalizePath(folder, {.stripTrailingSeparators = true});
    return folder + "\\" + getFileName(source);
}
