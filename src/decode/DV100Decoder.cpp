/*
 * Turns the DCT blocks of 1080- and 720-line frames into three 16-bit planes and scales those to
 * v210. The base class's init() sets m_dsf, calls configure() for the layout, factors and planes,
 * then stores the macroblock positions of each segment that carries picture. Its decode() takes
 * factors from setupBlock() and hands finished macroblocks to placeMacroblock(), which writes the
 * planes. output() reads the same planes, so it needs a successful init() first.
 */
#include "decode/DV100Decoder.h"

#include "decode/DvTables.h"
#include "video/BilinearScalers.h"
#include "video/Mpeg2Idct.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kColumn1080[5] = {36, 18, 54, 0, 72}; // first macroblock column of each superblock
constexpr int kColumn720[5] = {24, 12, 36, 0, 48};
// Odd superblock rows begin in the middle of a macroblock row: rows 0 and 1 share macroblock row
// 4.
constexpr int kRowStart720[10] = {0, 4, 9, 13, 18, 22, 27, 31, 36, 40}; // superblock rows of 4.5
constexpr int kHalfRow = 67; // the last macroblock row of a 1080-line picture is 8 lines high
constexpr int kQuantisationRows = 16;

// Positions count in units of 8 pixels and 8 lines, hence the doubling; macroblock column 89
// becomes 178, which still fits a byte.
DvDecoder::Position at16(int x, int y)
{
    return {uint8_t(y * 2), uint8_t(x * 2)};
}

} // namespace

DV100Decoder::DV100Decoder() = default;
DV100Decoder::~DV100Decoder() = default;

bool DV100Decoder::configure(const uint8_t* /*frame*/, int height)
{
    if (height == 720) {
        m_codedWidth = 960;
        m_codedHeight = 720;
        m_channels = 2;
    } else {
        m_codedWidth = m_dsf == 0xBF ? 1440 : 1280;
        m_codedHeight = 1080;
        m_channels = 4;
    }
    m_blockCount = 8;
    // The lengths add up to 608 bits, the 76 coded bytes of one macroblock.
    m_blockBits = {80, 80, 80, 80, 80, 80, 64, 64};
    const bool lines720 = m_codedHeight == 720;
    const auto& lumaWeights = lines720 ? dv::kHdWeights720Luma : dv::kHdWeights1080Luma;
    const auto& chromaWeights = lines720 ? dv::kHdWeights720Chroma : dv::kHdWeights1080Chroma;
    // Rows: luma classes 0 to 3 then chroma classes 0 to 3, each with 16 quantisation numbers.
    m_factors.assign(size_t(2 * 4 * kQuantisationRows * 64), 0);
    for (int chroma = 0; chroma < 2; ++chroma)
        for (int cls = 0; cls < 4; ++cls)
            for (int q = 0; q < kQuantisationRows; ++q) {
                int32_t* f = m_factors.data() + ((chroma * 4 + cls) * kQuantisationRows + q) * 64;
                const auto& weights = chroma ? chromaWeights : lumaWeights;
                // Each class doubles the step, so class 3 weighs 8 times class 0. The base class
                // shifts level times factor right by 14.
                for (int p = 0; p < 64; ++p)
                    f[p] = (dv::kHdSteps[size_t(q)] << (cls + 9)) * weights[size_t(p)];
            }
    const size_t lumaSamples = size_t(m_codedWidth) * size_t(m_codedHeight);
    m_luma = std::make_unique<int16_t[]>(lumaSamples);
    m_chromaR = std::make_unique<int16_t[]>(lumaSamples / 2);
    m_chromaB = std::make_unique<int16_t[]>(lumaSamples / 2);
    // Black in 10-bit range, which stays wherever no macroblock is written.
    std::fill_n(m_luma.get(), lumaSamples, int16_t(64));
    std::fill_n(m_chromaR.get(), lumaSamples / 2, int16_t(512));
    std::fill_n(m_chromaB.get(), lumaSamples / 2, int16_t(512));
    return true;
}

bool DV100Decoder::sequenceCarriesPicture(int channel, int sequence) const
{
    if (m_dsf != 0xBF)
        return true;
    // 2 channels x 10 sequences x 27 segments x 5 give the 2700 macroblocks of a 60 x 45 picture,
    // so sequences 10 and 11 are left out.
    if (m_codedHeight == 720)
        return sequence < 10;
    // 12 + 3 x 11 sequences of 135 macroblocks make 6075, which is 90 columns by 67.5 rows.
    return channel == 0 || sequence < 11;
}

void DV100Decoder::macroblockPositions(int channel, int sequence, int segment, Position out[5]) const
{
    for (int m = 0; m < 5; ++m) {
        if (m_codedWidth == 960) {
            const int block = (channel * 10 + sequence) * 27 + segment;
            const int superRow = (4 * channel + sequence / 5 + 2 * block + dv::kSuperblockRowOffset[m]) % 10;
            // The 27 macroblocks fill rows of 6. An even superblock row ends with columns 0 to 2
            // of its fifth row; an odd one starts 3 places in, at columns 3 to 5 of that same row,
            // so the two interlock without overlap.
            const int k = (block / 5) % 27 + (superRow % 2) * 3;
            out[m] = at16(kColumn720[m] + k % 6 + 6 * (channel % 2), kRowStart720[superRow] + k / 6);
            continue;
        }
        if (m_codedWidth == 1440) {
            if (channel == 0 && sequence == 11) {
                // The extra sequence holds the top macroblock row and the half-height bottom one.
                const int x = m * 27 + segment;
                // The bottom macroblocks are 32 pixels wide, so they advance two columns at a
                // time: x = 91 lands on column 2 of row 67.
                out[m] = x < 90 ? at16(x, 0) : at16((x - 90) * 2, kHalfRow);
                continue;
            }
            const int block = (channel * 11 + sequence) * 27 + segment;
            const int superRow = (4 * channel + block + dv::kSuperblockRowOffset[m]) % 11;
            const int k = (block / 11) % 27;
            // The channel's low bit picks the left or right 9 columns of a superblock, its high
            // bit one of two alternating rows. Rows 1 to 66 result, leaving row 0 and the half row
            // to the extra sequence.
            out[m] = at16(kColumn1080[m] + (channel % 2) * 9 + k % 9, (superRow * 3 + k / 9) * 2 + channel / 2 + 1);
            continue;
        }
        const int block = (channel * 10 + sequence) * 27 + segment;
        const int superRow = (4 * channel + sequence / 5 + 2 * block + dv::kSuperblockRowOffset[m]) % 10;
        const int k = (block / 5) % 27;
        int x = kColumn1080[m] + (channel % 2) * 9 + k % 9;
        int y = (superRow * 3 + k / 9) * 2 + channel / 2 + 4;
        if (x >= 80) {
            // The superblocks are 90 columns wide; their last 10 columns fill the picture's top
            // 4 rows, rows 64 to 66 and the half-height bottom row.
            const int over = x - 80;
            // For example, x = 83, y = 41 gives over = 3 and moves to column 1 * 10 + 3 = 13, row
            // 64 + 2 = 66.
            if (y < 36) {
                x = (y - 4) / 4 * 10 + over;
                y = (y - 4) % 4;
            } else if (y < 60) {
                x = (y - 36) / 3 * 10 + over;
                y = 64 + (y - 36) % 3;
            } else {
                x = (y - 60) * 20 + over * 2;
                y = kHalfRow;
            }
        }
        out[m] = at16(x, y);
    }
}

DvDecoder::BlockSetup DV100Decoder::setupBlock(int block, int quantisation, int /*mode*/, int cls) const
{
    const int chroma = block >= 4 ? 1 : 0;
    return {m_factors.data() + ((chroma * 4 + cls) * kQuantisationRows + quantisation) * 64, dv::kZigZag.data()};
}

void DV100Decoder::placePair(const int16_t* upper, const int16_t* lower, int16_t* plane, int pitch, int line,
                             int sample, bool field, bool sideBySide)
{
    // Read once: the plane's stores could otherwise be taken to change it.
    const int height = m_codedHeight;
    const int16_t* pair[2] = {upper, lower};
    for (int half = 0; half < 2; ++half) {
        const int16_t* block = pair[half];
        const int outSample = sideBySide ? sample + half * 8 : sample;
        if (outSample + 8 > pitch)
            continue;
        for (int y = 0; y < 8; ++y) {
            // With field set, the upper block takes the even lines and the lower block the odd
            // ones; otherwise the lower block starts 8 lines down.
            const int outLine = sideBySide ? line + y : field ? line + 2 * y + half : line + half * 8 + y;
            if (outLine < height)
                std::memcpy(plane + size_t(outLine) * size_t(pitch) + size_t(outSample), block + y * 8, 8 * sizeof *block);
        }
    }
}

void DV100Decoder::placeMacroblock(int16_t* blocks, Position at, const std::array<int, kMaxBlocks>& modes)
{
    for (int b = 0; b < 8; ++b)
        idct8x8(blocks + b * 64, 2);
    const bool halfRow = m_codedHeight == 1080 && at.row == kHalfRow * 2;
    // Block 0's mode bit decides the line order for the whole macroblock, chroma included; the
    // transform is the same either way. A half-height macroblock has no second block row to
    // interleave.
    const bool field = !halfRow && modes[0] != 0;
    const int line = at.row * 8, pixel = at.column * 8;
    const int chromaPitch = m_codedWidth / 2;
    if (halfRow) {
        // Four luma blocks side by side, and each chroma pair side by side.
        placePair(blocks, blocks + 64, m_luma.get(), m_codedWidth, line, pixel, false, true);
        placePair(blocks + 128, blocks + 192, m_luma.get(), m_codedWidth, line, pixel + 16, false, true);
    } else {
        placePair(blocks, blocks + 128, m_luma.get(), m_codedWidth, line, pixel, field, false);
        placePair(blocks + 64, blocks + 192, m_luma.get(), m_codedWidth, line, pixel + 8, field, false);
    }
    placePair(blocks + 256, blocks + 320, m_chromaR.get(), chromaPitch, line, pixel / 2, field, halfRow);
    placePair(blocks + 384, blocks + 448, m_chromaB.get(), chromaPitch, line, pixel / 2, field, halfRow);
}

void DV100Decoder::output(uint8_t* destination, int pitch, int lines, int width) const
{
    scaleDv100ToV210(m_luma.get(), m_chromaR.get(), m_chromaB.get(), destination, m_codedWidth, m_codedHeight, width,
                     lines, m_codedWidth * 2, m_codedWidth, pitch);
}
