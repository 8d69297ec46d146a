// The media scanner's course: its three preparation phases and its steps. What one item puts
// into the clip database is in AssetprobeTake.cpp.
#include "library/Assetprobe.h"

#include "base/TessarayDbg.h"
#include "library/FileScannerPool.h"
#include "library/StoredListing.h"
#include "library/TessarayDriveDB.h"
#include "library/MediaFileFilters.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

#include <QFileInfo>

namespace {

// The drive letter of a stored path ("E:\x" gives 'E'), 0 when it has none.
char driveLetterOf(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' ? path[0] : 0;
}

bool existsOnDisk(const std::string& stored)
{
    bool isFolder = false;
    return TessarayFileMgr::pathExists(nativePath(stored), isFolder);
}

// Whether the first folder below the drive root of a stored path is the recycle bin
// ("E:\$RECYCLE.BIN\x"), in any letter case.
bool inRecycleBin(const std::string& stored)
{
    const QString top = QString::fromStdString(storedSection(stored, 1));
    return top.compare(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive) == 0;
}

// A folder path without its closing separators, but for a drive's root, which keeps its one ("E:\").
std::string rootKept(const std::string& folder)
{
    const std::string bare = withoutTrailingSeparators(folder);
    return bare.size() == 2 && bare[1] == ':' ? bare + '\\' : bare;
}

} // namespace

Assetprobe::Assetprobe(const QStringList& paths, bool foldersOnlyMode)
    : foldersOnly(foldersOnlyMode)
    , inputPaths(paths)
    , mediaExtensions(mediaFileFilters(QStringLiteral("%1")))
{
    // The records and ids the signals carry cross to the creator's thread.
    qRegisterMetaType<TYDbTakeInfo>("TYDbTakeInfo");
    qRegisterMetaType<TYDbPathInfo>("TYDbPathInfo");
    qRegisterMetaType<TYInt64>("TYInt64");
    runStepsWith(&Assetprobe::scanNewMedia);
}

Assetprobe::~Assetprobe() = default;

void Assetprobe::start()
{
    if (inputPaths.isEmpty()) {
        finish();
        return;
    }
    db = openTaskDatabase("Assetprobe");
    if (!isCancelled())
        collectKnownEntries();
    if (!isCancelled())
        removeMissingEntries();
    if (!isCancelled())
        buildWorkLists();
    scanNewMedia();
}

void Assetprobe::cancel()
{
    TSY_LOG("Canceling scanning");
    cancelled = true;
    // The request in progress ends at once with a failure; the task thread then sees the flag.
    FileScannerPool::cancel(&currentWorker);
}

void Assetprobe::collectKnownEntries()
{
    knownPathIds.clear();
    knownTakeIds.clear();
    for (const QString& input : inputPaths) {
        std::string path = input.toStdString();
        trimString(path);
        const char letter = driveLetterOf(path);
        const TYInt64 driveId = letter ? db->getDriveId(letter) : 0;
        if (driveId <= 0) {
            TSY_LOG("Failed to get drive from DB");
            continue;
        }
        // The folder row is the path below the drive root with its closing separator ("E:\Day1"
        // and "E:\Day1\" are both the row "\Day1\"). A path new to the database (a file path
        // never has a row) has nothing to collect, but the paths after it may have.
        std::string below = path.substr(2);
        if (below.empty() || below.back() != '\\')
            below += '\\';
        const TYInt64 startId = db->getPathId(below, driveId);
        if (startId <= 0)
            continue;
        const bool startGone = !existsOnDisk(path);
        std::vector<TYInt64> stack{startId};
        while (!stack.empty()) {
            const TYInt64 id = stack.back();
            stack.pop_back();
            if (isCancelled())
                return;
            if (id != startId || startGone)
                knownPathIds.push_back(id);
            if (!db->getTakeIds(knownTakeIds, id)) {
                TSY_LOG("Failed to get takes for path from DB");
                return;
            }
            if (!db->getChildPathIds(stack, id, driveId)) {
                TSY_LOG("Failed to get child paths for path from DB");
                return;
            }
        }
    }
}

void Assetprobe::removeMissingEntries()
{
    for (const TYInt64 takeId : knownTakeIds) {
        if (isCancelled())
            return;
        std::string fullName;
        if (!db->getTakeFullName(takeId, fullName)) {
            TSY_LOG("Failed to get full take's path from DB");
            return;
        }
        if (existsOnDisk(fullName))
            continue;
        if (!db->deleteThumbnail(takeId) || !db->deleteTake(takeId)) {
            TSY_LOG("Failed to delete take from DB");
            return;
        }
        emit takeDeleted(takeId);
    }
    for (const TYInt64 pathId : knownPathIds) {
        if (isCancelled())
            return;
        TYDbPathInfo path;
        if (!db->getPath(pathId, path)) {
            TSY_LOG("Failed to get path from DB");
            return;
        }
        bool empty = false;
        if (!db->isPathEmpty(pathId, empty)) {
            TSY_LOG("Failed to check path in DB");
            return;
        }
        if (!empty)
            continue;
        if (!db->deletePath(pathId)) {
            TSY_LOG("Failed to delete path from DB");
            return;
        }
        emit pathDeleted(pathId, path.parent_path_id);
    }
}

void Assetprobe::buildWorkLists()
{
    folders.clear();
    files.clear();
    for (const QString& input : inputPaths) {
        const std::string path = input.toStdString();
        TSY_LOG("Scanning path %s", path.c_str());
        bool isFolder = false;
        if (!TessarayFileMgr::pathExists(nativePath(path), isFolder))
            continue;
        if (!isFolder) {
            files.append(input);
            continue;
        }
        QStringList listedFolders;
        listStoredDirectory(path, true, true, true, [&](const std::string& found, bool foundFolder) {
            if (isCancelled())
                return false;
            if (!inRecycleBin(found)) {
                const QString entry = QString::fromStdString(foundFolder ? withoutTrailingSeparators(found) : found);
                (foundFolder ? listedFolders : files).append(entry);
            }
            return true;
        });
        // The input folder first: when it is a clip itself, nothing below it is scanned.
        folders.append(QString::fromStdString(rootKept(trimmedPath(path))));
        folders.append(listedFolders);
    }
    setTotal(uint64_t(folders.size()) + uint64_t(files.size()));
}

void Assetprobe::skipEntriesUnder(const QString& folder)
{
    const QString prefix = folder.endsWith('\\') ? folder : folder + '\\';
    for (QStringList* list : {&files, &folders}) {
        for (auto entry = list->begin(); entry != list->end();) {
            if (entry->startsWith(prefix, Qt::CaseInsensitive)) {
                entry = list->erase(entry);
                setDone(done() + 1);
            } else {
                ++entry;
            }
        }
    }
}

bool Assetprobe::scanNewMedia()
{
    if (isCancelled()) {
        finish();
        return false;
    }
    QString path;
    bool scanned = false;
    TYDbTakeInfo info;
    if (!folders.isEmpty()) {
        path = folders.takeFirst();
        scanned = scanFileInternal(path, info);
        if (scanned) {
            skipEntriesUnder(path);
            emit takeAdded(info);
        }
    } else if (!files.isEmpty()) {
        path = files.takeFirst();
        scanned = scanFileInternal(path, info);
        if (scanned) {
            if (foldersOnly)
                skipEntriesUnder(path.left(path.lastIndexOf('\\')));
            emit takeAdded(info);
        }
    } else {
        finish();
        return false;
    }
    setDone(done() + 1);
    reportProgress();
    if (isCancelled()) {
        finish();
        return false;
    }
    if (!scanned && notifier) {
        const QFileInfo file(QString::fromStdString(nativePath(path.toStdString())));
        if (file.isFile() && mediaExtensions.contains(file.suffix(), Qt::CaseInsensitive))
            TSY_LOG("Filed to scan file %s", path.toUtf8().constData());
    }
    emit proceed();
    return true;
}
