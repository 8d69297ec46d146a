/*
 * Keeps a text file beside the clip database that names the takes with no row there. Both entry
 * points meet in listUnlistedTakes, which under one lock reads the list, merges new paths into it,
 * prunes it against the database and the disk, and rewrites it. scanUnlistedTakes hands the listed
 * paths to a scanner on another thread and, when that finishes, runs the same merge with nothing
 * to add, so that it only prunes.
 */
#include "library/UnlistedTakes.h"

#include "base/TessarayDbg.h"
#include "library/Assetprobe.h"
#include "library/TessarayDriveDB.h"
#include "utils/DriveMap.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

// The record side and a start's scan may change the list at the same time.
std::mutex g_listLock;

// The row is looked up first, so the disk is asked only about paths without one. A path whose
// existence check fails with an error counts as gone too.
bool hasRowOrIsGone(TessarayDriveDB& db, const std::string& stored)
{
    TYDbTakeInfo take;
    std::error_code error;
    return db.findTakeByFile(stored, take, false) || !std::filesystem::exists(nativePath(stored), error);
}

} // namespace

std::string unlistedTakesName(const std::string& databasePath)
{
    return databasePath + ".unlisted";
}

std::vector<std::string> readUnlistedTakes(const std::string& listFile)
{
    std::vector<std::string> files;
    std::ifstream in(listFile);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            files.push_back(line);
    return files;
}

bool listUnlistedTakes(TessarayDriveDB& db, const std::vector<std::string>& files)
{
    const std::string listFile = unlistedTakesName(db.path());
    // Held from the read to the rewrite: otherwise two callers could read the same old list and
    // the later write would lose the other's additions.
    std::lock_guard hold(g_listLock);
    std::vector<std::string> listed = readUnlistedTakes(listFile);
    for (const std::string& file : files)
        if (std::find(listed.begin(), listed.end(), file) == listed.end())
            listed.push_back(file);
    // Pruning after the merge also keeps out new files that already have a row.
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [&](const std::string& file) { return hasRowOrIsGone(db, file); }),
                 listed.end());
    std::error_code error;
    if (listed.empty()) {
        // Removing a file that does not exist sets no error, so an empty list without a file is a
        // success.
        std::filesystem::remove(listFile, error);
        return !error;
    }
    std::ofstream out(listFile, std::ios::trunc);
    for (const std::string& file : listed)
        out << file << '\n';
    // Closing flushes the buffer, so a write that fails this late still shows in the stream's
    // state tested next.
    out.close();
    if (out)
        return true;
    TSY_LOG("The list %s of the %zu takes without a row in the clip database cannot be written: a scan of their "
            "folders on the clip page adds them",
            listFile.c_str(), listed.size());
    return false;
}

QThread* scanUnlistedTakes(const TessarayDriveDB& db)
{
    const std::vector<std::string> files = readUnlistedTakes(unlistedTakesName(db.path()));
    if (files.empty())
        return nullptr;
    TSY_LOG("%zu takes recorded before have no row in the clip database: their files are scanned", files.size());
    QStringList paths;
    for (const std::string& file : files)
        paths << QString::fromStdString(file);
    auto* scan = new Assetprobe(paths, false);
    // On the scan's thread, with a connection of its own, before the task goes.
    QObject::connect(
        scan, &ProgressReporter::finished, scan,
        [] {
            const std::unique_ptr<TessarayDriveDB> own = openTaskDatabase("UnlistedTakes");
            listUnlistedTakes(*own, {});
        },
        Qt::DirectConnection);
    // Direct, so that cancel runs at once in the quitting thread; a queued call would wait for the
    // scan's thread to return to its event loop.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, scan, &Assetprobe::cancel,
                     Qt::DirectConnection);
    return startOnOwnThread(scan);
}
