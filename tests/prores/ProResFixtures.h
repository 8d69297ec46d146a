#pragma once
// ProRes frames made by FFmpeg, with FFmpeg's own decode as the reference. FFmpeg makes every
// clip of the table below once per build (clips/MakeProResClips.cpp writes them into the build
// tree); the suites read them by name.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ProResFixtureSpec {
    const char* encoder = "prores_ks"; // or "prores"
    int profile = 3;                   // 0 Proxy, 1 LT, 2 standard, 3 HQ, 4 4444
    int width = 64;
    int height = 48;
    const char* fieldOrder = nullptr;  // nullptr progressive, "tff" or "bff"
    int frames = 1;
    const char* filter = nullptr;      // an FFmpeg filter applied to the test pattern
    const char* pixelFormat = "yuv422p10le"; // what the encoder codes from ("yuv444p10le" for 4444)
    int alphaBits = 16;                // 8 or 16 when the pixel format has alpha
};

struct ProResFixture {
    const char* name; // also the stem of the clip's files
    ProResFixtureSpec spec;
};

// Every clip the suites use.
std::span<const ProResFixture> proResFixtures();

struct ProResClip {
    int width = 0;
    int height = 0;
    int profile = 0;
    std::vector<std::vector<uint8_t>> frames;      // compressed frames
    std::vector<std::vector<uint16_t>> reference;  // FFmpeg's decode, yuv422p10le, per frame
    // 4:4:4 clips only: FFmpeg's decode as yuva444p12le (planes Y', Cb, Cr, A), per frame.
    std::vector<std::vector<uint16_t>> reference444;
};

// The clip of that name as the build made it; empty when it is not in the table or its files
// are missing or short.
std::optional<ProResClip> loadProResClip(const std::string& name);

// The folder of the clips and the paths of one clip's files in it.
std::string proResClipFolder();
std::string proResClipMovie(const ProResFixture& fixture);      // the encoded movie
std::string proResClipFramePattern(const ProResFixture& fixture); // frame n at "%03d" = n, from 1
std::string proResClipReference(const ProResFixture& fixture);  // FFmpeg's decode
std::string proResClipReference444(const ProResFixture& fixture); // the same, 4:4:4 with alpha
bool proResClipIs444(const ProResFixture& fixture);
