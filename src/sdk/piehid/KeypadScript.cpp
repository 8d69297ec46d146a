#include "sdk/piehid/KeypadScript.h"

#include <algorithm>
#include <charconv>

namespace {

std::string_view trimmed(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Bytes of two hexadecimal digits each, separated by blanks.
std::optional<std::vector<uint8_t>> reportBytes(std::string_view line)
{
    std::vector<uint8_t> bytes;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        unsigned value = 0;
        const char* first = line.data() + at;
        const char* last = line.data() + end;
        if (end - at != 2 || bytes.size() == kKeypadReportLength ||
            std::from_chars(first, last, value, 16).ptr != last)
            return std::nullopt;
        bytes.push_back(uint8_t(value));
        at = end;
    }
    return bytes;
}

} // namespace

std::optional<std::vector<KeypadScriptStep>> parseKeypadScript(std::string_view text)
{
    std::vector<KeypadScriptStep> steps;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line == "unplug") {
            steps.push_back({{}, true});
            continue;
        }
        std::optional<std::vector<uint8_t>> report = reportBytes(line);
        if (!report)
            return std::nullopt;
        steps.push_back({std::move(*report), false});
    }
    return steps;
}
