#include "RequestLoop.h"

#include "ProbeLog.h"
#include "ProbeScan.h"
#include "RequestLines.h"
#include "ScanRequest.h"
#include "ScanWatchdog.h"

#include "base/TessarayDbg.h"
#include "library/FileScanResult.h"
#include "library/ScanPipe.h"

#include <cerrno>
#include <cstring>
#include <string>

int runRequestLoop(int requestFd, int resultFd, ScanWatchdog& watchdog)
{
    RequestLines lines(requestFd);
    std::string line;
    while (lines.next(line)) {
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
        record.found = assetprobeScanFile(request->path, record, image, request->skipThumbnail) ? 1 : 0;
        setThumbnailFields(record, image);
        uint8_t bytes[kFileScanResultSize];
        writeFileScanResult(record, bytes);
        if (!writeToPipe(resultFd, bytes, sizeof bytes)) {
            PROBE_ERROR("Can't write result: %s", std::strerror(errno));
            return 1;
        }
        if (!image.isNull() && !writeToPipe(resultFd, image.constBits(), size_t(record.thumbnailByteCount))) {
            PROBE_ERROR("Can't write thumbnail: %s", std::strerror(errno));
            return 1;
        }
        watchdog.scanFinished();
        TSY_LOG("Waiting for next query");
    }
    return 0;
}
