#pragma once
// What the two halves of the media import layer share of FFmpeg: opening a file's demultiplexer
// with its streams probed, and the picture rate and count of a video stream.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstddef>
#include <cstdint>
#include <string>

namespace mediaimport {

// The largest single block FFmpeg may allocate in this process: a decoded picture of 8K at 16
// bits a sample with room to spare. A damaged header can announce gigabytes that no scan needs;
// FFmpeg then fails that file rather than taking the machine's memory.
constexpr size_t kLargestFfmpegAllocation = size_t(256) << 20;

// The demultiplexer of `path` with its streams probed; null and a negative `result` when the file
// cannot be opened or probed. The first call bounds FFmpeg's allocations to
// kLargestFfmpegAllocation.
AVFormatContext* openDemuxer(const std::string& path, int32_t& result);

// The stream's picture rate: its average rate, else its base rate, else its time base inverted;
// 0/1 when none is known.
AVRational pictureRate(const AVStream& stream);

// The pictures of a video stream: the count its container gives, else its duration at the
// picture rate; 0 when neither is known.
int64_t pictureCount(const AVFormatContext& format, const AVStream& stream);

// The first timestamp of the stream, 0 when it has none.
int64_t streamStart(const AVStream& stream);

} // namespace mediaimport
