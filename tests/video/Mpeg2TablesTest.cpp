// The two look-up forms of the coefficient tables: every code the short form leaves out must be
// found by the long form, which assumes seven leading zeros, and the long form must give the
// run, signed level and length (with the sign) of the longest codes of both tables. The
// non-intra forms hold the same codes with each level as 2 x level + sign.

#include "video/Mpeg2Tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Forms {
    const char* name;
    const Mpeg2ShortCoefficient* shortForm;
    const Mpeg2ShortCoefficient* longForm;
};

Forms formsOf(bool one)
{
    const Mpeg2Tables& t = mpeg2Tables();
    return one ? Forms{"B-15", t.shortOne, t.longOne} : Forms{"B-14", t.shortZero, t.longZero};
}

// The entry the decoder reaches for the bits of `code` (spaces ignored) followed by zeros.
Mpeg2ShortCoefficient lookUp(const Forms& forms, const std::string& code)
{
    uint32_t bits = 0;
    int length = 0;
    for (char c : code)
        if (c == '0' || c == '1') {
            bits = bits << 1 | uint32_t(c - '0');
            ++length;
        }
    const uint32_t shown = bits << (32 - length); // the next 32 bits of the stream
    const Mpeg2ShortCoefficient e = forms.shortForm[shown >> (32 - kMpeg2ShortCoefficientBits)];
    if (e.run != kMpeg2InvalidCode)
        return e;
    const int longShown = kMpeg2LongCoefficientZeros + kMpeg2LongCoefficientBits;
    return forms.longForm[(shown >> (32 - longShown)) & ((1u << kMpeg2LongCoefficientBits) - 1)];
}

TEST(Mpeg2Tables, EveryCodeLeftToTheLongFormStartsWithSevenZeros)
{
    for (bool one : {false, true}) {
        const Forms forms = formsOf(one);
        for (uint32_t i = 0; i < (1u << kMpeg2ShortCoefficientBits); ++i) {
            const bool leftOut = forms.shortForm[i].run == kMpeg2InvalidCode;
            const bool sevenZeros = i >> (kMpeg2ShortCoefficientBits - kMpeg2LongCoefficientZeros) == 0;
            EXPECT_TRUE(!leftOut || sevenZeros) << forms.name << " " << i;
        }
    }
}

TEST(Mpeg2Tables, CodesOfEveryLengthDecode)
{
    struct Case {
        bool one;
        const char* code; // with its sign bit, where it has one
        int run, level, length;
    };
    const Case cases[] = {
        {false, "11 0", 0, 1, 3},
        {false, "0000 0010 10 1", 0, -7, 11},            // longest of the short form
        {false, "0000 0001 1101 0", 0, 8, 13},           // shortest of the long form
        {false, "0000 0000 1101 0 1", 0, -12, 14},
        {false, "0000 0000 0111 11 0", 0, 16, 15},
        {false, "0000 0000 0010 000 1", 0, -40, 16},
        {false, "0000 0000 0001 1011 0", 31, 1, 17},      // longest code
        {true, "1111 1111 1", 0, -15, 9},
        {true, "0000 0001 1100 0", 3, 3, 13},
        {true, "0000 0000 1011 0 1", 1, -6, 14},
        {true, "0000 0000 0001 0011 0", 1, 15, 17},       // shared with B-14
        {false, "10", kMpeg2EndOfBlock, 0, 2},
        {true, "0110", kMpeg2EndOfBlock, 0, 4},
        {false, "0000 01", kMpeg2Escape, 0, 6},
        {false, "0000 0000 0000 0000 0", kMpeg2InvalidCode, 0, 0},
        {true, "0000 0000 0000 1111 1", kMpeg2InvalidCode, 0, 0},
    };
    for (const Case& c : cases) {
        const Mpeg2ShortCoefficient e = lookUp(formsOf(c.one), c.code);
        EXPECT_EQ(e.run, c.run) << c.code;
        EXPECT_EQ(e.level, c.level) << c.code;
        EXPECT_EQ(e.length, c.length) << c.code;
    }
}

TEST(Mpeg2Tables, NonIntraFormsHoldTwiceTheLevelPlusItsSign)
{
    const Mpeg2Tables& t = mpeg2Tables();
    const struct {
        const Mpeg2ShortCoefficient *plain, *nonIntra;
        int size;
    } forms[] = {{t.shortZero, t.shortNonIntra, 1 << kMpeg2ShortCoefficientBits},
                 {t.longZero, t.longNonIntra, 1 << kMpeg2LongCoefficientBits}};
    for (const auto& f : forms)
        for (int i = 0; i < f.size; ++i) {
            const Mpeg2ShortCoefficient a = f.plain[i], b = f.nonIntra[i];
            const int expected = a.run < kMpeg2EndOfBlock ? 2 * a.level + (a.level < 0 ? -1 : 1) : a.level;
            EXPECT_TRUE(a.run == b.run && a.length == b.length && b.level == expected) << i;
        }
}

} // namespace
