#pragma once
// Writes every aired frame to disk: the picture as raw card memory (".uyvy" for 8-bit 4:2:2,
// ".v210" for 10-bit) and the audio as a 32-bit WAV beside it. A new pair of files starts
// whenever the format, layout or channel count changes; names are
// "<stem>-<n>-<format>.<ext>", e.g. "b0o1-1-1080i59.94.v210" and "b0o1-1-1080i59.94.wav".
// Read them back with: ffprobe -f rawvideo -pixel_format uyvy422 -video_size 1920x1080 FILE
// or: ffprobe -f v210 -video_size 1920x1080 FILE.

#include "sdk/vcard/OutputSink.h"
#include "sdk/vcard/WavWriter.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace vcard {

class DiskCapture final : public OutputSink {
public:
    DiskCapture(std::string folder, std::string stem);
    ~DiskCapture() override;

    void capture(const CardFramePtr& frame) override;

    std::vector<std::string> files() const; // every file started, in order
    // A write failed (full disk, folder gone): capturing stopped, what was written stays.
    bool failed() const;

private:
    bool startFiles(const CardFrame& frame);
    void closeFiles();
    void fail(const char* what, const std::string& path);

    const std::string folder_;
    const std::string stem_;
    mutable std::mutex mutex_;
    std::FILE* video_ = nullptr;
    WavWriter wav_;
    std::string videoPath_;
    std::string wavPath_;
    std::string key_; // format, layout and channels of the open files
    int sequence_ = 0;
    bool failed_ = false;
    std::vector<std::string> files_;
};

} // namespace vcard
