#include "library/FileScanResult.h"

#include <cstdint>
#include <cstring>

namespace {

// The record is little-endian on the wire whatever the host; each field at its offset.
void putWord(uint8_t* bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

uint32_t getWord(const uint8_t* bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(bytes[offset + size_t(i)]) << (8 * i);
    return value;
}

// The 32-bit fields from offset 4 on, in wire order, and the byte fields by offset.
template <class Record, class Visit>
void forEachField(Record& record, Visit&& visit)
{
    visit(size_t(4), record.codec);
    visit(size_t(8), record.quality);
    visit(size_t(12), record.resolution);
    visit(size_t(16), record.fps);
    visit(size_t(20), record.pixelFormat);
    visit(size_t(28), record.startTimecodeFrames);
    visit(size_t(32), record.durationFrames);
    visit(size_t(36), record.audioChannels);
    visit(size_t(40), record.videoChannels);
    visit(size_t(44), record.wrapper);
    visit(size_t(48), record.thumbnailWidth);
    visit(size_t(52), record.thumbnailHeight);
    visit(size_t(56), record.thumbnailByteCount);
    visit(size_t(60), record.thumbnailFormat);
}

} // namespace

void writeFileScanResult(const FileScanResult& result, uint8_t bytes[kFileScanResultSize])
{
    std::memset(bytes, 0, kFileScanResultSize);
    bytes[0] = result.found;
    bytes[24] = result.interlaced;
    bytes[25] = result.hasTimecode;
    bytes[26] = result.dropframe;
    forEachField(result, [&](size_t offset, auto value) { putWord(bytes, offset, uint32_t(value)); });
}

FileScanResult readFileScanResult(const uint8_t bytes[kFileScanResultSize])
{
    FileScanResult result;
    result.found = bytes[0];
    result.interlaced = bytes[24];
    result.hasTimecode = bytes[25];
    result.dropframe = bytes[26];
    forEachField(result, [&](size_t offset, auto& value) {
        value = static_cast<std::remove_reference_t<decltype(value)>>(getWord(bytes, offset));
    });
    return result;
}

void setThumbnailFields(FileScanResult& result, const QImage& image)
{
    const bool has = !image.isNull();
    result.thumbnailWidth = has ? image.width() : 0;
    result.thumbnailHeight = has ? image.height() : 0;
    result.thumbnailByteCount = has ? int32_t(image.sizeInBytes()) : 0;
    result.thumbnailFormat = has ? int32_t(image.format()) : 0;
}

ScanAnswer readScanAnswer(const ScanByteReader& read, FileScanResult& result, QImage& image)
{
    result = FileScanResult();
    image = QImage();
    uint8_t bytes[kFileScanResultSize];
    if (!read(bytes, sizeof bytes))
        return ScanAnswer::ShortRecord;
    result = readFileScanResult(bytes);
    if (result.thumbnailByteCount == 0)
        return ScanAnswer::Complete;
    // The image's byte count follows from its size and format; it is checked before anything is
    // allocated, so that a broken record cannot make the client allocate what it announces.
    if (result.thumbnailWidth <= 0 || result.thumbnailHeight <= 0 || result.thumbnailFormat <= QImage::Format_Invalid ||
        result.thumbnailFormat >= QImage::NImageFormats)
        return ScanAnswer::BadImage;
    const auto format = QImage::Format(result.thumbnailFormat);
    const int64_t depth = QImage::toPixelFormat(format).bitsPerPixel();
    const int64_t lineBytes = ((int64_t(result.thumbnailWidth) * depth + 31) / 32) * 4;
    // A line longer than any 32-bit count cannot match it; the test comes before the product,
    // which for such a line would not fit in 64 bits.
    if (lineBytes > INT32_MAX || lineBytes * int64_t(result.thumbnailHeight) != int64_t(result.thumbnailByteCount))
        return ScanAnswer::ByteCountMismatch;
    if (result.thumbnailByteCount > kMaxScanThumbnailBytes)
        return ScanAnswer::BadImage;
    QImage picture(result.thumbnailWidth, result.thumbnailHeight, format);
    if (picture.isNull())
        return ScanAnswer::BadImage;
    if (picture.sizeInBytes() != qsizetype(result.thumbnailByteCount))
        return ScanAnswer::ByteCountMismatch;
    if (!read(picture.bits(), size_t(result.thumbnailByteCount)))
        return ScanAnswer::ShortThumbnail;
    image = std::move(picture);
    return ScanAnswer::Complete;
}
