#pragma once
// Video formats on the virtual wire: picture size, exact rational frame rate, scan,
// the memory layouts a card hands out, and what follows from the rate (the 48 kHz
// audio cadence and the nominal timecode base).
//
// Format names, used by rig files and logs: "<size><scan><rate>", where size is 486, 576,
// 720, 1080 or 2160 (standard widths) or "<width>x<height>", scan is "i", "p" or "psf",
// and rate is one of 23.98, 24, 25, 29.97, 30, 50, 59.94, 60. An interlaced format is named
// by its field rate ("1080i59.94" carries 29.97 frames a second). "NTSC" and "PAL" stand for
// "486i59.94" and "576i50".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vcard {

// Frames a second as an exact ratio: 30000/1001 for 29.97.
struct FrameRate {
    int64_t num = 25;
    int64_t den = 1;
    bool operator==(const FrameRate&) const = default;
};

struct VideoFormat {
    int width = 1920;
    int height = 1080;
    FrameRate rate;
    bool interlaced = false;
    bool psf = false;
    bool operator==(const VideoFormat&) const = default;
};

// How a picture lies in card memory.
enum class PixelLayout {
    Uyvy8, // 8-bit 4:2:2, Cb Y Cr Y bytes
    V210,  // 10-bit 4:2:2, 6 pixels in four little-endian 32-bit words, rows padded to 48 pixels
};

std::optional<VideoFormat> parseVideoFormat(const std::string& name);
std::string videoFormatName(const VideoFormat& format);

const char* layoutName(PixelLayout layout); // "2vuy", "v210"
std::optional<PixelLayout> parseLayout(const std::string& name);
uint32_t rowBytes(PixelLayout layout, int width);

// Start of frame k on a clock that started at 0, exact to the nanosecond (no accumulated error).
std::chrono::nanoseconds frameStart(const FrameRate& rate, uint64_t k);
// Frame k's start in units of 1/timeScale seconds (rounded down).
int64_t frameStartIn(const FrameRate& rate, uint64_t k, int64_t timeScale);

// 48 kHz samples that belong to frames 0 .. k-1: k x 48000 / fps rounded half up, which gives
// 1602, 1601, 1602, 1601, 1602 at 29.97 and 801, 801, 800, 801, 801 at 59.94.
int64_t audioSamplesBefore(const FrameRate& rate, uint64_t k);
uint32_t audioSamplesForFrame(const FrameRate& rate, uint64_t k);

// Nominal frames a second of the timecode (24, 25, 30, 50, 60); drop frame for 29.97 and 59.94.
int timecodeBase(const FrameRate& rate);
bool isDropFrameRate(const FrameRate& rate);

} // namespace vcard
