/*
 * Makes paths absolute through Qt and lists a folder's files through FindFileIterator.
 */
#include "utils/FileHelpers.h"

#include "utils/FindFileIterator.h"

#include <QFileInfo>
#include <QString>

std::string absoluteFilePath(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

void listFilesInDir(const std::string& directory, const std::string& pattern, std::vector<std::string>& names)
{
    std::string folder = directory;
    // An empty folder gets no separator, so a bare pattern is matched in the current directory,
    // not in the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    FindFileIterator it(folder + pattern);
    while (it.next()) {
        if (!it.isDirectory())
            names.push_back(folder + it.name());
    }
}
