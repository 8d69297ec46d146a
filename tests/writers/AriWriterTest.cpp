// The ARRIRAW writer: numbered frame files of the exact size, whose picture is the raw stream
// the two links carried, and no file for a picture too short to hold a frame.

#include "InsertFixtures.h"

#include "../support/TempFolder.h"

#include "video/ArriRawLinks.h"
#include "video/ByteIo.h"
#include "writers/TessarayAriWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(AriWriter, FramesHoldTheRawStreamTheLinksCarried)
{
    TempFolder folder;
    const std::string take = folder / "ari";
    // A raw stream of varied samples, and the links that carry it.
    Bytes raw(TessarayAriWriter::kImageBytes);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(i * 131 + i / 4099);
    Bytes links(TessarayAriWriter::kPictureBytes);
    packRawToLinks(raw.data(), links.data(), links.data() + links.size() / 2, kArriRawWidth, kArriRawHeight);

    TessarayAriWriter writer;
    EXPECT_TRUE(writer.supportsInput(false, kUncompressedQuality));
    EXPECT_FALSE(writer.supportsInput(true, kUncompressedQuality));
    TessarayEncoderParams params;
    params.frameRate = TsyRate::Fps29_97;
    ASSERT_TRUE(writer.open(take, params));
    int32_t bytes = 0;
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(writer.writeFrame(i, pictureBuffer(links), nullptr, {}, bytes)) << i;
    Bytes shortPicture(links.begin(), links.end() - 1);
    EXPECT_FALSE(writer.writeFrame(2, pictureBuffer(shortPicture), nullptr, {}, bytes));
    EXPECT_FALSE(std::filesystem::exists(take + "/Tessaray_ARI_2.ari"));
    writer.close();
    // Numbering starts again at each open; frames of the earlier take are never replaced.
    const Bytes kept = readFileBytes(take + "/Tessaray_ARI_0.ari");
    ASSERT_TRUE(writer.open(take, params));
    Bytes other(links.size(), 0x55);
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(other), nullptr, {}, bytes));
    writer.close();

    for (const char* name : {"Tessaray_ARI_0.ari", "Tessaray_ARI_1.ari"}) {
        const Bytes file = readFileBytes(take + "/" + name);
        ASSERT_EQ(file.size(), 4096u + 6998400u) << name;
        EXPECT_TRUE(std::equal(raw.begin(), raw.end(), file.begin() + 4096)) << name;
        EXPECT_EQ(file, kept);
    }
    struct Field {
        size_t offset;
        uint32_t value;
    };
    const Field fields[] = {{0, 0x49525241}, {4, 0x12345678}, {8, 4096},     {12, 3},       {20, 2880},
                            {24, 1620},      {68, 4096},      {72, 6998400}, {432, 29970}};
    for (const Field& field : fields)
        EXPECT_EQ(byteio::loadLe32(kept.data() + field.offset), field.value) << field.offset;
    EXPECT_TRUE(std::all_of(kept.begin() + 436, kept.begin() + 4096, [](uint8_t b) { return b == 0; }));
}
