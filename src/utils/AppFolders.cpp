#include "utils/AppFolders.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace {

const char* const kFolders[] = {
    "/channels",          "/projects",          "/LUT",
    "/EDL",               "/stills",            "/assets",
    "/assets/siggen",     "/projects/normal",   "/projects/3G_rgb",
    "/projects/single",   "/projects/3d",       "/projects/4k",
    "/projects/raw",      "/projects/high_fps", "/projects/duallink",
    "/projects/4i1o_h264", "/projects/three_encoders", "/projects/8_inputs",
    "/projects/aja_1ch",  "/projects/aja_4ch",  "/projects/aja_8ch",
    "/projects/2i2o_3g_rgb", "/projects/one_4k_out", "/projects/UHD_1i1o",
    "/projects/6i2o",
};
const char* const kOpenFolders[] = {"/projects", "/assets/siggen"};

QString startDirectory()
{
    // Runs before the entry, so it cannot log: a working directory that cannot be read
    // (removed under the process) leaves both lists empty rather than half-built.
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? QString() : QString::fromStdString(dir.string());
}

} // namespace

AppFolderTable makeAppFolderTable(const QString& workDir)
{
    AppFolderTable table;
    if (workDir.isEmpty())
        return table;
    // Clean, as the browser's absolute paths are, so that the open folders match them.
    for (const char* folder : kFolders)
        table.folders.append(QFileInfo(QDir::cleanPath(workDir + folder)));
    for (const char* folder : kOpenFolders)
        table.openFolders.append(QDir::cleanPath(workDir + folder));
    return table;
}

namespace {
const AppFolderTable kStartTable = makeAppFolderTable(startDirectory());
}

const AppFolderTable& appFolderTable() { return kStartTable; }

void createAppFolders(const AppFolderTable& table)
{
    for (const QFileInfo& folder : table.folders) {
        if (!QFileInfo::exists(folder.absoluteFilePath()))
            QDir().mkdir(folder.absoluteFilePath());
    }
}

QList<QFileInfo> appFolderChildren(const AppFolderTable& table, const QString& folder)
{
    // Cleaned, so that a folder named with a trailing separator is the same folder.
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    QList<QFileInfo> children;
    if (table.openFolders.contains(path))
        return children;
    // Between clean paths, an equal parent path means exactly one level below; counting
    // separators as well would find no child of the root folder, whose path ends in one.
    for (const QFileInfo& entry : table.folders) {
        if (entry.absolutePath() == path)
            children.append(entry);
    }
    return children;
}
