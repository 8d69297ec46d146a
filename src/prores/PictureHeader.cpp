#include "prores/PictureHeader.h"

#include "prores/BigEndianBytes.h"
#include "prores/ProResPictureContext.h"

#include <algorithm>

namespace {
constexpr int32_t kPictureHeaderBytes = 8;
constexpr uint8_t kShortHeader = 7; // first byte of the short 8-byte variant
} // namespace

uint32_t readPictureSize(const uint8_t* pictureHeader)
{
    return uint32_t(pictureHeader[1]) << 24 | uint32_t(pictureHeader[2]) << 16 | readBe16(pictureHeader + 3);
}

int32_t slicesPerRow(int32_t mbWidth, int32_t log2)
{
    return (mbWidth >> log2) + __builtin_popcount(uint32_t(mbWidth) & ((1u << log2) - 1));
}

PictureLayout& parsePictureHeader(PictureLayout& layout, const ProResPictureContext& picture)
{
    layout = PictureLayout{};
    layout.source = &picture;
    if (picture.available < kPictureHeaderBytes)
        return layout;
    const uint8_t* header = picture.data;
    int32_t headerSize = kPictureHeaderBytes;
    uint32_t statedCount = 0;
    uint8_t code = header[5];
    if (header[0] != kShortHeader) {
        headerSize = header[0] >> 3;
        if (headerSize < kPictureHeaderBytes)
            return layout;
        statedCount = readBe16(header + 5);
        code = header[7];
    }
    const int32_t log2 = code >> 4;
    if (log2 > 3 || (code & 15) != 0)
        return layout;
    const int32_t mbWidth = (picture.width + 15) / 16;
    const int32_t mbRows = (picture.height + 15) / 16;
    const int32_t perRow = slicesPerRow(mbWidth, log2);
    const int32_t count = perRow * mbRows;
    if (statedCount != 0 && statedCount != uint32_t(count))
        return layout;
    // The slice-size table is read whole: it must lie inside the picture's data.
    if (headerSize + 2 * int64_t(count) > picture.available)
        return layout;
    layout.headerSize = headerSize;
    layout.mbWidth = mbWidth;
    layout.mbRows = mbRows;
    layout.sliceWidth = 1 << log2;
    layout.slicesPerRow = perRow;
    layout.sliceCount = count;
    return layout;
}

void buildRowJobs(const PictureLayout& layout, DecoderRowJob* rows, DecoderSliceJob* slices)
{
    const ProResPictureContext& picture = *layout.source;
    const int32_t available = picture.available;
    const uint8_t* table = picture.data + layout.headerSize;
    int32_t offset = layout.headerSize + 2 * layout.sliceCount;
    int32_t linesLeft = picture.height >> picture.vShift;
    int32_t destinationLeft = picture.destinationLines;
    uint8_t* destination = picture.destination;
    DecoderSliceJob* slice = slices;
    for (int32_t row = 0; row < layout.mbRows; ++row) {
        const int32_t lines = std::max(0, std::min({16 >> picture.vShift, linesLeft, destinationLeft}));
        rows[row] = DecoderRowJob{slice, layout.slicesPerRow, layout.mbWidth, destination};
        int32_t width = layout.sliceWidth;
        for (int32_t mb = 0; mb < layout.mbWidth; mb += width) {
            while (width > layout.mbWidth - mb)
                width >>= 1;
            int32_t size = int32_t(readBe16(table));
            table += 2;
            size = std::min(size, available - offset);
            *slice = DecoderSliceJob{};
            slice->data = picture.data + offset;
            slice->size = size;
            slice->widthMb = width;
            slice->lines = lines;
            slice->picture = &picture;
            slice->firstMb = mb;
            ++slice;
            offset += size;
        }
        if (lines > 0)
            destination += int64_t(lines) * picture.pitch;
        linesLeft -= lines;
        destinationLeft -= lines;
    }
}

int32_t writePictureHeader(uint8_t* dst, uint32_t pictureSize, uint16_t sliceCount, int32_t log2)
{
    dst[0] = kPictureHeaderBytes << 3;
    dst[1] = uint8_t(pictureSize >> 24);
    dst[2] = uint8_t(pictureSize >> 16);
    dst[3] = uint8_t(pictureSize >> 8);
    dst[4] = uint8_t(pictureSize);
    dst[5] = uint8_t(sliceCount >> 8);
    dst[6] = uint8_t(sliceCount);
    dst[7] = uint8_t(log2 << 4);
    return kPictureHeaderBytes;
}
