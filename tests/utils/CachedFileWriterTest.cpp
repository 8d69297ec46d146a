/*
 * Writes byte patterns through a CachedFileWriter into a temporary file and compares what the
 * writer reports with what has reached the file. The stream is flushed before the file length is
 * read, so bytes still missing from the file are bytes the writer itself holds. Seeks then show
 * when held bytes go out and how the end mark moves, and the contents are read back through the
 * same stream. The last test swaps the file for a full device and a null stream to see failures
 * reported.
 */
#include "utils/CachedFileWriter.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

namespace {

// The values wrap after 255, so the seed sets the phase: pattern(100, 3) starts 3, 4, 5, which
// tells a piece apart from its neighbour in the file.
std::vector<uint8_t> pattern(size_t length, uint8_t seed = 0)
{
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

// The member order matters: path is built from dir, and stream from path. A writer declared after
// an OpenFile is destroyed before it, while the stream is still open.
struct OpenFile {
    TempFolder dir;
    std::string path = dir / "out.bin";
    FILE* stream = fopen(path.c_str(), "wb+");
    ~OpenFile()
    {
        if (stream)
            fclose(stream);
    }
    uintmax_t length() const { return std::filesystem::file_size(path); }
};

} // namespace

TEST(CachedFileWriter, APieceOfABlockOrMoreGoesOutWholeSmallerOnesStayBuffered)
{
    OpenFile f;
    CachedFileWriter writer(f.stream);
    const auto data = pattern(70000);
    EXPECT_TRUE(writer.write(data.data(), 70000));
    fflush(f.stream);
    EXPECT_EQ(f.length(), 70000u);
    EXPECT_EQ(writer.position(), 70000);

    const auto small = pattern(100, 3);
    EXPECT_TRUE(writer.write(small.data(), 100));
    fflush(f.stream);
    // The 100 bytes count in size() but are still in the writer, hence 70100 there and 70000 on
    // disk.
    EXPECT_EQ(f.length(), 70000u);
    EXPECT_EQ(writer.size(), 70100);

    // A write of several blocks after buffered bytes keeps the file in order.
    const auto more = pattern(200000, 7);
    EXPECT_TRUE(writer.write(more.data(), 200000));
    EXPECT_EQ(writer.size(), 270100);
    fflush(f.stream);
    std::vector<uint8_t> back(270100);
    rewind(f.stream);
    ASSERT_EQ(fread(back.data(), 1, back.size(), f.stream), back.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_TRUE(std::equal(small.begin(), small.end(), back.begin() + 70000));
    EXPECT_TRUE(std::equal(more.begin(), more.end(), back.begin() + 70100));
}

TEST(CachedFileWriter, EndMarkReportsTheHighestOffsetWritten)
{
    OpenFile f;
    CachedFileWriter writer(f.stream);
    const auto data = pattern(5000);
    writer.write(data.data(), 5000);
    EXPECT_EQ(writer.size(), 5000);
    // setPosition pushes out the buffered 5000 bytes and moves the end mark back with it, so ten
    // more bytes put the mark at 1010. With seek, as in the next test, the mark stays at 100 after
    // an overwrite at 10.
    EXPECT_EQ(writer.setPosition(1000), 0);
    writer.write(data.data(), 10);
    EXPECT_EQ(writer.size(), 1010); // although the file is 5000 bytes long
    EXPECT_EQ(f.length(), 5000u);
    EXPECT_TRUE(writer.seekToEnd());
    EXPECT_EQ(writer.position(), 1010);
}

TEST(CachedFileWriter, SeekOverwritesInPlaceAndSeekToCurrentLeavesTheStream)
{
    OpenFile f;
    CachedFileWriter writer(f.stream);
    const auto data = pattern(100);
    writer.write(data.data(), 100);
    writer.seek(10);
    writer.write("abc", 3);
    writer.seek(13); // the current position after the flush: the stream is not touched
    EXPECT_EQ(ftello(f.stream), 13);
    EXPECT_TRUE(writer.seekToEnd());
    EXPECT_EQ(writer.position(), 100);
    EXPECT_EQ(writer.size(), 100);
    std::vector<uint8_t> back(100);
    rewind(f.stream);
    ASSERT_EQ(fread(back.data(), 1, 100, f.stream), 100u);
    EXPECT_EQ(std::string(back.begin() + 10, back.begin() + 13), "abc");
    EXPECT_EQ(back[13], 13);
}

TEST(CachedFileWriter, AFullDiskIsReportedNotSwallowed)
{
    // Opening this Linux device works, but writes to it fail with "no space left", so the error
    // first shows when the buffer is flushed.
    FILE* full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    {
        CachedFileWriter writer(full);
        const auto data = pattern(1000);
        EXPECT_TRUE(writer.write(data.data(), 1000)); // still only buffered
        EXPECT_FALSE(writer.flush());
        EXPECT_TRUE(writer.failed());
        EXPECT_FALSE(writer.write(data.data(), 10)); // the failure sticks
        EXPECT_EQ(writer.position(), 1010);          // offsets advance as if written
    }
    fclose(full);

    FILE* none = nullptr;
    CachedFileWriter orphan(none);
    EXPECT_TRUE(orphan.write("x", 1));
    EXPECT_FALSE(orphan.flush());
}
