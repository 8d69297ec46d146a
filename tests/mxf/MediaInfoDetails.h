#pragma once
// What `mediainfo --Details=1` prints of an MXF file, as records: each top-level line
// ("000200 Primer (1827 bytes)") with the fields printed one level below it
// ("000014  MajorVersion:   1 (0x0001)") and the titles of those below it that carry no value
// ("00021B  LocalTagEntryBatch - 3C0A - 060E2B34-0101-0101-0101-150200000000 (18 bytes)").

#include "../support/RunTool.h"

#include "mxf/PrimerPack.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

struct MediaInfoRecord {
    uint64_t offset = 0;
    std::string title;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> groups;

    // The first field of that name as a number (its decimal form); -1 when absent.
    int64_t number(const std::string& name) const
    {
        for (const auto& [key, value] : fields) {
            if (key == name)
                return std::stoll(value);
        }
        return -1;
    }
    std::vector<int64_t> numbers(const std::string& name) const
    {
        std::vector<int64_t> all;
        for (const auto& [key, value] : fields) {
            if (key == name)
                all.push_back(std::stoll(value));
        }
        return all;
    }
    bool titled(const std::string& part) const { return title.find(part) != std::string::npos; }
};

// A line's hexadecimal offset, the number of spaces after it and the rest; false for other lines.
inline bool splitDetailLine(const std::string& line, uint64_t* offset, size_t* indent, std::string* rest)
{
    size_t digits = 0;
    while (digits < line.size() && isxdigit(static_cast<unsigned char>(line[digits])) && !islower(line[digits]))
        ++digits;
    if (digits < 4)
        return false;
    size_t spaces = digits;
    while (spaces < line.size() && line[spaces] == ' ')
        ++spaces;
    if (spaces == digits || spaces == line.size())
        return false;
    *offset = std::stoull(line.substr(0, digits), nullptr, 16);
    *indent = spaces - digits;
    *rest = line.substr(spaces);
    return true;
}

// How the Primer record names one entry of the primer pack.
inline std::string mediaInfoPrimerLine(const mxf::PrimerEntry& entry)
{
    const uint8_t* u = entry.item.bytes;
    char text[80];
    snprintf(text, sizeof text, "LocalTagEntryBatch - %04X - %02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
             entry.tag, u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14],
             u[15]);
    return text;
}

inline std::vector<MediaInfoRecord> mediaInfoDetails(const std::string& path)
{
    const std::string text = runTool("mediainfo --Details=1 " + shellQuote(path));
    std::vector<MediaInfoRecord> records;
    std::istringstream lines(text);
    std::string line;
    uint64_t offset;
    size_t indent;
    std::string rest;
    while (std::getline(lines, line)) {
        if (!splitDetailLine(line, &offset, &indent, &rest))
            continue;
        if (indent == 1) {
            if (rest.rfind("---", 0) != 0)
                records.push_back({offset, rest, {}, {}});
            continue;
        }
        if (records.empty() || indent > 3)
            continue;
        const size_t colon = rest.find(':');
        if (indent == 2 && colon == std::string::npos && rest.size() > 1 && rest.back() == ')') {
            records.back().groups.push_back(rest.substr(0, rest.rfind(" (")));
            continue;
        }
        if (colon == std::string::npos)
            continue;
        const size_t value = rest.find_first_not_of(' ', colon + 1);
        if (value != std::string::npos && (isdigit(static_cast<unsigned char>(rest[value])) || rest[value] == '-'))
            records.back().fields.emplace_back(rest.substr(0, colon), rest.substr(value));
    }
    return records;
}
