#include "filter/MemoryFontManager.h"

#include "filter/FontKey.h"
#include "filter/MemoryFont.h"
#include "filter/MemorySymbols.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const std::array<uint8_t, 256>& transparencyTable()
{
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> entries{};
        for (int alpha = 0; alpha < 256; ++alpha) {
            // The integer square root, exactly.
            int root = int(std::sqrt(256.0 * alpha));
            while (root * root > 256 * alpha)
                --root;
            while ((root + 1) * (root + 1) <= 256 * alpha)
                ++root;
            entries[size_t(alpha)] = uint8_t(255 - root);
        }
        return entries;
    }();
    return table;
}

TextRect clampedToCanvas(const TextRect& rect, int32_t width, int32_t height)
{
    return {std::clamp(rect.left, 0, width), std::clamp(rect.top, 0, height), std::clamp(rect.right, 0, width),
            std::clamp(rect.bottom, 0, height)};
}

uint32_t convertedForBlending(uint32_t drawn, bool rgb, ColourMatrix matrix)
{
    const uint8_t transparency = transparencyOf(uint8_t(drawn >> 24));
    const uint32_t pixel = (drawn & 0x00FFFFFFu) | uint32_t(transparency) << 24;
    return !rgb && transparency != 255 ? toYCbCrForm(pixel, matrix) : pixel;
}

} // namespace

uint8_t transparencyOf(uint8_t alpha)
{
    return transparencyTable()[alpha];
}

uint32_t toYCbCrForm(uint32_t pixel, ColourMatrix matrix)
{
    // 8-bit weights with 8 fractional bits. Each chroma row's positive weight is the sum of the
    // other two, so that greys keep a neutral chroma whatever the rounding.
    struct Weights {
        int32_t yr, yg, yb, cbr, cbg, cbb, crr, crg, crb;
    };
    static const auto weightsOf = [](ColourMatrix m) {
        const LumaWeights w = lumaWeights(m);
        const double kg = 1 - w.kr - w.kb, luma = 219.0 / 255 * 256, chroma = 224.0 / 255 * 128;
        Weights k{};
        k.yr = int32_t(std::lround(luma * w.kr));
        k.yg = int32_t(std::lround(luma * kg));
        k.yb = int32_t(std::lround(luma * w.kb));
        k.cbr = int32_t(std::lround(chroma * w.kr / (1 - w.kb)));
        k.cbg = int32_t(std::lround(chroma * kg / (1 - w.kb)));
        k.cbb = k.cbr + k.cbg;
        k.crg = int32_t(std::lround(chroma * kg / (1 - w.kr)));
        k.crb = int32_t(std::lround(chroma * w.kb / (1 - w.kr)));
        k.crr = k.crg + k.crb;
        return k;
    };
    static const Weights k601 = weightsOf(ColourMatrix::Bt601), k709 = weightsOf(ColourMatrix::Bt709),
                         k2020 = weightsOf(ColourMatrix::Bt2020);
    const Weights& k = matrix == ColourMatrix::Bt709 ? k709 : matrix == ColourMatrix::Bt2020 ? k2020 : k601;
    const int32_t r = int32_t((pixel >> 16) & 0xFF);
    const int32_t g = int32_t((pixel >> 8) & 0xFF);
    const int32_t b = int32_t(pixel & 0xFF);
    const int32_t y = std::clamp(((k.yr * r + k.yg * g + k.yb * b + 128) >> 8) + 16, 16, 235);
    const int32_t cb = std::clamp(((k.cbb * b - k.cbg * g - k.cbr * r + 128) >> 8) + 128, 0, 255);
    const int32_t cr = std::clamp(((k.crr * r - k.crg * g - k.crb * b + 128) >> 8) + 128, 0, 255);
    return (pixel & 0xFF000000u) | uint32_t(y) << 16 | uint32_t(cb) << 8 | uint32_t(cr);
}

MemoryFontManager::MemoryFontManager(int32_t frameWidth, int32_t frameHeight, ColourMatrix matrix)
    : m_width(std::max(frameWidth, 0) / 2)
    , m_height(std::max(frameHeight, 0) / 2)
    , m_matrix(matrix)
{
}

MemoryFontManager::~MemoryFontManager() = default;

int32_t MemoryFontManager::init()
{
    m_canvas.assign(size_t(m_width) * size_t(m_height), 0);
    return 0;
}

TessarayFont* MemoryFontManager::getFont(const char* family, int32_t size)
{
    const uint32_t key = fontKey(family, size);
    std::unique_ptr<MemoryFont>& font = m_fonts[key];
    if (!font) {
        const MemorySymbolsList* symbols = memorySymbols();
        font = std::make_unique<MemoryFont>(symbols ? symbols->find(family, size) : nullptr,
                                            reinterpret_cast<uint8_t*>(m_canvas.data()), m_width, m_height);
    }
    return font.get();
}

void MemoryFontManager::beginDraw(const OverlayBoxes& boxes)
{
    if (m_canvas.empty())
        return;
    for (const OverlayBox& box : boxes) {
        const TextRect area = clampedToCanvas(box.rect, m_width, m_height);
        for (int32_t y = area.top; y < area.bottom; ++y) {
            uint32_t* row = m_canvas.data() + size_t(y) * size_t(m_width);
            std::fill(row + area.left, row + std::max(area.left, area.right), box.colour);
        }
    }
}

const uint8_t* MemoryFontManager::getPixels(const OverlayBoxes& rects, bool rgb)
{
    if (m_canvas.empty())
        return nullptr;
    // Boxes are one colour and glyphs few: a pixel like the one before takes its result.
    uint32_t lastDrawn = 0;
    uint32_t lastConverted = convertedForBlending(lastDrawn, rgb, m_matrix);
    const auto convert = [&](uint32_t& pixel) {
        if (pixel != lastDrawn) {
            lastDrawn = pixel;
            lastConverted = convertedForBlending(pixel, rgb, m_matrix);
        }
        pixel = lastConverted;
    };
    std::vector<TextRect> done;
    for (const OverlayBox& box : rects) {
        const TextRect area = clampedToCanvas(box.rect, m_width, m_height);
        for (int32_t y = area.top; y < area.bottom; ++y) {
            uint32_t* row = m_canvas.data() + size_t(y) * size_t(m_width);
            // A pixel under an earlier rectangle is converted already: runs between those are.
            int32_t x = area.left;
            while (x < area.right) {
                int32_t end = area.right;
                for (const TextRect& r : done) {
                    if (y < r.top || y >= r.bottom || r.right <= x)
                        continue;
                    if (r.left <= x) {
                        end = x; // x lies under r: go on past it
                        x = std::max(x, r.right);
                        break;
                    }
                    end = std::min(end, r.left);
                }
                if (end <= x)
                    continue;
                for (; x < end; ++x)
                    convert(row[x]);
            }
        }
        done.push_back(area);
    }
    return reinterpret_cast<const uint8_t*>(m_canvas.data());
}
