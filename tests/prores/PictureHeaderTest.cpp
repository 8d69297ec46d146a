/*
 * Builds small pictures in memory, parses their headers and checks the row and slice jobs derived
 * from them. Each picture is one buffer holding the header, a table of slice sizes and the slice
 * bytes, with a context pointing into it. parsePictureHeader must run first: its PictureLayout
 * gives the counts that size the caller's job arrays and is the input of buildRowJobs. A rejected
 * picture shows as zero counts in the layout.
 */
#include "prores/PictureHeader.h"
#include "prores/ProResPictureContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The context points into the data vector, so the two must stay together: a move keeps the pointer
// valid, while a copy's context would still refer to the first object's bytes.
struct HeaderPicture {
    std::vector<uint8_t> data;
    ProResPictureContext context;
};

// A picture of width x height with the given header bytes and a slice table of equal sizes.
HeaderPicture makePicture(int32_t width, int32_t height, std::vector<uint8_t> header, int32_t slices, int32_t sliceSize)
{
    HeaderPicture p;
    p.data = std::move(header);
    // Table entries are two bytes, high byte first: a size of 10 is stored as 0, 10.
    for (int32_t i = 0; i < slices; ++i) {
        p.data.push_back(uint8_t(sliceSize >> 8));
        p.data.push_back(uint8_t(sliceSize));
    }
    p.data.resize(p.data.size() + size_t(slices) * size_t(sliceSize), 0);
    // Taken after the last resize, since growing the vector may move its bytes.
    p.context.data = p.data.data();
    p.context.available = int32_t(p.data.size());
    p.context.width = width;
    p.context.height = height;
    return p;
}

// log2 is the base-2 logarithm of the slice width in macroblocks. Passing 0 slices writes a count
// that the parser does not check.
std::vector<uint8_t> header8(int32_t slices, int32_t log2)
{
    std::vector<uint8_t> header(8);
    writePictureHeader(header.data(), 1234, uint16_t(slices), log2);
    return header;
}

} // namespace

TEST(PictureHeader, SlicesPerRow)
{
    EXPECT_EQ(7, slicesPerRow(45, 3)); // five of 8, then 4 and 1
    EXPECT_EQ(15, slicesPerRow(120, 3));
    EXPECT_EQ(120, slicesPerRow(120, 0));
    // One slice of 2 macroblocks, then one of 1: the remainder is split into ever smaller powers
    // of two.
    EXPECT_EQ(2, slicesPerRow(3, 1));
}

TEST(PictureHeader, WrittenHeaderParsesBack)
{
    // 720 / 16 = 45 macroblocks across, and 486 / 16 rounds up to 31 rows.
    HeaderPicture p = makePicture(720, 486, header8(7 * 31, 3), 7 * 31, 4);
    // 1234 is not the real length of this buffer, yet the picture parses below: the stored size is
    // read back but not held against the data.
    EXPECT_EQ(1234u, readPictureSize(p.data.data()));
    PictureLayout layout;
    parsePictureHeader(layout, p.context);
    EXPECT_EQ(8, layout.headerSize);
    EXPECT_EQ(45, layout.mbWidth);
    EXPECT_EQ(31, layout.mbRows);
    EXPECT_EQ(8, layout.sliceWidth);
    EXPECT_EQ(7, layout.slicesPerRow);
    EXPECT_EQ(7 * 31, layout.sliceCount);
}

TEST(PictureHeader, HeaderSizesCountsAndCodes)
{
    struct Case {
        std::vector<uint8_t> header;
        int32_t headerSize; // 0: rejected
    };
    const int32_t count = 2; // 32 x 16: one row of two slices of 1 macroblock
    // The upper five bits of byte 0 are the header size: 0x48 >> 3 = 9. In the 8-byte form the
    // count ends in byte 6, and the upper half of byte 7 is the log2 slice width, so 0x40 there
    // means 4.
    const Case cases[] = {
        {{0x40, 0, 0, 0, 0, 0, 2, 0x00}, 8},
        {{0x48, 0, 0, 0, 0, 0, 2, 0x00, 0}, 9},
        {{0x38, 0, 0, 0, 0, 0, 2, 0x00}, 0},        // header size 7
        {{0x40, 0, 0, 0, 0, 0, 0, 0x00}, 8},        // count 0: not checked
        {{0x40, 0, 0, 0, 0, 0, 3, 0x00}, 0},        // count does not match
        {{0x40, 0, 0, 0, 0, 0, 0, 0x40}, 0},        // log2 4
        {{0x40, 0, 0, 0, 0, 0, 0, 0x01}, 0},        // reserved bits
        {{0x07, 0, 0, 0, 0, 0x00, 0xFF, 0xFF}, 8},  // short variant: code in byte 5, no count
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        HeaderPicture p = makePicture(32, 16, cases[i].header, count, 1);
        PictureLayout layout;
        parsePictureHeader(layout, p.context);
        EXPECT_EQ(cases[i].headerSize, layout.headerSize) << i;
        EXPECT_EQ(cases[i].headerSize ? count : 0, layout.sliceCount) << i;
    }
}

TEST(PictureHeader, SliceTableMustLieInsideTheData)
{
    // With slices of 0 bytes the table is the last thing in the buffer, 8 + 217 * 2 = 442 bytes,
    // so losing a single byte cuts its final entry.
    HeaderPicture p = makePicture(720, 486, header8(0, 3), 7 * 31, 0);
    p.context.available -= 1; // the last table entry is cut
    PictureLayout layout;
    parsePictureHeader(layout, p.context);
    EXPECT_EQ(0, layout.sliceCount);
    EXPECT_EQ(0, layout.mbRows);
    // Shorter than the 8-byte header itself.
    p.context.available = 7;
    parsePictureHeader(layout, p.context);
    EXPECT_EQ(0, layout.sliceCount);
}

TEST(PictureHeader, RowJobsFollowTheTable)
{
    // 45 macroblocks wide, 40 rows high: the last macroblock row has 8 lines.
    HeaderPicture p = makePicture(720, 40, header8(0, 3), 7 * 3, 10);
    std::vector<uint8_t> destination(720 * 2 * 40);
    p.context.destination = destination.data();
    p.context.pitch = 1440;
    p.context.destinationLines = 40;
    PictureLayout layout;
    parsePictureHeader(layout, p.context);
    ASSERT_EQ(21, layout.sliceCount);
    // The caller owns both arrays, and each row job points at its own stretch of the shared slice
    // array.
    std::vector<DecoderRowJob> rows(size_t(layout.mbRows));
    std::vector<DecoderSliceJob> slices(size_t(layout.sliceCount));
    buildRowJobs(layout, rows.data(), slices.data());
    // 45 macroblocks split into five slices of 8, then 4 and 1; firstMbs is the running sum of
    // these widths.
    const int32_t widths[7] = {8, 8, 8, 8, 8, 4, 1};
    const int32_t firstMbs[7] = {0, 8, 16, 24, 32, 40, 44};
    for (int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(slices.data() + row * 7, rows[size_t(row)].slices);
        EXPECT_EQ(7, rows[size_t(row)].sliceCount);
        EXPECT_EQ(destination.data() + row * 16 * 1440, rows[size_t(row)].destination);
        for (int32_t i = 0; i < 7; ++i) {
            const DecoderSliceJob& slice = slices[size_t(row * 7 + i)];
            EXPECT_EQ(widths[i], slice.widthMb);
            EXPECT_EQ(firstMbs[i], slice.firstMb);
            EXPECT_EQ(row == 2 ? 8 : 16, slice.lines);
            EXPECT_EQ(10, slice.size);
            // The slice bytes follow the 8-byte header and 21 table entries of 2 bytes, so the
            // first slice starts at 50 and the first of row 1 at 50 + 7 * 10 = 120.
            EXPECT_EQ(p.data.data() + 8 + 42 + (row * 7 + i) * 10, slice.data);
        }
    }
}

TEST(PictureHeader, RowJobsCutSlicesAndRowsToWhatIsThere)
{
    HeaderPicture p = makePicture(32, 64, header8(0, 0), 8, 10);
    // The full buffer is 8 + 16 + 80 = 104 bytes and 89 remain. Slice 6 starts at 84 and keeps 5
    // bytes; slice 7 would start at 94, past the end, and gets size 0 instead of a negative one.
    p.context.available -= 15; // the seventh slice loses 5 bytes, the last all 10
    p.context.vShift = 1;      // 8 lines per macroblock row
    p.context.destinationLines = 20;
    p.context.pitch = 64;
    std::vector<uint8_t> destination(64 * 20);
    p.context.destination = destination.data();
    PictureLayout layout;
    parsePictureHeader(layout, p.context);
    std::vector<DecoderRowJob> rows(4);
    std::vector<DecoderSliceJob> slices(8);
    buildRowJobs(layout, rows.data(), slices.data());
    EXPECT_EQ(10, slices[5].size);
    EXPECT_EQ(5, slices[6].size);
    EXPECT_EQ(0, slices[7].size);
    const int32_t lines[4] = {8, 8, 4, 0}; // the destination holds 20 lines
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(lines[row], rows[size_t(row)].slices[0].lines) << row;
}
