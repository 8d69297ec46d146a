// Ancillary packets embedded into the v210 blanking rows of an interlaced picture, read back by
// an ST 291 decoder of our own written apart from the embedding (st291_decode.py).

#include "InsertFixtures.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/AncEmbed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

constexpr int32_t kPitch = 256; // 96 pixels
constexpr int32_t kRows = 8;

// Black v210 rows: luma 0x040, chroma 0x200.
Bytes blackRows()
{
    Bytes area(size_t{kPitch} * kRows);
    const uint32_t words[4] = {0x200 | 0x040 << 10 | 0x200u << 20, 0x040 | 0x200 << 10 | 0x040u << 20,
                               0x200 | 0x040 << 10 | 0x200u << 20, 0x040 | 0x200 << 10 | 0x040u << 20};
    for (size_t at = 0; at < area.size(); at += 16)
        std::memcpy(area.data() + at, words, sizeof words);
    return area;
}

void addRecord(Bytes& list, uint8_t did, uint8_t sdid, int line, const Bytes& data)
{
    list.insert(list.end(), {did, sdid, uint8_t(line >> 8), uint8_t(line), uint8_t(data.size())});
    list.insert(list.end(), data.begin(), data.end());
}

} // namespace

TEST(AncEmbed, PacketsReadBackFromTheirLinesByAnIndependentDecoder)
{
    // Words keep the byte, even parity in bit 8 and its inverse in bit 9; the checksum nine bits.
    EXPECT_EQ(ancWord(0x00), 0x200);
    EXPECT_EQ(ancWord(0x61), 0x161);
    EXPECT_EQ(ancWord(0xFF), 0x2FF);
    EXPECT_EQ(ancChecksum(nullptr, 0, 0x61, 0x01), 0x262);

    // Fields of lines 9 to 12 and 272 to 275 whose rows alternate.
    Bytes area = blackRows();
    AncEmbedTarget target{area.data(), int32_t(area.size()), AncEmbedTarget::kFormatV210, kRows, kPitch, 9, 1, 263};
    Bytes list;
    addRecord(list, 0x61, 0x01, 9, {0x96, 0x69, 0x55, 0x4f});
    addRecord(list, 0x41, 0x05, 9, {0x01});            // after the first in the same row
    addRecord(list, 0x60, 0x60, 10, {1, 2, 3, 4});     // time code: the output makes its own
    addRecord(list, 0x62, 0x02, 263 + 11, {0xFF, 0x00, 0x80});
    addRecord(list, 0x45, 0x01, 8, {0x11});            // above the area: fails, the rest goes on
    addRecord(list, 0x45, 0x01, 263 + 13, {0x22});     // below it: fails
    addRecord(list, 0x45, 0x02, 12, Bytes(90, 0x33));  // longer than the row: fails
    EXPECT_FALSE(embedAncPackets(target, list.data(), int32_t(list.size())));
    // A row that carries packets keeps them; a later one follows them.
    Bytes later;
    addRecord(later, 0x51, 0x03, 9, {0x12, 0x34});
    EXPECT_TRUE(embedAncPackets(target, later.data(), int32_t(later.size())));

    TempFolder folder;
    const std::string path = folder / "vanc.v210";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(area.data()), std::streamsize(area.size()));
    const std::string script = TSY_SOURCE_DIR "/tests/writers/st291_decode.py";
    EXPECT_EQ(runTool("python3 " + shellQuote(script) + " " + shellQuote(path) + " 256 8 9 1 263"),
              "9 61 01 9669554f ok\n"
              "9 41 05 01 ok\n"
              "9 51 03 1234 ok\n"
              "274 62 02 ff0080 ok\n");
    // Chroma is untouched.
    const Bytes black = blackRows();
    constexpr uint32_t kChroma[4] = {0x3FF | 0x3FFu << 20, 0x3FFu << 10, 0x3FF | 0x3FFu << 20, 0x3FFu << 10};
    for (size_t at = 0; at < area.size(); at += 4) {
        uint32_t word = 0, blackWord = 0;
        std::memcpy(&word, area.data() + at, 4);
        std::memcpy(&blackWord, black.data() + at, 4);
        ASSERT_EQ(word & kChroma[at / 4 % 4], blackWord & kChroma[at / 4 % 4]) << at;
    }
}
