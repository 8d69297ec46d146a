#pragma once
// Sources for the encoder suites: a picture as 10-bit planes (a gradient with noise), packed
// into the codec's "v216" (4:2:2) or "y416" (4:4:4) source layouts and written as FFmpeg's
// planar yuv422p10le / yuv444p10le; PSNR between 10-bit planes.

#include <cstdint>
#include <string>
#include <vector>

struct TestPicture {
    int width = 0;
    int height = 0;
    bool chroma444 = false;
    std::vector<uint16_t> y, cb, cr; // 10-bit codes; chroma planes of (width + 1) / 2 or width columns

    int chromaWidth() const { return chroma444 ? width : (width + 1) / 2; }
};

// A diagonal gradient under uniform noise of +-noise codes, in video range; `shift` moves the
// gradient that many pixels to the right (a moving picture, one shift per frame).
TestPicture makeTestPicture(int width, int height, bool chroma444, int noise, uint32_t seed, int shift = 0);

// The picture in the encoder's source layout: "v216" for 4:2:2 (Cb Y0 Cr Y1 words), "y416" for
// 4:4:4 (A Y Cb Cr words), 16-bit values = code << 6. Rows `pitch` bytes apart.
std::vector<uint8_t> packSource(const TestPicture& p, int32_t& pitch, uint32_t& format);

// The planes as FFmpeg's planar 10-bit little-endian file.
bool writePlanar(const TestPicture& p, const std::string& path, int frames = 1);

// PSNR (10-bit peak) of all three planes of `decoded` (planar, as writePlanar) against p.
double psnr10(const TestPicture& p, const std::vector<uint16_t>& decoded);

// A picture our decoder wrote in the source layout of packSource, back to 10-bit planes.
std::vector<uint16_t> unpackDecoded(const TestPicture& p, const std::vector<uint8_t>& data, int32_t pitch);

// 10-bit planar samples from a file FFmpeg wrote.
std::vector<uint16_t> readPlanar(const std::string& path);
