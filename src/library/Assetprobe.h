#pragma once
// The media scanner: brings the clip database in line with the media on disk below one or more
// paths (folders or files, stored form "E:\Project\Day1"). It forgets the takes whose media is
// gone and the folder rows left empty, then registers every media file and every folder-based
// clip found below the paths as a take of its folder, with what the media-scanning helper
// reports and its thumbnail, and the folders on the way. In folders-only mode it registers only
// the folders that hold media: no takes, no thumbnails, one helper request per folder.
//
// Order of the work: start() runs three phases (collect what the database knows, remove what is
// gone, list the file system), then one item per step: every folder before any file, so that a
// folder the helper recognises as a clip (a card or image-sequence folder) becomes one take and
// nothing below it is scanned on its own.
//
// Every media file is opened by the helper program through the scanner pool, never here: a file
// that crashes or hangs a helper fails that item only. cancel() may run on any thread while a
// step runs: it sets the flag the steps check and ends a helper request in progress at once.

#include "library/ProgressReporter.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TYInt64.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class FileScannerWorker;
class TessarayDriveDB;
struct FileScanResult;

class Assetprobe : public ProgressReporter {
    Q_OBJECT

public:
    Assetprobe(const QStringList& paths, bool foldersOnly);
    ~Assetprobe() override;

    // The creating channel's popup notifier for scans of single files, folders and file lists;
    // none for the folder scans of the clip manager's page. Only whether it is set is used: a
    // media file the helper cannot read is then logged. Set before the task starts.
    QObject* notifier = nullptr;

signals:
    void takeAdded(TYDbTakeInfo info);
    void takeDeleted(TYInt64 takeId);
    void pathAdded(TYDbPathInfo info);
    void pathDeleted(TYInt64 pathId, TYInt64 parentPathId);

public slots:
    void start() override;
    void cancel() override;

private slots:
    // One item; false once the task has finished.
    bool scanNewMedia();

private:
    // Phase 1: the folder and take ids the database holds below the input paths.
    void collectKnownEntries();
    // Phase 2: the takes whose file or folder is gone, then the folder rows left empty.
    void removeMissingEntries();
    // Phase 3: the folders and files to scan, and the total.
    void buildWorkLists();
    // Drops the listed entries below `folder`, each counted as done.
    void skipEntriesUnder(const QString& folder);
    // Registers one file or clip folder; the take row (unfilled in folders-only mode) in `info`.
    bool scanFileInternal(const QString& path, TYDbTakeInfo& info);
    // Asks a helper of the pool to describe the file, publishing the worker for cancel().
    void askHelper(const std::string& nativeFile, FileScanResult& result, QImage& image);
    // The take columns of a helper's description.
    static void fillTake(TYDbTakeInfo& info, const FileScanResult& result, const std::string& name, TYInt64 pathId);
    bool isCancelled() const { return cancelled.load(); }

    const bool foldersOnly;
    std::vector<TYInt64> knownPathIds;
    std::vector<TYInt64> knownTakeIds;
    QStringList folders;
    QStringList files;
    const QStringList inputPaths;
    std::unique_ptr<TessarayDriveDB> db;
    std::atomic<bool> cancelled{false};
    // The worker of the helper request in progress, null between requests; the pool publishes
    // it and ends it on cancel() under its own lock.
    std::shared_ptr<FileScannerWorker> currentWorker;
    const QStringList mediaExtensions;
};
