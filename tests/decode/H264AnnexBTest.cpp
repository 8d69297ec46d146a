/*
 * Runs the H.264 byte-form helpers on short handmade inputs and compares the whole output, byte
 * for byte. Configuration records and length-prefixed samples go through tables of named cases, so
 * that a failure names its input. The stream header is then built from either source, a record or
 * the first frame of a byte stream.
 */
#include "codec/H264AnnexB.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

} // namespace

TEST(H264AnnexB, ConfigRecordGivesItsParameterSetsBehindStartCodes)
{
    // version, profile, compatibility, level, length size, SPS count, SPS..., PPS count, PPS...
    struct Case {
        const char* name;
        Bytes record;
        bool accepted;
        Bytes annexB;
    };
    // The low five bits of the sixth byte count the sequence sets: 0xE0 none, 0xE1 one, 0xE2 two.
    // Each set follows a two-byte big-endian length, so 0, 4 announces four bytes.
    const Case cases[] = {
        {"one of each", {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 4, 0x67, 0x64, 0x00, 0x28, 1, 0, 2, 0x68, 0xEE}, true,
         {0, 0, 0, 1, 0x67, 0x64, 0x00, 0x28, 0, 0, 0, 1, 0x68, 0xEE}},
        {"no picture set", {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 4, 0x67, 0x64, 0x00, 0x28, 0}, true,
         {0, 0, 0, 1, 0x67, 0x64, 0x00, 0x28}},
        {"ends after the sequence sets", {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 4, 0x67, 0x64, 0x00, 0x28}, true,
         {0, 0, 0, 1, 0x67, 0x64, 0x00, 0x28}},
        {"version 2", {2, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 4, 0x67, 0x64, 0x00, 0x28, 0}, false, {}},
        {"no set at all", {1, 0x64, 0, 0x28, 0xFF, 0xE0, 0}, false, {}},
        {"sequence set longer than the record", {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 40, 0x67, 0x64}, false, {}},
        {"picture set longer than the record", {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 4, 0x67, 0x64, 0x00, 0x28, 1, 0, 9, 0x68},
         false, {}},
        {"count promises a missing set", {1, 0x64, 0, 0x28, 0xFF, 0xE2, 0, 4, 0x67, 0x64, 0x00, 0x28, 0}, false, {}},
        {"length cut in half", {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0}, false, {}},
        {"shorter than its header", {1, 0x64, 0, 0x28, 0xFF}, false, {}},
    };
    for (const Case& c : cases) {
        // The byte already in the output must survive: sets are appended behind it, and a refused
        // record adds nothing, not even the sets read before the fault.
        Bytes out = {0xAA};
        EXPECT_EQ(avcConfigToAnnexB(c.record.data(), int(c.record.size()), out), c.accepted) << c.name;
        Bytes expected = {0xAA};
        expected.insert(expected.end(), c.annexB.begin(), c.annexB.end());
        EXPECT_EQ(out, expected) << c.name;
    }
    Bytes out;
    EXPECT_FALSE(avcConfigToAnnexB(nullptr, 0, out));
}

TEST(H264AnnexB, SampleLengthsBecomeStartCodesWhileTheyFit)
{
    struct Case {
        const char* name;
        Bytes sample;
        Bytes annexB;
    };
    // A length and a start code both take four bytes, so the size never changes. A length of 1
    // already looks like a start code; it is the 2 in the first case that shows the rewriting.
    const Case cases[] = {
        {"two units", {0, 0, 0, 2, 0x65, 0x88, 0, 0, 0, 1, 0x06}, {0, 0, 0, 1, 0x65, 0x88, 0, 0, 0, 1, 0x06}},
        // The walk stops where fewer than 5 bytes are left; those go through as they are.
        {"short tail", {0, 0, 0, 1, 0x41, 0, 0, 0, 0}, {0, 0, 0, 1, 0x41, 0, 0, 0, 0}},
        {"length past the end", {0, 0, 0, 1, 0x41, 0, 0, 0, 9, 0x41}, {0, 0, 0, 1, 0x41, 0, 0, 0, 9, 0x41}},
        {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x42}, {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x42}},
    };
    for (const Case& c : cases) {
        Bytes out;
        lengthPrefixedToAnnexB(c.sample.data(), c.sample.size(), out);
        EXPECT_EQ(out, c.annexB) << c.name;
    }
}

TEST(H264AnnexB, HeaderEndsWithADelimiterInEitherForm)
{
    const Bytes record = {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 2, 0x67, 0x64, 1, 0, 1, 0x68};
    // Mixes three-byte and four-byte start codes. The header must use four bytes throughout, leave
    // out the slice 0x65, and move the delimiter from the front to the end.
    const Bytes firstFrame = {0, 0, 1, 0x09, 0x10, 0, 0, 0, 1, 0x67, 0x64, 0, 0, 1, 0x68, 0x01, 0, 0, 1, 0x65, 0x88};
    Bytes header;
    ASSERT_TRUE(buildH264Header(false, record.data(), int(record.size()), nullptr, 0, header));
    EXPECT_EQ(header, (Bytes{0, 0, 0, 1, 0x67, 0x64, 0, 0, 0, 1, 0x68, 0, 0, 0, 1, 0x09, 0}));
    header.clear();
    ASSERT_TRUE(buildH264Header(true, nullptr, 0, firstFrame.data(), int(firstFrame.size()), header));
    EXPECT_EQ(header, (Bytes{0, 0, 0, 1, 0x67, 0x64, 0, 0, 0, 1, 0x68, 0x01, 0, 0, 0, 1, 0x09, 0}));
    header.clear();
    // A byte stream given as a record is refused: it starts with 0 where a record has version 1.
    EXPECT_FALSE(buildH264Header(false, firstFrame.data(), int(firstFrame.size()), nullptr, 0, header));
}
