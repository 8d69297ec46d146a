// The read window of the essence readers: keys and lengths found in memory, values copied from
// what it holds or read past it into the caller's buffer with the bytes after them, a head
// and the rest read in one request, and the end of the file.

#include "mxf/ReadWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace mxf;

namespace {

std::vector<uint8_t> counting(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13 + 5);
    return bytes;
}

TEST(ReadWindow, ValuesComeFromTheWindowOrStraightFromTheFileWithWhatFollows)
{
    const std::vector<uint8_t> bytes = counting(1000);
    auto file = MxfFile::openMemory(bytes);
    struct Row {
        const char* what;
        int64_t fillAt;
        int64_t fillCount;
        int64_t copyAt;
        uint32_t size;
        int64_t end;
        bool read;         // the copy gets every byte
        int64_t heldFrom;  // what the window holds afterwards
        uint64_t heldBytes;
    };
    const Row rows[] = {
        {"inside the window", 100, 200, 120, 50, 300, true, 100, 200},
        {"past the window, with the rest up to the end", 100, 40, 120, 100, 400, true, 220, 180},
        {"after the window", 0, 40, 500, 10, 600, true, 510, 90},
        {"the end of the file cuts the value", 900, 40, 950, 100, 1200, false, 1050, 0},
        {"the end of the file cuts what follows", 0, 40, 900, 50, 1200, true, 950, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ReadWindow window;
        window.fill(*file, row.fillAt, row.fillCount);
        std::vector<uint8_t> out(row.size, 0);
        EXPECT_EQ(window.copy(*file, row.copyAt, out.data(), row.size, row.end), row.read);
        if (row.read) {
            EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin() + row.copyAt, bytes.begin() + row.copyAt + row.size));
        }
        EXPECT_TRUE(window.holds(row.heldFrom, row.heldBytes));
        EXPECT_FALSE(window.holds(row.heldFrom, row.heldBytes + 1));
        if (row.heldBytes > 0) {
            size_t available = 0;
            const uint8_t* held = window.at(*file, row.heldFrom, row.heldFrom + int64_t(row.heldBytes), &available);
            EXPECT_EQ(available, row.heldBytes);
            EXPECT_EQ(held[0], bytes[size_t(row.heldFrom)]);
        }
    }
}

TEST(ReadWindow, AKeyAndLengthNotHeldAreReadAnewWholeThoughTheEndIsNearer)
{
    const std::vector<uint8_t> bytes = counting(100);
    auto file = MxfFile::openMemory(bytes);
    ReadWindow window;
    window.fill(*file, 0, 30);
    size_t available = 0;
    // Held whole: no new read, the window still starts at 0.
    EXPECT_EQ(window.at(*file, 2, 30, &available), window.at(*file, 0, 30, &available) + 2);
    // 20 bytes held at 10 are fewer than a longest key and length: read anew from 10.
    const uint8_t* at = window.at(*file, 10, 40, &available);
    EXPECT_EQ(at[0], bytes[10]);
    EXPECT_EQ(available, 30u);
    // Outside the window with the end 2 bytes on: a whole key and length are read all the same.
    at = window.at(*file, 50, 52, &available);
    EXPECT_EQ(at[0], bytes[50]);
    EXPECT_EQ(available, 25u);
    // At the end of the file there is nothing to hold.
    window.at(*file, 100, 200, &available);
    EXPECT_EQ(available, 0u);
}

TEST(ReadWindow, ASplitReadHoldsTheHeadAndPutsTheRestIntoTheCallersBuffer)
{
    const std::vector<uint8_t> bytes = counting(1000);
    auto file = MxfFile::openMemory(bytes);
    struct Row {
        const char* what;
        int64_t at;
        int64_t head;
        size_t rest;
        size_t restRead; // what reaches the caller's buffer
    };
    const Row rows[] = {
        {"both inside the file", 100, 60, 300, 300},
        {"the end of the file cuts the rest", 800, 60, 300, 140},
        {"the end of the file cuts the head", 980, 60, 300, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ReadWindow window;
        std::vector<uint8_t> rest(row.rest, 0);
        EXPECT_EQ(window.fillSplit(*file, row.at, row.head, rest.data(), rest.size()), row.restRead);
        const auto restFrom = bytes.begin() + row.at + row.head;
        EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + ptrdiff_t(row.restRead), restFrom));
        const auto headHeld = uint64_t(std::min<int64_t>(row.head, int64_t(bytes.size()) - row.at));
        EXPECT_TRUE(window.holds(row.at, headHeld));
        EXPECT_FALSE(window.holds(row.at, headHeld + 1));
        size_t available = 0;
        EXPECT_EQ(window.at(*file, row.at, row.at + 1, &available)[0], bytes[size_t(row.at)]);

        // What the caller hands back is held in place of the head.
        window.assign(row.at + row.head, rest.data(), row.restRead);
        EXPECT_FALSE(window.holds(row.at, 1));
        EXPECT_TRUE(window.holds(row.at + row.head, row.restRead));
        EXPECT_FALSE(window.holds(row.at + row.head, row.restRead + 1));
    }
}

} // namespace
