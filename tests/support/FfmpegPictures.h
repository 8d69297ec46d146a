#pragma once
// Pictures as card memory holds them, made and cut by ffmpeg: a moving, noisy picture from a
// lavfi source, and what ffmpeg's filters (crop, pad...) make of a picture, for the tests that
// check what a card airs against what no one here wrote.

#include "RunTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// How a picture lies in card memory: ffmpeg's options that write it and read it back.
struct RawLayout {
    const char* write; // "-c:v v210" or "-pix_fmt uyvy422"
    const char* read;  // "-f v210" or "-f rawvideo -pixel_format uyvy422"
};
inline constexpr RawLayout kV210 = {"-c:v v210", "-f v210"};
inline constexpr RawLayout kUyvy = {"-pix_fmt uyvy422", "-f rawvideo -pixel_format uyvy422"};

// One frame of testsrc2 at `size` ("3840x2160") with noise, in `layout`, written to `path` and
// returned; empty, with a failure, when ffmpeg fails.
inline std::vector<uint8_t> noisyPicture(const std::string& path, const std::string& size, const RawLayout& layout)
{
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=" + size +
                         ":r=25,format=yuv422p10le,noise=alls=12:allf=t -frames:v 1 " + layout.write +
                         " -f rawvideo " + shellQuote(path)),
              0);
    return readFileBytes(path);
}

// What ffmpeg's `filters` make of the picture at `path` (of `size`, in `layout`), in the same
// layout; empty, with a failure, when ffmpeg fails.
inline std::vector<uint8_t> filteredPicture(const std::string& path, const std::string& size, const RawLayout& layout,
                                            const std::string& filters)
{
    const std::string out = path + ".filtered";
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y " + std::string(layout.read) + " -video_size " + size + " -i " +
                         shellQuote(path) + " -vf " + shellQuote(filters) + " " + layout.write + " -f rawvideo " +
                         shellQuote(out)),
              0)
        << filters;
    return readFileBytes(out);
}
