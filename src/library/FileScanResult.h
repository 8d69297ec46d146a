#pragma once
// What the media-scanning helper (assetprobe) answers for one scanned path: a fixed 64-byte
// record, little-endian, without header, length or version (helper and client are built
// together), optionally followed by the raw pixels of a thumbnail. The helper writes it, the
// media library reads it; both reset a record to the initial values below before use.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>

struct FileScanResult {
    uint8_t found = 0; // 1 when a reader opened the file; the media fields mean something only then
    uint8_t padding0[3] = {};
    int32_t codec = -1;
    int32_t quality = -1;
    int32_t resolution = -1;
    int32_t fps = -1; // frame-rate code: 0 23.98, 1 24, 2 25, 3 29.97, 4 30, 5 50, 6 59.94, 7 60
    int32_t pixelFormat = 0;
    uint8_t interlaced = 0;
    uint8_t hasTimecode = 0;
    uint8_t dropframe = 0;
    uint8_t padding1 = 0;
    uint32_t startTimecodeFrames = 0; // start timecode as a frame count at its own base
    uint32_t durationFrames = 0;
    uint32_t audioChannels = 0;
    uint32_t videoChannels = 0; // 1, or 2 for stereoscopic files
    int32_t wrapper = -1;
    int32_t thumbnailWidth = 0; // 0 when no thumbnail follows
    int32_t thumbnailHeight = 0;
    int32_t thumbnailByteCount = 0; // pixel bytes that follow the record
    int32_t thumbnailFormat = 0; // QImage::Format number
};

constexpr size_t kFileScanResultSize = 64;
static_assert(sizeof(FileScanResult) == kFileScanResultSize);

// The helper's thumbnails: 512 by 256 in QImage::Format_RGB32.
constexpr int32_t kScanThumbnailWidth = 512;
constexpr int32_t kScanThumbnailHeight = 256;

// The largest thumbnail a client accepts from a helper; a record that announces more is a broken
// answer, not a reason to allocate that much.
constexpr int32_t kMaxScanThumbnailBytes = 64 * 1024 * 1024;

// The record's 64 bytes, in the wire layout.
void writeFileScanResult(const FileScanResult& result, uint8_t bytes[kFileScanResultSize]);
FileScanResult readFileScanResult(const uint8_t bytes[kFileScanResultSize]);

// Sets the record's thumbnail fields from `image`, or to 0 for a null image.
void setThumbnailFields(FileScanResult& result, const QImage& image);

// Fills exactly `size` bytes at `data`; false when the stream ended or failed first.
using ScanByteReader = std::function<bool(void* data, size_t size)>;

// How reading one answer ended. Every outcome but Complete leaves the stream out of step: it
// must not be used again.
enum class ScanAnswer {
    Complete, // the record and the thumbnail pixels it announces
    ShortRecord, // fewer than 64 bytes came: the helper ended
    BadImage, // the announced thumbnail cannot be made (sizes or format a helper cannot send)
    ByteCountMismatch, // the announced byte count is not the image's
    ShortThumbnail, // fewer pixel bytes came than announced
};

// Reads one answer: the record, then the thumbnail pixels it announces. `result` holds the record
// as read (initial values when it was short); `image` is the thumbnail, or null when none came or
// the answer is broken.
ScanAnswer readScanAnswer(const ScanByteReader& read, FileScanResult& result, QImage& image);
