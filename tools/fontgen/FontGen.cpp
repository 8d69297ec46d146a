// Renders a monospaced font into the bitmap font resource: glyph sets of sizes 8 to 72, each
// holding the printable ASCII codes 32 to 126 as white glyphs of 16 coverage levels in cells
// of the fixed width per size that text layout depends on, size pixels tall with one
// baseline per set. Usage: tsy_fontgen <font file> <resource file to write>

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kFirstSize = 8;
constexpr int kLastSize = 72;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 126;
constexpr int kGlyphsPerSet = kLastCode - kFirstCode + 1;

// Cell width per size from 8 to 72: the layout of every burn-in is measured in these.
constexpr std::array<uint32_t, kLastSize - kFirstSize + 1> kCellWidths = {
    5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16,
    16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 26,
    26, 27, 28, 28, 28, 29, 30, 30, 30, 31, 31, 32, 33, 33, 34, 34, 35, 35, 36, 36, 37};

// The 16 coverage levels as (grey, alpha): the grey runs brighter than the premultiplied
// value, which the text drawing relies on when it combines glyph and text colour.
constexpr std::array<std::array<uint8_t, 2>, 16> kLevels = {{{0, 0},
                                                             {104, 42},
                                                             {124, 60},
                                                             {140, 77},
                                                             {154, 93},
                                                             {167, 109},
                                                             {178, 124},
                                                             {189, 140},
                                                             {199, 155},
                                                             {208, 170},
                                                             {217, 185},
                                                             {225, 199},
                                                             {233, 213},
                                                             {240, 226},
                                                             {248, 241},
                                                             {255, 255}}};

struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FontFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// One glyph into its cell of `width` x `size` BGRA pixels. The font is scaled so that its
// ascent plus descent fills the cell height; the glyph is centred on its advance.
bool renderGlyph(FT_Face face, int code, int size, uint32_t width, int baseline, uint8_t* cell)
{
    if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int advance = int(slot->advance.x >> 6);
    const int left = (int(width) - advance) / 2 + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + int(row);
        if (y < 0 || y >= size)
            continue;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= int(width))
                continue;
            const uint8_t coverage = bitmap.buffer[row * unsigned(bitmap.pitch) + column];
            const auto& level = kLevels[(coverage * 15 + 127) / 255];
            uint8_t* pixel = cell + (size_t(y) * width + size_t(x)) * 4;
            pixel[0] = pixel[1] = pixel[2] = level[0];
            pixel[3] = level[1];
        }
    }
    return true;
}

bool writeSet(FT_Face face, int size, QDataStream& out)
{
    const uint32_t width = kCellWidths[size - kFirstSize];
    const double ascent = double(face->ascender);
    const double extent = ascent - double(face->descender);
    // Character height in 26.6 points at 72 dpi, that is in pixels.
    const FT_F26Dot6 height = FT_F26Dot6(std::lround(size * 64.0 * face->units_per_EM / extent));
    if (FT_Set_Char_Size(face, 0, height, 72, 72) != 0)
        return false;
    const int baseline = int(std::lround(size * ascent / extent));

    const size_t glyphBytes = size_t(width) * size_t(size) * 4;
    std::vector<uint8_t> block(size_t(kGlyphsPerSet - 1) * size_t(size) * size_t(size) * 4, 0);
    out << uint32_t(size) << quint64(kGlyphsPerSet);
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        // Codes 33 to 126 in order, the space last.
        const uint32_t slot = code == kFirstCode ? kGlyphsPerSet - 1 : uint32_t(code - kFirstCode - 1);
        const uint32_t offset = uint32_t(slot * glyphBytes);
        if (offset + glyphBytes > block.size())
            return false;
        if (code != kFirstCode && !renderGlyph(face, code, size, width, baseline, block.data() + offset))
            return false;
        const char codeBytes[2] = {char(code & 0xFF), char(code >> 8)};
        out.writeRawData(codeBytes, 2);
        out << offset << width;
    }
    out << quint64(block.size());
    out.writeRawData(reinterpret_cast<const char*>(block.data()), int(block.size()));
    return out.status() == QDataStream::Ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font file> <resource file>\n", argv[0]);
        return 2;
    }
    FontFace font;
    if (FT_Init_FreeType(&font.library) != 0 || FT_New_Face(font.library, argv[1], 0, &font.face) != 0) {
        std::fprintf(stderr, "%s: cannot open font %s\n", argv[0], argv[1]);
        return 1;
    }
    QByteArray stream;
    {
        QDataStream out(&stream, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out << quint64(kLastSize - kFirstSize + 1);
        for (int size = kFirstSize; size <= kLastSize; ++size) {
            if (!writeSet(font.face, size, out)) {
                std::fprintf(stderr, "%s: cannot render size %d of %s\n", argv[0], size, argv[1]);
                return 1;
            }
        }
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray envelope = qCompress(stream, 9);
    if (!file.open(QIODevice::WriteOnly) || file.write(envelope) != envelope.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
