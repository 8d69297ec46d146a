#pragma once
// The client of one media-scanning helper process (assetprobe): two pipes to it and its process
// id. The helper opens media files on the program's behalf, so that a file that crashes or hangs a
// reader costs one scan, not the program. A worker is used by one thread at a time; kill() may
// come from any thread.

#include "library/FileScanResult.h"
#include "utils/FdStreambuf.h"

#include <QImage>

#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <sys/types.h>

class FileScannerWorker {
public:
    // Starts a helper; valid() tells whether it runs.
    FileScannerWorker();
    // Ends the helper: closes its input, gives it up to 2000 ms to end, then kills it.
    ~FileScannerWorker();
    FileScannerWorker(const FileScannerWorker&) = delete;
    FileScannerWorker& operator=(const FileScannerWorker&) = delete;

    // One request and its answer. True when the answer was complete and the file was found.
    // `image` receives the thumbnail or a null image. After a broken exchange the worker is no
    // longer valid and is never used again. A path that holds a line feed or a zero byte is not
    // sent (the request line has no escaping): false, and the worker stays usable.
    bool scanFile(const std::string& path, FileScanResult& result, QImage& image, bool noThumbnail);
    // Terminates the helper (a blocked scanFile then fails); safe from any thread.
    void kill();
    bool valid() const { return m_valid; }
    pid_t processId() const;

    // The helper program: "assetprobe" beside the running program, named like it with
    // "tessaray" replaced. Tests that are not the program name the helper themselves.
    static std::string helperProgram();
    static void setHelperProgram(const std::string& path);

private:
    FdStreambuf m_requestBuffer; // on the write end of the request pipe
    FdStreambuf m_resultBuffer; // on the read end of the result pipe
    std::ostream m_request{&m_requestBuffer};
    std::istream m_result{&m_resultBuffer};
    mutable std::mutex m_processLock; // guards m_pid between kill() and the destructor
    pid_t m_pid = -1;
    bool m_valid = false;
};
