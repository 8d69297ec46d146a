/*
 * Appends each frame given to capture to an open raw video file and, if it has audio channels, to
 * a WAV. capture compares the frame with the key of the open files and calls startFiles when they
 * differ. A failed create or write goes through fail, which closes both files and makes later
 * captures return at once. The mutex is taken in capture and the two getters; the private helpers
 * take no lock themselves.
 */
#include "sdk/vcard/DiskCapture.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vcard {

DiskCapture::DiskCapture(std::string folder, std::string stem) : folder_(std::move(folder)), stem_(std::move(stem)) {}

DiskCapture::~DiskCapture()
{
    closeFiles();
}

void DiskCapture::fail(const char* what, const std::string& path)
{
    // Logged before closeFiles, because closing the files could overwrite errno.
    TSY_LOG("DiskCapture: cannot %s '%s': %s; capture stopped", what, path.c_str(), std::strerror(errno));
    failed_ = true;
    closeFiles();
}

void DiskCapture::closeFiles()
{
    if (video_)
        std::fclose(video_);
    video_ = nullptr;
    wav_.close();
    // A real key contains at least the "/", so an empty one makes the next capture start new
    // files.
    key_.clear();
}

bool DiskCapture::startFiles(const CardFrame& frame)
{
    closeFiles();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The number rises with each start, so going back to an earlier format cannot truncate that
    // format's first file through "wb".
    const std::string base = (std::filesystem::path(folder_)
                              / (stem_ + "-" + std::to_string(++sequence_) + "-" + videoFormatName(frame.format)))
                                 .string();
    videoPath_ = base + (frame.layout == PixelLayout::V210 ? ".v210" : ".uyvy");
    video_ = std::fopen(videoPath_.c_str(), "wb");
    if (!video_) {
        fail("create", videoPath_);
        return false;
    }
    files_.push_back(videoPath_);
    if (frame.audioChannels) {
        wavPath_ = base + ".wav";
        if (!wav_.open(wavPath_, frame.audioChannels)) {
            fail("create", wavPath_);
            return false;
        }
        files_.push_back(wavPath_);
    }
    return true;
}

void DiskCapture::capture(const CardFramePtr& frame)
{
    std::lock_guard lock(mutex_);
    if (failed_ || !frame)
        return;
    const std::string key = videoFormatName(frame->format) + layoutName(frame->layout) + "/"
        + std::to_string(frame->audioChannels);
    if (key != key_) {
        if (!startFiles(*frame))
            return;
        key_ = key;
    }
    // Flushing per frame lets a full disk show up at this frame instead of staying hidden in the
    // stdio buffer.
    if (std::fwrite(frame->video.data(), 1, frame->video.size(), video_) != frame->video.size()
        || std::fflush(video_) != 0) {
        fail("write", videoPath_);
        return;
    }
    if (frame->audioChannels && !wav_.write(frame->audio.data(), frame->audio.size()))
        fail("write", wavPath_);
}

std::vector<std::string> DiskCapture::files() const
{
    std::lock_guard lock(mutex_);
    return files_;
}

bool DiskCapture::failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

} // namespace vcard
