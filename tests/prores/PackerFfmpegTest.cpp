// Whole pictures packed the way the decoder packs them (macroblock by macroblock, then row by
// row), compared with what ffmpeg makes of the same samples: "v210" with its v210 encoder,
// "2vuy" with its uyvy422 packing.

#include "prores/PackerSelection.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResPixelBuffer.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace ProResPixelFormat;

namespace {

// A 4:2:2 picture as planes of codes at `bits` bits.
struct Picture {
    int width, height, bits;
    std::vector<uint16_t> y, cb, cr;

    Picture(int w, int h, int b, std::mt19937& rng, int lo, int hi)
        : width(w), height(h), bits(b), y(size_t(w) * h), cb(size_t((w + 1) / 2) * h), cr(cb.size())
    {
        std::uniform_int_distribution<int> d(lo, hi);
        for (auto* plane : {&y, &cb, &cr})
            for (uint16_t& v : *plane)
                v = uint16_t(d(rng));
    }
    int chromaWidth() const { return (width + 1) / 2; }
    // Centred sample at (x, line); outside the picture the edge sample repeats, as an encoder pads.
    int16_t sample(const std::vector<uint16_t>& plane, int planeWidth, int x, int line) const
    {
        x = std::min(x, planeWidth - 1), line = std::min(line, height - 1);
        return int16_t(plane[size_t(line) * planeWidth + x] - (1 << (bits - 1)));
    }
    // The eight full-size blocks of macroblock (mx, my): Y0 Y1 Y2 Y3 Cb0 Cr0 Cb1 Cr1.
    void macroblock(int mx, int my, int16_t* blocks) const
    {
        for (int half = 0; half < 2; ++half) {
            for (int r = 0; r < 8; ++r) {
                const int line = 16 * my + 8 * half + r;
                for (int c = 0; c < 8; ++c) {
                    blocks[(2 * half) * 64 + 8 * r + c] = sample(y, width, 16 * mx + c, line);
                    blocks[(2 * half + 1) * 64 + 8 * r + c] = sample(y, width, 16 * mx + 8 + c, line);
                    blocks[(4 + 2 * half) * 64 + 8 * r + c] = sample(cb, chromaWidth(), 8 * mx + c, line);
                    blocks[(5 + 2 * half) * 64 + 8 * r + c] = sample(cr, chromaWidth(), 8 * mx + c, line);
                }
            }
        }
    }
    void writePlanes(const std::filesystem::path& path) const
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto* plane : {&y, &cb, &cr}) {
            for (const uint16_t v : *plane) {
                if (bits > 8)
                    out.put(char(v & 0xff)).put(char(v >> 8));
                else
                    out.put(char(v));
            }
        }
    }
};

// Decodes `pic` into `dst` as the decoder's row jobs do: packers per macroblock (the last one of
// a line clipped to the picture), then the packed-row converter per macroblock row.
void packPicture(const Picture& pic, uint32_t format, uint8_t* dst, int32_t pitch)
{
    ProResPixelBuffer output{dst, pitch, format, pic.width, pic.height};
    PackerSelection s;
    selectOutputPackers(s, output, 2, 0, 0, 0);
    ASSERT_NE(s.packAny, nullptr);
    const int mbs = (pic.width + 15) / 16, bytesPerPixel = s.bytesPerMacroblock / 16;
    const int32_t rowPitch = mbs * s.bytesPerMacroblock;
    std::vector<uint8_t> rowStorage(size_t(rowPitch) * 16 + 16);
    uint8_t* row = rowStorage.data() + (16 - reinterpret_cast<uintptr_t>(rowStorage.data()) % 16) % 16;
    alignas(16) int16_t blocks[8 * 64];
    for (int my = 0; my < (pic.height + 15) / 16; ++my) {
        const int lines = std::min(16, pic.height - 16 * my);
        uint8_t* rowDst = s.writesDirect ? dst + ptrdiff_t(16 * my) * pitch : row;
        const int32_t packPitch = s.writesDirect ? pitch : rowPitch;
        const ProResOutputKernel pack = chooseOutputPacker(s, rowDst, packPitch);
        for (int mx = 0; mx < mbs; ++mx) {
            pic.macroblock(mx, my, blocks);
            uint8_t* mbDst = rowDst + mx * s.bytesPerMacroblock;
            const int visible = pic.width - 16 * mx;
            if (s.writesDirect && visible < 16)
                packClippedMacroblock(pack, visible * bytesPerPixel, mbDst, blocks, packPitch, lines, nullptr, 0, 1);
            else
                pack(mbDst, blocks, packPitch, lines, nullptr, 0, 1);
        }
        convertPackedRow(s, row, rowPitch, nullptr, 0, dst + ptrdiff_t(16 * my) * pitch, pitch, pic.width, lines, 1);
    }
}

class FfmpegComparison : public testing::Test {
protected:
    void SetUp() override
    {
        if (runQuietly("ffmpeg -version") != 0)
            GTEST_SKIP() << "ffmpeg is not installed";
        dir_ = std::filesystem::temp_directory_path() /
               ("tsy_packers_" + std::to_string(getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

    // ffmpeg's output for the picture's planes: `args` go between the input and the output file.
    std::vector<uint8_t> ffmpeg(const Picture& pic, const std::string& pixFmt, const std::string& args)
    {
        const auto in = dir_ / "in.yuv", out = dir_ / "out.raw";
        pic.writePlanes(in);
        const std::string cmd = "ffmpeg -v error -y -f rawvideo -pix_fmt " + pixFmt + " -s " + std::to_string(pic.width) +
                                "x" + std::to_string(pic.height) + " -i '" + in.string() + "' " + args + " -f rawvideo '" +
                                out.string() + "'";
        EXPECT_EQ(runQuietly(cmd), 0) << cmd;
        return readFileBytes(out.string());
    }

    std::filesystem::path dir_;
};

uint32_t le32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); }

} // namespace

// 10-bit samples over the whole code range (both sides clip to 4..1019). Lines are compared
// sample by sample for the pixels of the picture: where a line ends inside a group of six
// pixels we fill the group with black and ffmpeg with zeros, and ffmpeg pads each line to a
// multiple of 128 bytes.
TEST_F(FfmpegComparison, V210EqualsFfmpegsV210Encoder)
{
    SeededRandom rng(1);
    for (const auto& [width, height] : {std::pair{96, 4}, {100, 21}, {34, 18}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const Picture pic(width, height, 10, rng, 0, 1023);
        const int32_t pitch = (width + 5) / 6 * 16;
        std::vector<uint8_t> ours(size_t(pitch) * height); // exactly the picture: ASan sees any overrun
        packPicture(pic, kV210, ours.data(), pitch);
        const std::vector<uint8_t> theirs = ffmpeg(pic, "yuv422p10le", "-c:v v210");
        ASSERT_EQ(theirs.size() % height, 0u);
        const size_t theirPitch = theirs.size() / height;
        ASSERT_GE(theirPitch, size_t(pitch));
        // Pixel of each of the 12 samples of a group: Cb0 Y0 Cr0 Y1 Cb2 Y2 Cr2 Y3 Cb4 Y4 Cr4 Y5.
        const int pixelOf[12] = {0, 0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5};
        for (int line = 0; line < height; ++line) {
            for (int g = 0; g < pitch / 16; ++g) {
                for (int j = 0; j < 12; ++j) {
                    if (6 * g + pixelOf[j] >= width)
                        continue;
                    const size_t word = 16 * g + 4 * (j / 3);
                    const int shift = 10 * (j % 3);
                    ASSERT_EQ(le32(&ours[line * pitch + word]) >> shift & 1023, le32(&theirs[line * theirPitch + word]) >> shift & 1023)
                        << "line " << line << " group " << g << " sample " << j;
                }
            }
        }
    }
}

// 8-bit samples 1..254: "2vuy" keeps the codes 0 and 255 free (a sample there becomes 1 or
// 254), while ffmpeg's uyvy422 copies them; inside that range the two agree byte for byte.
TEST_F(FfmpegComparison, TwoVuyEqualsFfmpegsUyvy422)
{
    SeededRandom rng(2);
    for (const auto& [width, height] : {std::pair{64, 16}, {100, 21}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const Picture pic(width, height, 8, rng, 1, 254);
        const int32_t pitch = width * 2;
        std::vector<uint8_t> ours(size_t(pitch) * height);
        packPicture(pic, k2vuy, ours.data(), pitch);
        const std::vector<uint8_t> theirs = ffmpeg(pic, "yuv422p", "-pix_fmt uyvy422");
        ASSERT_EQ(theirs, ours);
    }
}
