#include "utils/AudioChannelMap.h"
#include "utils/DecodedFrameWindow.h"
#include "utils/FastMemcpy.h"
#include "utils/FileHelpers.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

TEST(FastMemcpy, CopiesExactlyTheLengthAlignedOrNot)
{
    // Both sides of the size from which the copy streams, with tails and shifts.
    constexpr size_t kStreaming = size_t(3) << 20;
    constexpr size_t kRoom = kStreaming + 1024;
    std::vector<uint8_t> sourceBytes(kRoom + 16), destinationBytes(kRoom + 16);
    const auto aligned = [](std::vector<uint8_t>& bytes) {
        return bytes.data() + ((16 - (reinterpret_cast<uintptr_t>(bytes.data()) & 15)) & 15);
    };
    uint8_t* source = aligned(sourceBytes);
    uint8_t* destination = aligned(destinationBytes);
    // No period a misplaced block could hide in.
    for (size_t i = 0; i < kRoom; ++i)
        source[i] = uint8_t((i * 2654435761u) >> 13);
    const struct {
        size_t length, sourceShift, destinationShift;
    } cases[] = {{300, 0, 0},
                 {100, 0, 0},
                 {256, 0, 0},
                 {0, 0, 0},
                 {300, 1, 0},
                 {300, 0, 1},
                 {511, 16, 16},
                 {kStreaming - 1, 0, 0},
                 {kStreaming, 0, 0},
                 {kStreaming + 1, 0, 0},
                 {kStreaming + 127, 16, 32},
                 {kStreaming + 128, 0, 16},
                 {kStreaming + 200, 1, 0},
                 {kStreaming + 200, 0, 8}};
    for (const auto& c : cases) {
        std::fill(destination, destination + kRoom, 0xEE);
        fastMemcpy(destination + c.destinationShift, source + c.sourceShift, c.length);
        EXPECT_TRUE(std::equal(source + c.sourceShift, source + c.sourceShift + c.length,
                               destination + c.destinationShift))
            << c.length << " " << c.sourceShift << " " << c.destinationShift;
        EXPECT_EQ(destination[c.destinationShift + c.length], 0xEE) << c.length; // nothing past the end
    }
}

namespace {

// A decoder whose pictures are filled with their running number.
struct CountingDecoder : DecodedPictureSource {
    bool gopHeader = false;
    uint8_t picture = 0;
    bool gopHeaderSeen() const override { return gopHeader; }
    void writeLastPicture(uint8_t* destination, int32_t lineBytes) override
    {
        std::fill(destination, destination + 2 * lineBytes, ++picture);
    }
};

} // namespace

TEST(DecodedFrameWindow, HoldsTheFramesSinceTheLastReset)
{
    DecodedFrameWindow window(2, 8);
    CountingDecoder decoder;
    window.reset(500);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(window.decodeNext(decoder));
    EXPECT_TRUE(window.contains(500, false));
    EXPECT_TRUE(window.contains(502, false));
    EXPECT_FALSE(window.contains(503, false));
    EXPECT_FALSE(window.contains(499, false));
    EXPECT_FALSE(window.contains(501, true)); // not ready until a GOP header or the end
    decoder.gopHeader = true;
    ASSERT_TRUE(window.decodeNext(decoder));
    EXPECT_TRUE(window.contains(501, true));

    uint8_t out[16] = {};
    ASSERT_TRUE(window.copyOut(501, out));
    EXPECT_TRUE(std::all_of(std::begin(out), std::end(out), [](uint8_t b) { return b == 2; }));
    EXPECT_FALSE(window.copyOut(504, out));

    window.reset(10);
    EXPECT_FALSE(window.isReady());
    ASSERT_TRUE(window.decodeNext(decoder));
    window.markComplete();
    EXPECT_TRUE(window.isReady());
}

TEST(DecodedFrameWindow, AFullWindowRefusesAnotherPicture)
{
    DecodedFrameWindow window(1, 4);
    CountingDecoder decoder;
    window.reset(0);
    for (int i = 0; i < DecodedFrameWindow::kSlots; ++i)
        ASSERT_TRUE(window.decodeNext(decoder));
    EXPECT_FALSE(window.decodeNext(decoder));
    EXPECT_EQ(decoder.picture, DecodedFrameWindow::kSlots); // nothing was written
    EXPECT_FALSE(window.contains(DecodedFrameWindow::kSlots, false));
}

TEST(AudioChannelMap, ReordersAndKeepsUnmappedChannels)
{
    AudioChannelMap map(2, 2);
    const int32_t entries[] = {1, 0, -1};
    ASSERT_TRUE(map.setMap(entries, 3));
    EXPECT_EQ(map.outputChannels(), 3);
    const uint16_t source[] = {0xA1, 0xB1, 0xA2, 0xB2};
    uint16_t destination[6] = {0, 0, 0x77, 0, 0, 0x77};
    const auto* in = reinterpret_cast<const uint8_t*>(source);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    ASSERT_TRUE(map.apply(in, out, 2));
    EXPECT_EQ(std::vector<uint16_t>(destination, destination + 6),
              (std::vector<uint16_t>{0xB1, 0xA1, 0x77, 0xB2, 0xA2, 0x77}));

    EXPECT_FALSE(map.apply(nullptr, out, 2));
    EXPECT_FALSE(map.apply(in, out, 0));
    AudioChannelMap empty(2, 2);
    EXPECT_FALSE(empty.apply(in, out, 1));
    // An entry that names no input channel reads nothing.
    const int32_t wild[] = {5, -3};
    ASSERT_TRUE(map.setMap(wild, 2));
    destination[0] = 0x55;
    ASSERT_TRUE(map.apply(in, out, 1));
    EXPECT_EQ(destination[0], 0x55);
}

TEST(FileHelpers, ListsMatchingFilesButNotFolders)
{
    TempFolder dir;
    for (const char* name : {"a.dpx", "b.dpx", "c.wav"})
        std::ofstream(dir / name) << "x";
    std::filesystem::create_directory(dir / "sub.dpx");

    std::vector<std::string> plain = {"kept"};
    listFilesInDir(dir.path(), "*.dpx", plain);
    std::vector<std::string> slashed;
    listFilesInDir(dir.path() + "/", "*.dpx", slashed);
    std::sort(plain.begin() + 1, plain.end());
    std::sort(slashed.begin(), slashed.end());
    EXPECT_EQ(plain, (std::vector<std::string>{"kept", dir / "a.dpx", dir / "b.dpx"}));
    EXPECT_EQ(slashed, std::vector<std::string>(plain.begin() + 1, plain.end()));

    std::vector<std::string> none;
    listFilesInDir(dir / "absent", "*.*", none);
    EXPECT_TRUE(none.empty());
}

TEST(FileHelpers, AbsolutePathAndByteSwap)
{
    EXPECT_EQ(absoluteFilePath("clips/a.mov"), QDir::currentPath().toStdString() + "/clips/a.mov");
    EXPECT_EQ(absoluteFilePath("/x/./y/../z.wav"), "/x/z.wav");
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(byteSwap32(bytes), 0x12345678u);
    EXPECT_EQ(byteSwap32(bytes + 1), 0x3456789Au);
}
