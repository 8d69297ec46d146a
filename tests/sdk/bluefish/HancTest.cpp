#include "DecodeRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Interleaved 3-byte samples whose value tells channel and sample apart.
std::vector<uint8_t> samples24(uint32_t channels, uint32_t count)
{
    std::vector<uint8_t> pcm;
    for (uint32_t s = 0; s < count; ++s) {
        for (uint32_t c = 0; c < channels; ++c) {
            const uint32_t v = (c + 1) << 16 | (s & 0xFFFF);
            pcm.push_back(static_cast<uint8_t>(v));
            pcm.push_back(static_cast<uint8_t>(v >> 8));
            pcm.push_back(static_cast<uint8_t>(v >> 16));
        }
    }
    return pcm;
}

uint32_t channelMask(uint32_t channels)
{
    uint32_t mask = 0;
    for (uint32_t n = 0; n < channels; ++n)
        mask |= n < 8 ? 1u << n : 1u << (n + 2);
    return mask;
}

struct Encoded {
    std::vector<uint32_t> buffer = std::vector<uint32_t>(kBlueHancBufferBytes / 4);
    HancStreamRecord record;
};

Encoded encode(const std::vector<uint8_t>& pcm, uint32_t channels, uint32_t count, uint32_t flags)
{
    Encoded e;
    e.record.hancBuffer = e.buffer.data();
    e.record.timeCode = 0x0100020003000105;
    e.record.rp188LtcTimeCode = 0x0001000200030404;
    e.record.sdVitcTimeCode = kHancNoTimecode;
    e.record.ltcTimeCode = 0x0203040506070809;
    EXPECT_GT(encode_hanc_frame_ex(33, &e.record, pcm.data(), channels, count, kHancSample24, flags), 0u);
    return e;
}

} // namespace

TEST(Hanc, DecodingWhatWasEncodedGivesBackAudioAndTheFourTimecodes)
{
    struct Case {
        uint32_t channels;
        uint32_t samples;
        uint32_t flags;
    };
    const Case cases[] = {{2, 1920, 0x05}, {8, 1602, 0x0D}, {16, 2002, 0x3D}, {4, 801, 0x05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels");
        const auto pcm = samples24(c.channels, c.samples);
        auto e = encode(pcm, c.channels, c.samples, c.flags);

        std::vector<uint8_t> out(256256, 0xEE);
        auto record = bftest::decodeRecord(out.data(), channelMask(c.channels));
        ASSERT_TRUE(hanc_decoder_ex(33, e.buffer.data(), &record));
        EXPECT_EQ(record.samplesDecoded, c.channels * c.samples);
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), out.begin()));
        EXPECT_EQ(out[pcm.size()], 0xEE); // nothing written past the samples
        EXPECT_EQ(record.timecode(0), 0x0100020003000105u);
        EXPECT_EQ(record.timecode(1), 0x0001000200030404u);
        EXPECT_EQ(record.timecode(2), kHancNoTimecode);
        EXPECT_EQ(record.timecode(3), 0x0203040506070809u);
    }
}

TEST(Hanc, DecoderPicksTheMaskedChannelsInTheSampleTypeAsked)
{
    const auto pcm = samples24(8, 10);
    auto e = encode(pcm, 8, 10, 0x0D);

    // Channels 1 and 6, 16-bit: the top two bytes of each sample.
    std::vector<uint8_t> out(100);
    auto record = bftest::decodeRecord(out.data(), 1u << 1 | 1u << 6, kHancSample16, 4); // room for four a channel
    ASSERT_TRUE(hanc_decoder_ex(33, e.buffer.data(), &record));
    EXPECT_EQ(record.samplesDecoded, 8u);
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(out[4 * s + 1], 2) << s;     // channel 1, high byte (channel + 1)
        EXPECT_EQ(out[4 * s + 0], 0) << s;     // middle byte of sample s < 256
        EXPECT_EQ(out[4 * s + 3], 7) << s;     // channel 6
    }

    // A mask beyond the embedded channels gets silence for them, in place.
    std::vector<uint8_t> wide(10 * 10 * 3, 0xEE);
    record.audioOutput = wide.data();
    record.channelMask = channelMask(10);
    record.sampleType = kHancSample24;
    record.maxSamplesPerChannel = kHancMaxSamples;
    ASSERT_TRUE(hanc_decoder_ex(33, e.buffer.data(), &record));
    EXPECT_EQ(record.samplesDecoded, 100u);
    EXPECT_EQ(wide[8 * 3 + 2], 0);   // sample 0 of channel 8
    EXPECT_EQ(wide[10 * 3 + 2], 1);  // sample 1 of channel 0
}

TEST(Hanc, EmbeddedAudioFlagsDecideWhatIsCarried)
{
    const auto pcm = samples24(8, 100);
    struct Case {
        uint32_t flags;
        uint32_t carried;
    };
    const Case cases[] = {{0, 0}, {0x04, 0}, {0x05, 4}, {0x0D, 8}, {0x3D, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        auto e = encode(pcm, 8, 100, c.flags);
        const auto view = parseHanc(reinterpret_cast<const uint8_t*>(e.buffer.data()), kBlueHancBufferBytes);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->channels, c.carried);
        EXPECT_EQ(view->samples, c.carried ? 100u : 0u);
        EXPECT_EQ(view->timecodes[0], 0x0100020003000105u); // timecode goes without audio too
    }
}

TEST(Hanc, RefusesRecordsAndDataItCannotHold)
{
    HancStreamRecord record; // no buffer
    const auto pcm = samples24(2, 10);
    EXPECT_EQ(encode_hanc_frame_ex(33, &record, pcm.data(), 2, 10, kHancSample24, 0x05), 0u);
    std::vector<uint32_t> buffer(kBlueHancBufferBytes / 4);
    record.hancBuffer = buffer.data();
    EXPECT_EQ(encode_hanc_frame_ex(33, &record, pcm.data(), 17, 10, kHancSample24, 0x3D), 0u);
    EXPECT_EQ(encode_hanc_frame_ex(33, &record, pcm.data(), 2, kHancMaxSamples + 1, kHancSample24, 0x05), 0u);
    EXPECT_EQ(encode_hanc_frame_ex(33, nullptr, pcm.data(), 2, 10, kHancSample24, 0x05), 0u);

    // Damaged data: wrong magic, counts past the buffer. The record says "nothing".
    auto e = encode(samples24(2, 10), 2, 10, 0x05);
    auto* bytes = reinterpret_cast<uint8_t*>(e.buffer.data());
    struct Damage {
        size_t at;
        uint8_t value;
    };
    const Damage damages[] = {{0, 'X'}, {4, 2}, {40, 17}, {46, 0x7F}};
    for (const auto& d : damages) {
        SCOPED_TRACE(d.at);
        auto copy = std::vector<uint8_t>(bytes, bytes + kBlueHancBufferBytes);
        copy[d.at] = d.value;
        std::vector<uint8_t> out(256256);
        auto r = bftest::decodeRecord(out.data(), 3);
        EXPECT_FALSE(decodeHanc(copy.data(), copy.size(), r));
        EXPECT_EQ(r.samplesDecoded, 0u);
        EXPECT_EQ(r.timecode(0), kHancNoTimecode);
    }
    // Samples that run past a short buffer.
    HancDecodeRecord r;
    EXPECT_FALSE(decodeHanc(bytes, kHancHeaderBytes + 2 * 10 * 3 - 1, r));
    EXPECT_TRUE(decodeHanc(bytes, kHancHeaderBytes + 2 * 10 * 3, r));
    EXPECT_FALSE(hanc_decoder_ex(33, nullptr, &r));
}
