#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "writers/op1a/OP1AContentPackage.h"
#include "writers/op1a/OP1AIndexTable.h"

#include <gtest/gtest.h>

namespace {

const mxf::Key kPictureKey = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x01}};
const mxf::Key kSoundKey = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x16, 0x01, 0x01, 0x02}};
const mxf::Ul kLabel = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x7f, 0x01, 0x00}};

std::vector<uint8_t> bytes(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

TEST(ContentPackage, RoundingLeavesRoomForAFillItem)
{
    EXPECT_EQ(roundUpToKag(1024, 512, 4), 1024u);
    EXPECT_EQ(roundUpToKag(1000, 512, 4), 1024u);
    // 1 to 19 bytes short of a boundary: no room for a fill item, so one more KAG.
    EXPECT_EQ(roundUpToKag(1024 - 10, 512, 4), 1536u);
    EXPECT_EQ(roundUpToKag(1024 - 19, 512, 4), 1536u);
    EXPECT_EQ(roundUpToKag(1024 - 20, 512, 4), 1024u);
    EXPECT_EQ(roundUpToKag(1013, 1, 4), 1013u);
}

TEST(ContentPackage, SoundElementsTakeTheRoomOfTheLongestFrame)
{
    struct Case {
        uint32_t kag;
        std::vector<uint32_t> sequence;
        uint32_t fixedSize;
    };
    const Case cases[] = {{1, {1602, 1601, 1602, 1601, 1602}, 9652}, {512, {1920}, 11776}};
    for (const Case& c : cases) {
        OP1AContentPackageManager manager(c.kag, 4, false);
        manager.registerSoundElement(1, kSoundKey, 6, c.sequence);
        OP1AIndexTable index(1, 2, {30000, 1001});
        index.addSoundElement(1);
        index.finaliseElements();
        std::vector<uint32_t> sizes;
        for (uint32_t frame = 0; frame < 5; ++frame) {
            const uint32_t samples = c.sequence[frame % c.sequence.size()];
            const auto data = bytes(samples * 6, static_cast<uint8_t>(frame));
            manager.addElementData(1, data.data(), data.size(), samples);
        }
        auto file = mxf::MxfFile::openMemory();
        int64_t last = 0;
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_TRUE(manager.writeNextPackage(*file, index));
            sizes.push_back(static_cast<uint32_t>(file->tell() - last));
            last = file->tell();
        }
        for (uint32_t size : sizes)
            EXPECT_EQ(size, c.fixedSize) << "KAG " << c.kag;
        EXPECT_TRUE(index.constantSize());
        EXPECT_EQ(index.streamOffset(), 5 * int64_t{c.fixedSize});
    }
}

TEST(ContentPackage, SoundPortionsSpreadOverPackagesAndPicturesFillTheOldest)
{
    OP1AContentPackageManager manager(512, 4, true);
    manager.registerElement(1, kPictureKey);
    manager.registerSoundElement(2, kSoundKey, 3, {1920});
    const auto sound = bytes(3000 * 3, 7);
    manager.addElementData(2, sound.data(), sound.size(), 3000);
    EXPECT_FALSE(manager.isReadyToWrite());
    const auto picture = bytes(1000, 1);
    manager.addElementData(1, picture.data(), picture.size(), 1);
    EXPECT_TRUE(manager.isFirstPendingComplete());
    // One complete package is not enough: the writer waits for the next.
    EXPECT_FALSE(manager.isReadyToWrite());
    manager.addElementData(1, picture.data(), picture.size(), 1);
    EXPECT_FALSE(manager.isReadyToWrite());
    manager.addElementData(2, sound.data(), 840 * 3, 840);
    EXPECT_TRUE(manager.isReadyToWrite());
}

TEST(ContentPackage, PackagesAlignToTheKagAndStartWithTheSystemItem)
{
    OP1AContentPackageManager manager(512, 4, true);
    manager.registerElement(1, kPictureKey);
    manager.registerSoundElement(2, kSoundKey, 3, {1920});
    manager.initSystemItem(kLabel, {25, 1});
    OP1AIndexTable index(1, 2, {25, 1});
    index.addSystemItemElement();
    index.addVariableElement(1);
    index.addSoundElement(2);
    index.finaliseElements();
    auto file = mxf::MxfFile::openMemory();
    for (int frame = 0; frame < 3; ++frame) {
        manager.setSystemItemTimecode(10, 0, 0, frame, false);
        const auto picture = bytes(700 + 100 * frame, static_cast<uint8_t>(frame));
        const auto sound = bytes(1920 * 3, 9);
        manager.addElementData(1, picture.data(), picture.size(), 1);
        manager.addElementData(2, sound.data(), sound.size(), 1920);
    }
    int64_t start = 0;
    while (manager.hasPendingPackages()) {
        start = file->tell();
        ASSERT_TRUE(manager.writeNextPackage(*file, index));
        EXPECT_EQ(file->tell() % 512, 0);
    }
    // The last package: system pack with its timecode, then the picture element after 512 bytes.
    const auto& out = file->memoryBytes();
    mxf::Key key;
    std::copy_n(out.begin() + start, 16, key.bytes);
    EXPECT_EQ(key, mxf::kSystemMetadataPackKey);
    EXPECT_EQ(out[start + 20], 0x5c);
    EXPECT_EQ(out[start + 21], 0x04);
    EXPECT_EQ(out[start + 20 + 41], 0x02);
    EXPECT_EQ(out[start + 20 + 44], 0x10);
    // Nothing but fill up to the picture: no empty metadata set follows the pack.
    mxf::Key next;
    uint8_t llen = 0;
    uint64_t length = 0;
    ASSERT_TRUE(mxf::decodeKl(out.data() + start + 77, 20, &next, &llen, &length));
    EXPECT_TRUE(mxf::isFill(next));
    EXPECT_EQ(77 + 16 + llen + length, 512u);
    std::copy_n(out.begin() + start + 512, 16, key.bytes);
    EXPECT_EQ(key, kPictureKey);
    EXPECT_EQ(index.duration(), 3);
    EXPECT_EQ(manager.frameCounter(), 3);
}

TEST(ContentPackage, RateByteFollowsTheEditRate)
{
    const std::pair<mxf::Rational, uint8_t> cases[] = {{{25, 1}, 0x04},       {{30000, 1001}, 0x07}, {{24, 1}, 0x02},
                                                       {{24000, 1001}, 0x03}, {{50, 1}, 0x0a},       {{60000, 1001}, 0x0d}};
    for (const auto& [rate, code] : cases) {
        OP1AContentPackageManager manager(512, 4, true);
        manager.registerElement(1, kPictureKey);
        manager.initSystemItem(kLabel, rate);
        EXPECT_EQ(manager.systemItemPack()[1], code) << rate.numerator;
        EXPECT_EQ(manager.systemItemPack()[0], 0x58);
    }
}

TEST(ContentPackage, ResetDropsPendingDataAndRestartsAtTheFrame)
{
    OP1AContentPackageManager manager(1, 4, false);
    manager.registerSoundElement(2, kSoundKey, 3, {1602, 1601, 1602, 1601, 1602});
    const auto sound = bytes(1602 * 3, 1);
    manager.addElementData(2, sound.data(), sound.size(), 1000);
    manager.resetToFrame(3);
    EXPECT_FALSE(manager.hasPendingPackages());
    // Frame 3 of the cadence takes 1601 samples.
    manager.addElementData(2, sound.data(), sound.size(), 1601);
    EXPECT_TRUE(manager.isFirstPendingComplete());
    EXPECT_EQ(manager.frameCounter(), 3);
}

TEST(ContentPackage, ShortFixedFramesArePaddedNotOverRead)
{
    OP1AContentPackageManager manager(1, 4, false);
    manager.registerFixedElement(1, kPictureKey, 100);
    OP1AIndexTable index(1, 2, {25, 1});
    index.addConstantVideoElement(1);
    index.finaliseElements();
    const auto picture = bytes(40, 5);
    manager.addElementData(1, picture.data(), picture.size(), 1);
    auto file = mxf::MxfFile::openMemory();
    ASSERT_TRUE(manager.writeNextPackage(*file, index));
    const auto& out = file->memoryBytes();
    ASSERT_EQ(out.size(), 120u);
    EXPECT_EQ(out[20 + 39], 5);
    EXPECT_EQ(out[20 + 40], 0);
}

} // namespace
