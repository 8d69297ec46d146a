// SDI reserves the 10-bit codes 0-3 and 1020-1023 for timing references. The converter's colour
// paths into v210 cannot reach them whatever the RGB source holds, and the bilinear scalers keep
// every sample of a legal v210 picture legal (a blend never leaves the range of its inputs).
// The repacking pairs keep their stated exact rules instead (8-bit x 4, 16-bit >> 6, two-plus-
// eight joined losslessly), so a source that already holds reserved codes keeps them.

#include "CscTestUtil.h"
#include "VideoTestUtil.h"
#include "video/BilinearScalers.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

constexpr int kWidth = 96, kHeight = 2;

// Every v210 sample of the first kWidth pixels of each line lies within 4..1019.
void expectLegal(const std::vector<uint8_t>& picture, int width, int height, const std::string& what)
{
    for (int y = 0; y < height; ++y)
        for (int s = 0; s < 2 * width; ++s) {
            const uint32_t v = v210Get(&picture[size_t(y) * v210Pitch(width)], s);
            ASSERT_TRUE(v >= 4 && v <= 1019) << what << ": sample " << s << " of line " << y << " is " << v;
        }
}

} // namespace

TEST(V210ReservedCodes, ColourPathsStayWithinTheLegalCodes)
{
    // Pixels of every corner of the RGB cube, then random ones.
    const struct {
        CscFormat from;
        int bytesPerPixel;
        uint32_t top; // the largest sample
    } rows[] = {{R210, 4, 1023}, {Bgra8, 4, 255}, {Argb16, 8, 65535}, {Argb16Be, 8, 65535}};
    for (const auto& row : rows) {
        auto source = randomBytes(size_t(kWidth) * row.bytesPerPixel * kHeight, 5);
        for (int corner = 0; corner < 8; ++corner) {
            const uint32_t c[3] = {corner & 1 ? row.top : 0, corner & 2 ? row.top : 0, corner & 4 ? row.top : 0};
            uint8_t* p = &source[size_t(corner) * row.bytesPerPixel];
            if (row.from == R210)
                writeBe32(p, c[0] << 20 | c[1] << 10 | c[2]);
            else if (row.from == Bgra8)
                p[0] = uint8_t(c[2]), p[1] = uint8_t(c[1]), p[2] = uint8_t(c[0]), p[3] = 255;
            else
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = row.from == Argb16 ? c[k] : (c[k] >> 8 | (c[k] & 0xFF) << 8);
                    putLe16(p + 2 + 2 * k, v);
                }
        }
        const auto out = convertPicture(row.from, V210, kWidth, kHeight, source, kWidth * row.bytesPerPixel,
                                        v210Pitch(kWidth), size_t(v210Pitch(kWidth)) * kHeight);
        expectLegal(out, kWidth, kHeight, "from layout " + std::to_string(row.from));
    }
}

TEST(V210ReservedCodes, ScalingKeepsLegalPicturesLegal)
{
    // A picture of only the extreme legal codes, the hardest case for rounding.
    const int sw = 60, sh = 6;
    auto source = randomV210(sw, sh, 9);
    for (int y = 0; y < sh; ++y)
        for (int s = 0; s < 2 * sw; ++s)
            v210Put(&source[size_t(y) * v210Pitch(sw)], s, (s + y) % 3 ? 1019 : 4);
    for (auto [dw, dh] : {std::pair{96, 11}, std::pair{26, 3}}) {
        std::vector<uint8_t> out(size_t(v210Pitch(dw)) * dh);
        scaleV210Rows(source.data(), out.data(), sw, sh, dw, dh, v210Pitch(sw), v210Pitch(dw), 0, dh);
        expectLegal(out, dw, dh, "scaled to " + std::to_string(dw));
    }
}
