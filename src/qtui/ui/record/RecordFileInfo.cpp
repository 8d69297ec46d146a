/*
 * Assembles a recording's file path from its pieces, fills in the tokens and tests the result
 * before handing it out. buildRecordFile() joins the pieces with joinRecordPath() and expands the
 * whole path at once.
 */
#include "qtui/ui/record/RecordFileInfo.h"

#include "capture/FileNameTemplate.h"
#include "utils/PathHelpers.h"

std::string joinRecordPath(const std::string& rootAndDirectory, const std::string& name, const std::string& suffix,
                           const std::string& extension)
{
    std::string path = rootAndDirectory;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    path += name;
    path += suffix;
    // Name "clip", suffix "(copy)" and extension "mov" end as "clip(copy).mov".
    if (!extension.empty())
        path += '.' + extension;
    return path;
}

bool buildRecordFile(RecordFileInfo& file, const RecordFilePieces& pieces, const NameTokenTable& tokens,
                     bool allowSpaces)
{
    file.drivePosition = pieces.drivePosition;
    file.takeNumber = pieces.takeNumber;
    file.suffix = pieces.suffix;
    file.extension = pieces.extension;
    const std::string directory = expandNameTokens(pieces.directory, tokens, allowSpaces);
    // Joins the directory template and not the expanded directory from above; otherwise a value
    // that holds a token would be expanded a second time.
    const std::string path = expandNameTokens(
        joinRecordPath(pieces.root + pieces.directory, pieces.name, pieces.suffix, pieces.extension), tokens,
        allowSpaces);
    // Tested after the expansion, since a token value can bring in a component that the template
    // lacks.
    if (!isSafeRecordPath(path)) {
        file.directory.clear();
        file.filePath.clear();
        return false;
    }
    file.directory = directory;
    file.filePath = path;
    return true;
}

std::string recordFileName(const std::string& path)
{
    std::string name = getFileName(path);
    trimString(name);
    return name;
}
