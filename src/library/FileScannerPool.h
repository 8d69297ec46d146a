#pragma once
// The process's pool of media-scanning helpers. Idle workers wait in a queue; each scan takes one
// for itself (or starts a new one), so concurrent scans run in as many helper processes. A worker
// whose helper broke is dropped and replaced, so the next scan gets a fresh helper.

#include "library/FileScannerWorker.h"

#include <memory>
#include <string>

class FileScannerPool {
public:
    // Made ready before main; shutdown() releases the idle workers (each helper gets the end of
    // its input and up to 2000 ms to end).
    static void init();
    static void shutdown();
    // Starts one more worker and queues it.
    static void addWorker();
    // A valid worker for the caller's exclusive use: the first valid one of the queue (invalid
    // ones are released on the way), or a newly started one when the queue is empty.
    static std::shared_ptr<FileScannerWorker> acquire();

    // Scans `path` (UTF-8) through a pooled worker. When `current` is given, it names the worker
    // in use for the duration of the scan, so that cancel(current) from another thread can end it.
    static bool scanFile(const std::string& path, FileScanResult& result, QImage& image, bool noThumbnail,
                         std::shared_ptr<FileScannerWorker>* current);
    // Kills the worker that a running scanFile has published in `current`, if any; safe from any
    // thread while that scan runs or after it ended.
    static void cancel(std::shared_ptr<FileScannerWorker>* current);
};
