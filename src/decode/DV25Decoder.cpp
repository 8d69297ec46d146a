#include "decode/DV25Decoder.h"

#include "decode/DvInterlacedIdct.h"
#include "decode/DvTables.h"
#include "video/Mpeg2Idct.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRowsPerMode = 22; // quantisation rows
constexpr int kClassOffset[4] = {6, 3, 0, 1};
// First column (in macroblock columns) of the superblock of each of the 5 macroblocks of a
// segment.
constexpr int kColumn420[5] = {18, 9, 27, 0, 36}; // 16-pixel macroblock columns
constexpr int kColumn411[5] = {9, 4, 13, 0, 18}; // 32-pixel macroblock columns
constexpr int kRightEdgeColumn = 88; // 8-pixel column of the 16x16 macroblocks of a 4:1:1 picture

uint8_t clampSample(int value, int low, int high)
{
    return uint8_t(std::clamp(value, low, high));
}

} // namespace

DV25Decoder::DV25Decoder() = default;
DV25Decoder::~DV25Decoder() = default;

bool DV25Decoder::configure(const uint8_t* frame, int /*height*/)
{
    m_codedWidth = kWidth;
    m_codedHeight = m_sequencesPerChannel * 48;
    m_channels = 1;
    m_sampling411 = m_dsf != 0xBF || (frame[4] & 3) != 0;
    m_blockCount = 6;
    m_blockBits = {112, 112, 112, 112, 80, 80, 0, 0};
    // Rows: 22 quantisation rows for each DCT mode, then all again with doubled factors for
    // class 3.
    m_factors.assign(size_t(2 * 2 * kRowsPerMode * 64), 0);
    for (int doubled = 0; doubled < 2; ++doubled)
        for (int mode = 0; mode < 2; ++mode)
            for (int row = 0; row < kRowsPerMode; ++row) {
                int32_t* f = m_factors.data() + ((doubled * 2 + mode) * kRowsPerMode + row) * 64;
                const auto& weights = mode ? dv::kInverseWeights248 : dv::kInverseWeights88;
                for (int p = 0; p < 64; ++p)
                    f[p] = (weights[size_t(p)] << (dv::quantisationShift(row, dv::coefficientArea(p)) + 1)) << doubled;
            }
    const size_t lumaBytes = size_t(kWidth) * size_t(m_codedHeight);
    m_luma = std::make_unique<uint8_t[]>(lumaBytes);
    m_chromaR = std::make_unique<uint8_t[]>(lumaBytes / 4);
    m_chromaB = std::make_unique<uint8_t[]>(lumaBytes / 4);
    std::memset(m_luma.get(), 16, lumaBytes);
    std::memset(m_chromaR.get(), 128, lumaBytes / 4);
    std::memset(m_chromaB.get(), 128, lumaBytes / 4);
    return true;
}

void DV25Decoder::macroblockPositions(int /*channel*/, int sequence, int segment, Position out[5]) const
{
    for (int m = 0; m < 5; ++m) {
        const int superRow = (sequence + dv::kSuperblockRowOffset[m]) % m_sequencesPerChannel;
        if (!m_sampling411) {
            // Superblocks of 9 x 3 macroblocks of 16 x 16, filled column by column, down and up.
            const int column = segment / 3, step = segment % 3;
            const int row = column % 2 == 0 ? step : 2 - step;
            out[m] = {uint8_t((superRow * 3 + row) * 2), uint8_t((kColumn420[m] + column) * 2)};
            continue;
        }
        // Superblocks of columns of 6 macroblocks of 32 x 8, filled down and up; the second and
        // third superblocks of a row begin half a column in, and the last ends in a half-column
        // of 16 x 16 macroblocks at the right edge.
        const int k = segment + (m == 1 || m == 2 ? 3 : 0);
        const int column = kColumn411[m] + k / 6;
        const int row = (k / 6) % 2 == 0 ? k % 6 : 5 - k % 6;
        if (column * 4 >= kRightEdgeColumn)
            out[m] = {uint8_t(superRow * 6 + row * 2), uint8_t(kRightEdgeColumn)};
        else
            out[m] = {uint8_t(superRow * 6 + row), uint8_t(column * 4)};
    }
}

DvDecoder::BlockSetup DV25Decoder::setupBlock(int /*block*/, int quantisation, int mode, int cls) const
{
    const int row = quantisation + kClassOffset[cls];
    const int doubled = cls == 3 ? 1 : 0;
    return {m_factors.data() + ((doubled * 2 + mode) * kRowsPerMode + row) * 64,
            mode ? dv::kScan248.data() : dv::kZigZag.data()};
}

void DV25Decoder::placeMacroblock(int16_t* blocks, Position at, const std::array<int, kMaxBlocks>& modes)
{
    for (int b = 0; b < 6; ++b)
        if (modes[size_t(b)])
            idct248(blocks + b * 64);
        else
            idct8x8(blocks + b * 64);
    const bool square = !m_sampling411 || at.column == kRightEdgeColumn;
    for (int b = 0; b < 4; ++b) {
        const int line = at.row * 8 + (square ? (b / 2) * 8 : 0);
        const int pixel = at.column * 8 + (square ? (b % 2) * 8 : b * 8);
        if (line + 8 > m_codedHeight || pixel + 8 > kWidth)
            continue;
        const int16_t* block = blocks + b * 64;
        for (int y = 0; y < 8; ++y) {
            uint8_t* out = m_luma.get() + size_t(line + y) * kWidth + size_t(pixel);
            for (int x = 0; x < 8; ++x)
                out[x] = clampSample(block[y * 8 + x], 16, 235);
        }
    }
    placeChroma(blocks + 4 * 64, m_chromaR.get(), at, at.column == kRightEdgeColumn);
    placeChroma(blocks + 5 * 64, m_chromaB.get(), at, at.column == kRightEdgeColumn);
}

void DV25Decoder::placeChroma(const int16_t* block, uint8_t* plane, Position at, bool rightEdge)
{
    constexpr int kPitch = kWidth / 2;
    const int chromaLines = m_codedHeight / 2;
    const int line = (at.row & ~1) * 4, sample = at.column * 4;
    if (!m_sampling411) {
        if (line + 8 > chromaLines || sample + 8 > kPitch)
            return;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                plane[size_t(line + y) * kPitch + size_t(sample + x)] = clampSample(block[y * 8 + x], 0, 255);
        return;
    }
    // A 4:1:1 chroma sample covers 4 pixels of one line, two samples of the half-width plane;
    // each line pair of the picture shares one line of the half-height plane, the average of
    // the two. At the right edge the block holds the upper 8 lines of its 4 columns in its left
    // half and the lower 8 in its right half.
    const int halves = rightEdge ? 2 : 1;
    const int columns = rightEdge ? 4 : 8;
    const int first = rightEdge ? line : at.row * 4;
    for (int h = 0; h < halves; ++h)
        for (int y = 0; y < 4; ++y) {
            const int outLine = first + h * 4 + y;
            if (outLine >= chromaLines || sample + 2 * columns > kPitch)
                continue;
            uint8_t* out = plane + size_t(outLine) * kPitch + size_t(sample);
            for (int x = 0; x < columns; ++x) {
                const int16_t* top = block + (2 * y) * 8 + h * 4 + x;
                const uint8_t value = clampSample((top[0] + top[8] + 1) >> 1, 0, 255);
                out[2 * x] = value;
                out[2 * x + 1] = value;
            }
        }
}

void DV25Decoder::output(uint8_t* destination, int pitch, int lines, int width) const
{
    const int shown = std::min(lines, m_codedHeight);
    const int pixels = std::min(width, kWidth) & ~1;
    for (int y = 0; y < lines; ++y) {
        uint8_t* out = destination + size_t(y) * size_t(pitch);
        if (y >= shown) {
            for (int x = 0; x < width / 2; ++x) {
                out[4 * x] = out[4 * x + 2] = 128;
                out[4 * x + 1] = out[4 * x + 3] = 16;
            }
            continue;
        }
        const uint8_t* luma = m_luma.get() + size_t(y) * kWidth;
        const uint8_t* cr = m_chromaR.get() + size_t(y / 2) * (kWidth / 2);
        const uint8_t* cb = m_chromaB.get() + size_t(y / 2) * (kWidth / 2);
        for (int x = 0; x < pixels / 2; ++x) {
            out[4 * x] = cb[x];
            out[4 * x + 1] = luma[2 * x];
            out[4 * x + 2] = cr[x];
            out[4 * x + 3] = luma[2 * x + 1];
        }
    }
}
