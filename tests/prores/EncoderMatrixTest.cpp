// RGB sources are coded with the matrix of the picture's raster (BT.601 up to 576 lines, BT.709
// above, BT.2020 when the settings ask for wide colour), and the frame header states that matrix.

#include "base/ColourMatrix.h"
#include "prores/ProResCodec.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResFrameHeader.h"

#include "../support/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The matrix member is the expected outcome; it is never passed to the encoder.
struct Case {
    int32_t width, height;
    uint8_t wideColour;
    ColourMatrix matrix;
};

// 576 lines is the last height that gets BT.601. The two 1920 x 1080 rows differ only in
// wideColour, so the setting alone must account for the change of matrix.
const Case kCases[] = {
    {720, 576, 0, ColourMatrix::Bt601},
    {1280, 720, 0, ColourMatrix::Bt709},
    {1920, 1080, 0, ColourMatrix::Bt709},
    {1920, 1080, 1, ColourMatrix::Bt2020},
};

} // namespace

TEST(ProResEncoderMatrix, RgbIsCodedWithTheMatrixOfTheRasterAndTheHeaderSaysWhich)
{
    // One encoder and one decoder serve all cases, so they also go through changes of size, matrix
    // and profile.
    ProResEncoderHandle encoder = createProResEncoder(2, nullptr);
    ProResDecoderHandle decoder = createProResDecoder(2, nullptr);
    ASSERT_TRUE(encoder && decoder);
    for (const Case& c : kCases) {
        for (const char* profile : {"apch", "ap4h"}) {
            SCOPED_TRACE(std::to_string(c.height) + " lines, wide colour " + std::to_string(c.wideColour) + ", " +
                         profile);
            // The loop variable has lost the literal's array size, which the cast restores; it
            // holds only for names of four characters plus the terminator.
            const uint32_t fourcc = proResFourcc(reinterpret_cast<const char(&)[5]>(*profile));
            // Opaque pure red, bytes A R G B.
            std::vector<uint8_t> source(size_t(c.width) * 4 * size_t(c.height));
            for (size_t i = 0; i < source.size(); i += 4)
                source[i] = 255, source[i + 1] = 255;
            ProResPixelBuffer src{source.data(), c.width * 4, ProResPixelFormat::kArgb, c.width, c.height};
            int32_t maximum = 0, size = 0;
            proResFrameSize(fourcc, 0, c.width, c.height, &maximum, nullptr);
            std::vector<uint8_t> frame(static_cast<size_t>(maximum));
            ProResEncodeSettings settings;
            settings.profile = fourcc;
            settings.wideColour = c.wideColour;
            ASSERT_EQ(0, encodeProResFrame(encoder, settings, src, frame.data(), maximum, &size, nullptr));

            ProResFrameHeaderInfo header;
            ASSERT_TRUE(parseProResFrameHeader(frame.data(), size, header));
            EXPECT_EQ(header.matrixCoefficients, int32_t(c.matrix));

            // v216 stores a pair of pixels in 8 bytes, hence 4 bytes per pixel.
            const int32_t pitch = c.width * 4;
            std::vector<uint8_t> decoded(size_t(pitch) * size_t(c.height));
            ProResPixelBuffer dst{decoded.data(), pitch, ProResPixelFormat::kV216, c.width, c.height};
            ASSERT_EQ(size, decodeProResFrame(decoder, frame.data(), size, &dst, kProResDecodeFull, 0));
            // 10-bit studio-range red by the matrix's formula, from the middle of the picture.
            const LumaWeights w = lumaWeights(c.matrix);
            // Half of each width is even (360, 640, 960), so the pointer lands on the start of a
            // pair: Cb, Y, Cr, Y.
            const uint8_t* pair = decoded.data() + size_t(c.height / 2) * size_t(pitch) + size_t(c.width / 2) * 4;
            // Red has R = 1 and B = 0, so luma is kr and Cb lies below 512. BT.709 gives about
            // 409, BT.601 361 and BT.2020 387, far enough apart for a tolerance of 3.
            EXPECT_NEAR(le16(pair) / 64.0, 512 - 448 * w.kr / (1 - w.kb), 3.0) << "Cb";
            EXPECT_NEAR(le16(pair + 2) / 64.0, 64 + 876 * w.kr, 3.0) << "Y";
            // Pure red reaches the top of the Cr range, 512 + 448, under every matrix, so only Cb
            // and Y tell the matrices apart.
            EXPECT_NEAR(le16(pair + 4) / 64.0, 960, 3.0) << "Cr";
        }
    }
    destroyProResEncoder(&encoder);
    destroyProResDecoder(&decoder);
}
