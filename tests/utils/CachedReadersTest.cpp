/*
 * Reads files of known content through the two cached readers and compares each result with the
 * byte expected at that file offset. CachedFileReader copies into the caller's buffer and fills
 * what lies past the end with zeros. CachedReader hands out pointers into its own window with a
 * length that it may shorten, and its readAt copies an exact stretch or reports failure. The
 * offsets and lengths are chosen around the window's edges and the file's end, where a refill, a
 * bypass or a short result happens.
 */
#include "utils/CachedFileReader.h"
#include "utils/CachedReader.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// A file of `length` bytes whose byte i is a function of i, opened as an InputFile.
struct PatternFile {
    TempFolder dir;
    InputFile file;
    explicit PatternFile(size_t length)
    {
        std::ofstream out(dir / "p.bin", std::ios::binary);
        for (size_t i = 0; i < length; ++i)
            out.put(static_cast<char>(byteAt(i)));
        // Closing first puts all the bytes on disk before the InputFile opens the same path.
        out.close();
        EXPECT_TRUE(file.open(dir / "p.bin"));
    }
    // i * 7 alone repeats every 256 bytes, so data from the wrong 64 KiB block would look right.
    // The shifted term changes the value per block: offset 0 gives 0 and offset 65536 gives 1.
    static uint8_t byteAt(size_t i) { return static_cast<uint8_t>(i * 7 + (i >> 16)); }
    static bool matches(const uint8_t* data, size_t from, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
            if (data[i] != byteAt(from + i))
                return false;
        return true;
    }
};

} // namespace

TEST(CachedFileReader, ReadsAcrossTheWindowAndSeeksBackIntoTheNewWindow)
{
    PatternFile f(300000);
    CachedFileReader reader(f.file);
    EXPECT_EQ(reader.size(), 300000);
    std::vector<uint8_t> out(200000);
    reader.seek(1000);
    reader.read(out.data(), 100);
    EXPECT_TRUE(PatternFile::matches(out.data(), 1000, 100));
    reader.read(out.data(), 200000); // crosses the window, two whole blocks bypass it
    EXPECT_TRUE(PatternFile::matches(out.data(), 1100, 200000));
    // The last read ended at 1100 + 200000 = 201100, so this skips 100 bytes forward.
    reader.seek(201200); // inside the window filled after that read
    reader.read(out.data(), 50);
    EXPECT_TRUE(PatternFile::matches(out.data(), 201200, 50));
    reader.seek(5); // far back: repositions the file
    reader.read(out.data(), 70000);
    EXPECT_TRUE(PatternFile::matches(out.data(), 5, 70000));
    reader.seek(299990);
    // Ten bytes remain from 299990. The rest of the buffer still holds nonzero bytes of the
    // previous read, so the zeros checked below must have been written by this one.
    reader.read(out.data(), 20); // past the end: zeros
    EXPECT_TRUE(PatternFile::matches(out.data(), 299990, 10));
    EXPECT_EQ(out[10], 0);
    EXPECT_EQ(out[19], 0);
}

TEST(CachedReader, HandsOutAtMostTheWindowAndWhatTheFileHolds)
{
    PatternFile f(300000);
    CachedReader reader(&f.file);
    EXPECT_EQ(reader.size(), 300000);
    // The length goes in as the bytes wanted and comes back as the bytes granted, so it is set
    // again before a call that needs a different request.
    uint32_t length = 16;
    const uint8_t* first = reader.peek(length);
    EXPECT_TRUE(PatternFile::matches(first, 0, 16));
    EXPECT_EQ(reader.peek(length), first); // peek does not advance
    length = 16;
    EXPECT_TRUE(PatternFile::matches(reader.read(length), 0, 16));
    EXPECT_EQ(reader.position(), 16);

    length = 200000;
    const uint8_t* big = reader.read(length);
    // The position is 16 here, yet a whole window is granted, not just what was left of the first
    // one.
    EXPECT_EQ(length, static_cast<uint32_t>(CachedReader::kBufferSize));
    EXPECT_TRUE(PatternFile::matches(big, 16, length));
    EXPECT_EQ(reader.position(), 16 + CachedReader::kBufferSize);

    reader.seek(299000);
    length = 5000;
    EXPECT_TRUE(PatternFile::matches(reader.read(length), 299000, 1000));
    EXPECT_EQ(length, 1000u);
    length = 10;
    // At the end of the file the granted length is 0; that is how the end shows.
    reader.read(length);
    EXPECT_EQ(length, 0u);
}

TEST(CachedReader, ReadsExactStretchesAtOffsetsThroughTheWindowOrPastIt)
{
    constexpr int64_t kFile = 3 * CachedReader::kBufferSize + 100;
    constexpr size_t kWindow = CachedReader::kBufferSize;
    PatternFile f{size_t(kFile)};
    CachedReader reader(&f.file);
    const struct {
        int64_t position;
        size_t length;
        // Whether the whole stretch lies in the file. A stretch that runs one byte over, such as
        // 11 bytes from kFile - 10, fails as a whole, while zero bytes exactly at the end succeed.
        bool held;
    } cases[] = {{0, 16, true},
                 {10, kWindow - 1, true},
                 {kWindow - 8, 16, true}, // across the window's end
                 {5, kWindow, true},      // one window and more go past it
                 {7, 2 * kWindow + 3, true},
                 {kFile - 100, 100, true},
                 {kFile - kWindow, kWindow, true},
                 {0, size_t(kFile), true},
                 {kFile, 0, true},
                 {kFile - 10, 11, false},
                 {kFile - kWindow, kWindow + 1, false},
                 {-1, 4, false}};
    std::vector<uint8_t> out(size_t(kFile) + 1);
    for (const auto& c : cases) {
        EXPECT_EQ(reader.readAt(c.position, out.data(), c.length), c.held) << c.position << " " << c.length;
        if (c.held) {
            EXPECT_TRUE(PatternFile::matches(out.data(), size_t(c.position), c.length)) << c.position;
        }
    }
    // A long read leaves the window where it was; a short one leaves the position after it.
    ASSERT_TRUE(reader.readAt(100, out.data(), 8));
    ASSERT_TRUE(reader.readAt(1000, out.data(), kWindow + 5));
    // The short read ended at 100 + 8 = 108, and the long one at 1000 did not move that.
    EXPECT_EQ(reader.position(), 108);
    uint32_t length = 4;
    EXPECT_TRUE(PatternFile::matches(reader.read(length), 108, 4));
}

TEST(CachedReader, WithoutAFileEverythingIsEmpty)
{
    CachedReader reader;
    uint32_t length = 100;
    reader.read(length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(reader.size(), 0);
    uint8_t byte = 0;
    EXPECT_FALSE(reader.readAt(0, &byte, 1));
    PatternFile f(10);
    // The empty results from before must not linger: once a file is set, the same reader starts at
    // its offset 0.
    reader.setFile(&f.file);
    length = 100;
    EXPECT_TRUE(PatternFile::matches(reader.peek(length), 0, 10));
    EXPECT_EQ(length, 10u);
}
