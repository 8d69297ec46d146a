#include "mxf/MxfIdentifiers.h"
#include "mxf/Utf16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace mxf;

namespace {

TEST(MxfIdentifiers, UuidsAreVersion4AndDiffer)
{
    std::set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const Uuid uuid = generateUuid();
        EXPECT_EQ(uuid.bytes[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes[8] >> 6, 2);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(MxfIdentifiers, BasicUmidLayout)
{
    const Umid umid = generateBasicUmid();
    EXPECT_EQ(memcmp(umid.bytes, kBasicUmidLabel, 12), 0);
    EXPECT_EQ(umid.bytes[12], 0x13);
    EXPECT_EQ(umid.bytes[13] | umid.bytes[14] | umid.bytes[15], 0);
    EXPECT_EQ(umid.bytes[16 + 6] >> 4, 4);
}

TEST(MxfIdentifiers, TimestampsCountQuarterMilliseconds)
{
    std::tm utc{};
    utc.tm_year = 2026 - 1900;
    utc.tm_mon = 11;
    utc.tm_mday = 17;
    utc.tm_hour = 13;
    utc.tm_min = 5;
    utc.tm_sec = 59;
    const Timestamp stamp = toTimestamp(utc, 999);
    EXPECT_EQ(stamp, (Timestamp{2026, 12, 17, 13, 5, 59, 249}));
    EXPECT_GE(timestampNow().year, 2024);
}

TEST(Utf16, ConvertsBothWays)
{
    struct Case {
        std::string utf8;
        std::vector<uint8_t> utf16;
    };
    const Case cases[] = {
        {"", {}},
        {"Ab", {0, 'A', 0, 'b'}},
        {"\xc3\xa9", {0x00, 0xe9}},
        {"\xe2\x82\xac", {0x20, 0xac}},
        {"\xf0\x9f\x8e\xac", {0xd8, 0x3c, 0xdf, 0xac}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(utf8ToUtf16Be(c.utf8, &bytes));
        EXPECT_EQ(bytes, c.utf16);
        std::string text;
        ASSERT_TRUE(utf16BeToUtf8(c.utf16.data(), c.utf16.size(), &text));
        EXPECT_EQ(text, c.utf8);
    }
    std::string text;
    const uint8_t terminated[] = {0, 'x', 0, 0, 0, 'y'};
    ASSERT_TRUE(utf16BeToUtf8(terminated, sizeof terminated, &text));
    EXPECT_EQ(text, "x");
}

TEST(Utf16, InvalidInputIsRefused)
{
    std::vector<uint8_t> bytes;
    for (const char* bad : {"\xff", "\xc3", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82", "a\x80", "\xf4\x90\x80\x80"})
        EXPECT_FALSE(utf8ToUtf16Be(bad, &bytes)) << bad;
    std::string text;
    const std::vector<std::vector<uint8_t>> badUtf16 = {{0}, {0xdc, 0x00}, {0xd8, 0x00}, {0xd8, 0x00, 0x00, 0x41}};
    for (const auto& units : badUtf16)
        EXPECT_FALSE(utf16BeToUtf8(units.data(), units.size(), &text));
}

} // namespace
