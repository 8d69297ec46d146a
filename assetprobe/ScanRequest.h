#pragma once
// One request line of the helper's input: the path of the file or folder to scan, directly
// followed by one flag character ("-" for no thumbnail, any other character for one). The line
// has no other framing and no escaping.

#include <optional>
#include <string>
#include <string_view>

struct ScanRequest {
    std::string path; // the line without its last character
    bool skipThumbnail = false;
};

// The request of `line` (read without its line feed); nothing for an empty line, which is a
// protocol error. The last character is always the flag, so a one-character line asks for the
// empty path.
std::optional<ScanRequest> parseScanRequest(std::string_view line);
