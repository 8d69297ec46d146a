// The two-plus-eight 10-bit layout back into v210: every v210 picture split by the writers'
// packer comes back as it was, at full six-pixel groups and at widths that end in part of one.

#include "video/Join8Plus2ToV210.h"
#include "video/SplitV210To8Plus2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

TEST(Join8Plus2ToV210, UndoesTheSplitOfEveryWidth)
{
    std::mt19937 random(3);
    for (const int width : {1920, 1280, 720, 8}) {
        SCOPED_TRACE(width);
        constexpr int kLines = 3;
        const int pitch = (width + 47) / 48 * 128;
        // v210 lines with random 10-bit samples where the line has them, zero after.
        std::vector<uint8_t> v210(size_t(pitch) * kLines, 0);
        for (int line = 0; line < kLines; ++line) {
            for (int i = 0; i < width * 2; ++i) {
                uint8_t* word = v210.data() + size_t(line) * pitch + size_t(i / 3) * 4;
                const uint32_t sample = random() & 0x3ff;
                uint32_t value;
                std::memcpy(&value, word, 4);
                value |= sample << (10 * (i % 3));
                std::memcpy(word, &value, 4);
            }
        }
        std::vector<uint8_t> split(size_t(width) * kLines * 5 / 2);
        splitV210To8Plus2Fast(v210.data(), split.data(), width, kLines, pitch);
        std::vector<uint8_t> joined(v210.size(), 0xee);
        join8Plus2ToV210(split.data(), joined.data(), width, kLines, pitch);
        EXPECT_TRUE(joined == v210);
    }
}
