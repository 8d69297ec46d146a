/*
 * Checks the decoding of two 32-bit timecode words into fields and the packing of fields into
 * words, which are then decoded again. Each decimal digit sits in the low bits of its own byte,
 * units below tens: frames and seconds in the low word, minutes and hours in the high one.
 */
#include "videoio/AJARP188.h"

#include <gtest/gtest.h>

TEST(AJARP188, WordsGiveTheTimeOfDayOrNothing)
{
    // The byte for tens of frames also carries the drop flag in bit 2: 0x06 is two tens plus drop,
    // so 0x0609 reads as frame 29 with drop. Its two digit bits can hold 3, which is why frame 39
    // decodes while a units digit of ten does not.
    const struct {
        const char* name;
        uint32_t low;
        uint32_t high;
        std::optional<AJARP188Fields> expected;
    } cases[] = {
        {"midnight", 0, 0, AJARP188Fields{0, 0, 0, 0, false}},
        {"01:02:03:04", 0x00030004, 0x00010002, AJARP188Fields{1, 2, 3, 4, false}},
        {"23:59:59;29 drop", 0x05090609, 0x02030509, AJARP188Fields{23, 59, 59, 29, true}},
        {"tens of frames 3", 0x00000309, 0, AJARP188Fields{0, 0, 0, 39, false}},
        {"bits outside the fields", 0xC8F0F800 | 0x01000002, 0xFCF0F800 | 0x00000001,
         AJARP188Fields{0, 1, 10, 2, false}},
        {"left all ones", 0xFFFFFFFF, 0xFFFFFFFF, std::nullopt},
        {"frame digit ten", 0x0000000A, 0, std::nullopt},
        {"60 seconds", 0x06000000, 0, std::nullopt},
        {"60 minutes", 0, 0x00000600, std::nullopt},
        {"24 hours", 0, 0x02040000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unpackAJARP188(c.low, c.high), c.expected);
    }
}

TEST(AJARP188, TimecodesPackIntoTheWordsTheCardAirs)
{
    // With framePairs the frame number is halved and an odd frame sets the flag in the first word:
    // 25 gives 12 with kAJARP188SecondField, 24 gives 12 with 0.
    const struct {
        const char* name;
        AJARP188Fields fields;
        bool framePairs;
        AJARP188Words expected;
    } cases[] = {
        {"01:23:45:12", {1, 23, 45, 12, false}, false, {0, 0x04050102, 0x00010203}},
        {"01:23:45:25 at 720p50", {1, 23, 45, 25, false}, true, {kAJARP188SecondField, 0x04050102, 0x00010203}},
        {"01:23:45:24 at 720p50", {1, 23, 45, 24, false}, true, {0, 0x04050102, 0x00010203}},
        {"23:59:59;29 drop", {23, 59, 59, 29, true}, false, {0, 0x05090609, 0x02030509}},
        {"midnight", {0, 0, 0, 0, false}, false, {0, 0, 0}},
        {"59 frames at 720p59.94", {0, 0, 0, 59, true}, true, {kAJARP188SecondField, 0x00000609, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AJARP188Words words = packAJARP188(c.fields, c.framePairs);
        EXPECT_EQ(words, c.expected);
        // What the card airs reads back as the timecode (its pair's frame at 720p).
        AJARP188Fields back = c.fields;
        // The odd frame is marked only in the first word, which the decoder is not given, so 25
        // comes back as 12.
        if (c.framePairs)
            back.frames /= 2;
        EXPECT_EQ(unpackAJARP188(words.low, words.high), back);
    }
}
