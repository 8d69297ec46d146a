#pragma once
// ProRes frames made by FFmpeg at test time, with FFmpeg's own decode as the reference, in a
// temporary folder that is removed afterwards.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct ProResFixtureSpec {
    const char* encoder = "prores_ks"; // or "prores"
    int profile = 3;                   // 0 Proxy, 1 LT, 2 standard, 3 HQ
    int width = 64;
    int height = 48;
    const char* fieldOrder = nullptr;  // nullptr progressive, "tff" or "bff"
    int frames = 1;
    const char* filter = nullptr;      // an FFmpeg filter applied to the test pattern
    const char* pixelFormat = "yuv422p10le"; // what the encoder codes from ("yuv444p10le" for 4444)
};

struct ProResClip {
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> frames;      // compressed frames
    std::vector<std::vector<uint16_t>> reference;  // FFmpeg's decode, yuv422p10le, per frame
};

// Encodes the clip with FFmpeg and decodes it again; empty when FFmpeg fails.
std::optional<ProResClip> makeProResClip(const TempFolder& folder, const ProResFixtureSpec& spec);

// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> readWholeFile(const std::string& path);
