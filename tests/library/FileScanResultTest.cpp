// The helper's answer as the program reads it: the 64-byte record at its wire offsets, and the
// thumbnail pixels it announces.

#include "library/FileScanResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Answer bytes served like a pipe: exact reads, false once they run out.
struct AnswerBytes {
    // The whole answer; at is how much of it has been read. Tests compare at with the size to see
    // whether anything was left over.
    std::vector<uint8_t> bytes;
    size_t at = 0;
    // The returned function keeps a pointer to this object, so the object must outlive it and stay
    // in place. Successive reads continue where the last one stopped.
    ScanByteReader reader()
    {
        return [this](void* data, size_t size) {
            // Written as a subtraction because at never passes the end, so it cannot wrap. A
            // refused read copies nothing and does not move at.
            if (bytes.size() - at < size)
                return false;
            std::memcpy(data, bytes.data() + at, size);
            at += size;
            return true;
        };
    }
};

// Stores the lowest byte first whatever the machine's own byte order: 900000 is 0x000DBBA0 and
// becomes A0 BB 0D 00. Shifting the unsigned value keeps negative numbers well defined.
void putWord(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// A record made by hand at the documented offsets.
std::vector<uint8_t> recordBytes(int32_t width, int32_t height, int32_t byteCount, int32_t format)
{
    // Starting from zeros fixes the bytes that are not set below, such as byte 27 before the word
    // at 28. The comparison of whole records depends on them.
    std::vector<uint8_t> bytes(kFileScanResultSize, 0);
    bytes[0] = 1;
    // Five words in a row at offsets 4, 8, 12, 16 and 20: codec, quality, resolution, fps and
    // pixel format.
    const int32_t words[] = {3, 102, 5, 2, 2};
    for (size_t i = 0; i < 5; ++i)
        putWord(bytes, 4 + 4 * i, words[i]);
    bytes[24] = 1;
    bytes[25] = 1;
    bytes[26] = 0;
    putWord(bytes, 28, 900000);
    putWord(bytes, 32, 125);
    putWord(bytes, 36, 8);
    putWord(bytes, 40, 1);
    putWord(bytes, 44, 1);
    putWord(bytes, 48, width);
    putWord(bytes, 52, height);
    putWord(bytes, 56, byteCount);
    putWord(bytes, 60, format);
    return bytes;
}

} // namespace

TEST(FileScanResult, RecordKeepsItsWireLayoutBothWays)
{
    // 512 x 256 pixels of 4 bytes make the 524288 bytes announced.
    const std::vector<uint8_t> bytes = recordBytes(512, 256, 524288, 4);
    const FileScanResult record = readFileScanResult(bytes.data());
    EXPECT_EQ(record.found, 1);
    EXPECT_EQ(record.codec, 3);
    EXPECT_EQ(record.quality, 102);
    EXPECT_EQ(record.resolution, 5);
    EXPECT_EQ(record.fps, 2);
    EXPECT_EQ(record.pixelFormat, 2);
    EXPECT_EQ(record.interlaced, 1);
    EXPECT_EQ(record.hasTimecode, 1);
    EXPECT_EQ(record.startTimecodeFrames, 900000u);
    EXPECT_EQ(record.durationFrames, 125u);
    EXPECT_EQ(record.audioChannels, 8u);
    EXPECT_EQ(record.videoChannels, 1u);
    EXPECT_EQ(record.wrapper, 1);
    EXPECT_EQ(record.thumbnailByteCount, 524288);
    uint8_t written[kFileScanResultSize];
    writeFileScanResult(record, written);
    // Compares all 64 bytes, so a write that leaves a gap between fields unset is caught as well.
    EXPECT_EQ(0, std::memcmp(written, bytes.data(), kFileScanResultSize));
}

TEST(FileScanResult, InitialRecordReadsAsNothingFound)
{
    uint8_t bytes[kFileScanResultSize];
    writeFileScanResult(FileScanResult(), bytes);
    const uint8_t minusOne[4] = {0xff, 0xff, 0xff, 0xff};
    // Codec, quality, resolution and fps, at 4 to 16, start as -1, whereas the pixel format at 20
    // starts as 0. All four bytes are compared because -1 is FF in each of them.
    for (size_t offset : {4u, 8u, 12u, 16u, 44u})
        EXPECT_EQ(0, std::memcmp(bytes + offset, minusOne, 4)) << offset;
    for (size_t offset : {0u, 20u, 24u, 28u, 32u, 36u, 40u, 48u, 52u, 56u, 60u})
        EXPECT_EQ(bytes[offset], 0) << offset;
}

TEST(FileScanResult, AnswerWithThumbnailGivesThePicture)
{
    AnswerBytes answer{recordBytes(512, 256, 524288, QImage::Format_RGB32)};
    // The pattern runs through all 256 byte values before it repeats, so a picture read from a
    // slightly wrong offset does not match.
    for (size_t i = 0; i < 524288; ++i)
        answer.bytes.push_back(uint8_t(i * 7));
    FileScanResult result;
    QImage image;
    ASSERT_EQ(readScanAnswer(answer.reader(), result, image), ScanAnswer::Complete);
    ASSERT_EQ(image.size(), QSize(512, 256));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // A line of 512 pixels takes 2048 bytes and needs no padding, so the picture is one unbroken
    // block that can be compared in one go.
    EXPECT_EQ(0, std::memcmp(image.constBits(), answer.bytes.data() + kFileScanResultSize, 524288));
    // The reader must take exactly the record and its thumbnail, with nothing left unread.
    EXPECT_EQ(answer.at, answer.bytes.size());
}

TEST(FileScanResult, BrokenAnswersAreToldApart)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ScanAnswer expected;
    };
    // The record announces 16 x 2 x 4 = 128 bytes, which is consistent, but only 100 follow.
    std::vector<uint8_t> shortThumbnail = recordBytes(16, 2, 128, QImage::Format_RGB32);
    shortThumbnail.resize(shortThumbnail.size() + 100);
    // A count that contradicts the size gives ByteCountMismatch, while a size or format that
    // cannot be a picture gives BadImage. A record announcing no thumbnail is Complete.
    const Case cases[] = {
        {"short record", std::vector<uint8_t>(63, 0), ScanAnswer::ShortRecord},
        {"no thumbnail", recordBytes(0, 0, 0, 0), ScanAnswer::Complete},
        {"byte count not the image's", recordBytes(512, 256, 524287, QImage::Format_RGB32),
         ScanAnswer::ByteCountMismatch},
        {"negative size", recordBytes(-512, 256, 524288, QImage::Format_RGB32), ScanAnswer::BadImage},
        {"unknown format", recordBytes(512, 256, 524288, 999), ScanAnswer::BadImage},
        // The count matches the size, but no helper sends a picture of that size: nothing is
        // allocated for it.
        {"huge picture", recordBytes(8192, 8192, 8192 * 4 * 8192, QImage::Format_RGB32), ScanAnswer::BadImage},
        {"thumbnail cut short", shortThumbnail, ScanAnswer::ShortThumbnail},
        // Lines of 8 bytes a pixel: lines times height is 2^64 plus the count, past 64 bits.
        {"size whose byte count wraps", recordBytes(2147443515, 1073761891, 2147143304, QImage::Format_RGBA64),
         ScanAnswer::ByteCountMismatch},
    };
    for (const Case& c : cases) {
        AnswerBytes answer{c.bytes};
        FileScanResult result;
        // Starts as a valid picture so that the null check below proves it was cleared. This also
        // holds for a complete answer without a thumbnail, so Complete alone does not promise a
        // picture.
        QImage image(2, 2, QImage::Format_RGB32);
        EXPECT_EQ(readScanAnswer(answer.reader(), result, image), c.expected) << c.what;
        EXPECT_TRUE(image.isNull()) << c.what;
    }
}
