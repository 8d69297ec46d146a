/*
 * Answers scan requests one after another over a pair of streams. Each line is parsed, scanned and
 * answered with a record of fixed size, followed by the thumbnail's pixels when there is an image.
 * The watchdog is told before the parsing and again once the whole answer is flushed, so the time
 * to write counts against the scan's budget too.
 */
#include "RequestLoop.h"

#include "ProbeLog.h"
#include "ProbeScan.h"
#include "ScanRequest.h"
#include "ScanWatchdog.h"

#include "base/TessarayDbg.h"
#include "library/FileScanResult.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Writes `size` bytes and hands them to the pipe; false (errno telling why) when they did not go.
bool writeAnswerPart(std::ostream& results, const void* data, size_t size)
{
    // Without the flush, a broken pipe could go unnoticed until a later write.
    return bool(results.write(static_cast<const char*>(data), std::streamsize(size)).flush());
}

} // namespace

int runRequestLoop(std::istream& requests, std::ostream& results, ScanWatchdog& watchdog)
{
    std::string line;
    while (std::getline(requests, line)) {
        watchdog.scanStarted();
        const std::optional<ScanRequest> request = parseScanRequest(line);
        if (!request) {
            PROBE_ERROR("Empty file path received");
            return 1;
        }
        FileScanResult record;
        TSY_LOG("Result size: %d", int(sizeof record));
        QImage image;
        TSY_LOG("Scanning %s", request->path.c_str());
        // A path that cannot be scanned does not end the loop: its record goes out with `found` at
        // 0.
        record.found = assetprobeScanFile(request->path, record, image, request->skipThumbnail) ? 1 : 0;
        // Must come before the record is serialized and before its thumbnailByteCount sizes the
        // second write.
        setThumbnailFields(record, image);
        uint8_t bytes[kFileScanResultSize];
        writeFileScanResult(record, bytes);
        if (!writeAnswerPart(results, bytes, sizeof bytes)) {
            PROBE_ERROR("Can't write result: %s", std::strerror(errno));
            return 1;
        }
        if (!image.isNull() && !writeAnswerPart(results, image.constBits(), size_t(record.thumbnailByteCount))) {
            PROBE_ERROR("Can't write thumbnail: %s", std::strerror(errno));
            return 1;
        }
        watchdog.scanFinished();
        TSY_LOG("Waiting for next query");
    }
    return 0;
}
