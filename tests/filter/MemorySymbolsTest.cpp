#include "BurnInFont.h"
#include "FilterTestSupport.h"
#include "filter/FontKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Glyph widths of sizes 8 to 72: text layout everywhere is measured in these.
const uint32_t kWidths[] = {5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10, 11, 11, 12, 12, 13, 13,
                            14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22,
                            22, 23, 23, 24, 24, 25, 25, 26, 26, 26, 26, 27, 28, 28, 28, 29, 30,
                            30, 30, 31, 31, 32, 33, 33, 34, 34, 35, 35, 36, 36, 37};

} // namespace

TEST(FontKey, IsTheCrc32OfTheNameAndTheSizesLowByte)
{
    // zlib's crc32 of "Inconsolata" followed by the byte 20.
    EXPECT_EQ(fontKey("Inconsolata", 20), 0x666886BBu);
    EXPECT_EQ(fontKey("Inconsolata", 264), fontKey("Inconsolata", 8));
    EXPECT_NE(fontKey("inconsolata", 20), fontKey("Inconsolata", 20));
}

TEST(MemorySymbols, BuiltInResourceHoldsEverySizeWithAllPrintableGlyphs)
{
    const MemorySymbolsList& font = burnInFont();
    EXPECT_EQ(font.setCount(), 65u);
    for (int32_t size = 8; size <= 72; ++size) {
        SCOPED_TRACE(size);
        const MemorySymbolSet* set = font.find("Inconsolata", size);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->size(), size);
        EXPECT_EQ(set->glyphCount(), 95u);
        for (int32_t code = 32; code <= 126; ++code) {
            uint32_t width = 0;
            uint32_t height = 0;
            ASSERT_NE(set->glyph(code, width, height), nullptr);
            EXPECT_EQ(width, kWidths[size - 8]);
            EXPECT_EQ(height, uint32_t(size));
        }
    }
}

TEST(MemorySymbols, GlyphsAreWhiteCoverageOfSixteenLevelsAndTheSpaceIsEmpty)
{
    const MemorySymbolSet* set = burnInFont().find("Inconsolata", 20);
    ASSERT_NE(set, nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* space = set->glyph(' ', width, height);
    for (uint32_t i = 0; i < width * height * 4; ++i)
        ASSERT_EQ(space[i], 0) << i;
    const uint8_t* letter = set->glyph('M', width, height);
    int opaque = 0;
    for (uint32_t i = 0; i < width * height; ++i) {
        const uint8_t* pixel = letter + i * 4;
        EXPECT_EQ(pixel[0], pixel[1]);
        EXPECT_EQ(pixel[1], pixel[2]);
        opaque += pixel[3] == 255;
    }
    EXPECT_GT(opaque, 10);
}

TEST(MemorySymbols, LookupFollowsTheKey)
{
    const MemorySymbolsList& font = burnInFont();
    EXPECT_EQ(font.find("Inconsolata", 20)->size(), 20);
    EXPECT_EQ(font.find("inconsolata", 20), nullptr);
    EXPECT_EQ(font.find("Inconsolata", 264)->size(), 8);
    uint32_t width = 99;
    uint32_t height = 99;
    EXPECT_NE(font.find("Inconsolata", 8)->glyph(65, width, height), nullptr);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 8u);
    width = height = 7;
    EXPECT_EQ(font.find("Inconsolata", 8)->glyph(200, width, height), nullptr);
    EXPECT_EQ(width, 7u);
}

TEST(MemorySymbols, SizesOutsideTheRangeAreReadAndDropped)
{
    std::vector<HandMadeSet> sets = everySize();
    sets.push_back({7});
    sets.push_back({73});
    const auto list = parseMemorySymbols(qCompress(handMadeStream(sets)), "Inconsolata");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->setCount(), 65u);
    EXPECT_EQ(list->find("Inconsolata", 7), nullptr);
    EXPECT_EQ(list->find("Inconsolata", 73), nullptr);
}

TEST(MemorySymbols, EveryMissingSizeIsNamed)
{
    struct Case {
        std::vector<HandMadeSet> sets;
        int messages;
        const char* first;
    };
    std::vector<HandMadeSet> without40 = everySize(8, 39);
    for (const HandMadeSet& set : everySize(41, 72))
        without40.push_back(set);
    const Case cases[] = {{without40, 1, "Size 40 is required"}, {{}, 65, "Size 8 is required"}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(parseMemorySymbols(qCompress(handMadeStream(c.sets)), "Inconsolata"), nullptr);
        const std::string text = log.text();
        EXPECT_EQ(countOf(text, "Error: MemorySymbolsList: not all sizes have been found. Font name: Inconsolata."),
                  c.messages);
        EXPECT_NE(text.find(c.first), std::string::npos);
    }
}

TEST(MemorySymbols, DamagedResourcesAreRefusedWithoutReadingOutside)
{
    const QByteArray good = qCompress(handMadeStream(everySize()));
    // A damaged envelope inflates to nothing: every size is missing.
    QByteArray damaged = good;
    damaged[10] = char(damaged[10] ^ 0x55);
    EXPECT_EQ(parseMemorySymbols(damaged, "Inconsolata"), nullptr);
    // An envelope that claims a huge stream.
    QByteArray huge = good;
    huge[0] = char(0x7F);
    EXPECT_EQ(parseMemorySymbols(huge, "Inconsolata"), nullptr);
    // A stream cut inside a pixel block.
    const QByteArray stream = handMadeStream(everySize());
    LogCapture log;
    EXPECT_EQ(parseMemorySymbols(qCompress(stream.left(stream.size() - 3)), "Inconsolata"), nullptr);
    EXPECT_NE(log.text().find("Error: MemorySymbolsList: font reading error. Font name: Inconsolata, size: 72"),
              std::string::npos);
}

TEST(MemorySymbols, AGlyphReachingBeyondItsBlockIsDropped)
{
    std::vector<HandMadeSet> sets = everySize();
    QByteArray stream = handMadeStream(sets);
    // The first glyph record of size 8 follows the set count (8), the size (4), the glyph
    // count (8) and its code (2): make its width 1000.
    stream[8 + 4 + 8 + 2 + 4 + 2] = char(0x03);
    stream[8 + 4 + 8 + 2 + 4 + 3] = char(0xE8);
    const auto list = parseMemorySymbols(qCompress(stream), "Inconsolata");
    ASSERT_NE(list, nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(list->find("Inconsolata", 8)->glyph(65, width, height), nullptr);
    EXPECT_NE(list->find("Inconsolata", 8)->glyph(66, width, height), nullptr);
}
