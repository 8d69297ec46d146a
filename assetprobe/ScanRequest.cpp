/*
 * Cuts the flag off a request line: "/a/b.mov-" gives "/a/b.mov" without a thumbnail.
 */
#include "ScanRequest.h"

std::optional<ScanRequest> parseScanRequest(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    ScanRequest request;
    request.skipThumbnail = line.back() == '-';
    request.path.assign(line.substr(0, line.size() - 1));
    return request;
}
