#include "decode/TessarayDNxHDDecoder.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DnxDecoder, IdsAndFormatsTheLibraryCannotDecodeAreRefusedAtOpen)
{
    struct Case {
        int32_t id;
        TessarayPixelFormat_t format;
    };
    for (const Case& c : {Case{1256, TsyPixelFormat::RGB10}, Case{1270, TsyPixelFormat::RGB12},
                          Case{1259, TsyPixelFormat::YUV10}, Case{0, TsyPixelFormat::YUV8}}) {
        TessarayDNxHDDecoder decoder(1920, 1080, c.format, c.id, false);
        EXPECT_EQ(decoder.open(), TSY_E_DECODER_COMPRESSION_ID) << c.id;
        std::vector<uint8_t> frame(1000), picture(decoder.frameSize());
        EXPECT_EQ(decoder.decode(frame.data(), frame.size(), picture.data()), TSY_E_DECODER_NOT_OPEN) << c.id;
    }
}

TEST(DnxDecoder, AFrameWithoutAHeaderIsTakenForEightBitsAndRefused)
{
    TessarayDNxHDDecoder decoder(1920, 1080, TsyPixelFormat::YUV10, 1241, true);
    ASSERT_EQ(decoder.open(), TSY_OK);
    std::vector<uint8_t> frame(279, 0), picture(decoder.frameSize());
    LogCapture log;
    EXPECT_EQ(decoder.decode(frame.data(), frame.size(), picture.data()), TSY_E_DECODER_DECODE);
    EXPECT_NE(log.text().find("frame pixel format does not match stream pixel format"), std::string::npos);
    EXPECT_EQ(decoder.decode(frame.data(), frame.size(), nullptr), TSY_E_FAIL);
}
