#pragma once
// Test-only access to the bytes of movies that ffmpeg wrote: the first sample entry of a
// track, found by walking moov / trak / mdia / minf / stbl / stsd, and the bytes at a stated
// offset (for samples that ffprobe located).

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<uint8_t> movFileBytes(const std::string& path)
{
    return readFileBytes(path);
}

// The body of the `index`-th child of type `type` among the atoms of `bytes`.
inline std::optional<std::span<const uint8_t>> movChild(std::span<const uint8_t> bytes, const char* type,
                                                        int index = 0)
{
    auto be32 = [](const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; };
    while (bytes.size() >= 8) {
        uint64_t size = be32(bytes.data());
        size_t header = 8;
        if (size == 1 && bytes.size() >= 16) {
            size = uint64_t(be32(bytes.data() + 8)) << 32 | be32(bytes.data() + 12);
            header = 16;
        } else if (size == 0) {
            size = bytes.size();
        }
        if (size < header || size > bytes.size())
            return std::nullopt;
        if (std::string(reinterpret_cast<const char*>(bytes.data()) + 4, 4) == type && index-- == 0)
            return bytes.subspan(header, size - header);
        bytes = bytes.subspan(size);
    }
    return std::nullopt;
}

// The first sample entry of track `track` (0-based), from its size field to its end; empty
// when the movie does not have it.
inline std::vector<uint8_t> movSampleEntry(const std::vector<uint8_t>& file, int track)
{
    auto level = movChild(file, "moov");
    if (level)
        level = movChild(*level, "trak", track);
    for (const char* type : {"mdia", "minf", "stbl", "stsd"})
        if (level)
            level = movChild(*level, type);
    if (!level || level->size() < 16)
        return {};
    const auto entries = level->subspan(8); // version, flags and entry count
    const uint32_t size = uint32_t(entries[0]) << 24 | entries[1] << 16 | entries[2] << 8 | entries[3];
    if (size > entries.size())
        return {};
    return {entries.begin(), entries.begin() + size};
}

// Runs ffmpeg quietly with `arguments` (overwriting its output); true on success.
inline bool makeWithFfmpeg(const std::string& arguments)
{
    return runQuietly("ffmpeg -nostdin -v error -y " + arguments) == 0;
}

// The bytes of a hex dump as ffprobe's -show_data prints it ("00000000: 0164 0028 ...  .d.(").
inline std::vector<uint8_t> bytesOfHexDump(const std::string& dump)
{
    std::vector<uint8_t> bytes;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(": ");
        if (colon != 8)
            continue;
        const std::string hex = line.substr(colon + 2, line.find("  ", colon + 2) - colon - 2);
        std::string digits;
        for (char c : hex)
            if (c != ' ')
                digits += c;
        for (size_t i = 0; i + 1 < digits.size(); i += 2)
            bytes.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}
