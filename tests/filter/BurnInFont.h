#pragma once
// The built-in burn-in font, loaded once for the whole test program as the system loads it at
// start-up, and font resources made by hand for the loader's own tests.

#include "filter/MemorySymbols.h"

#include <QByteArray>
#include <QDataStream>

#include <gtest/gtest.h>

#include <vector>

inline const MemorySymbolsList& burnInFont()
{
    static const bool loaded = loadMemorySymbols();
    EXPECT_TRUE(loaded);
    return *memorySymbols();
}

// One glyph set of a hand-made resource: `glyphs` codes from 65 on, each `width` pixels wide
// and `size` tall, all opaque white.
struct HandMadeSet {
    uint32_t size;
    uint32_t width = 2;
    int glyphs = 2;
};

inline QByteArray handMadeStream(const std::vector<HandMadeSet>& sets)
{
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << quint64(sets.size());
    for (const HandMadeSet& set : sets) {
        const uint32_t glyphBytes = set.width * set.size * 4;
        out << set.size << quint64(set.glyphs);
        for (int i = 0; i < set.glyphs; ++i) {
            const char code[2] = {char(65 + i), 0};
            out.writeRawData(code, 2);
            out << uint32_t(i) * glyphBytes << set.width;
        }
        const QByteArray block(int(glyphBytes) * set.glyphs, char(0xFF));
        out << quint64(block.size());
        out.writeRawData(block.constData(), block.size());
    }
    return stream;
}

inline std::vector<HandMadeSet> everySize(int from = 8, int to = 72)
{
    std::vector<HandMadeSet> sets;
    for (int size = from; size <= to; ++size)
        sets.push_back({uint32_t(size)});
    return sets;
}
