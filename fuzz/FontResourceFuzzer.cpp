// The burn-in font resource: the input's first byte chooses whether the rest is a whole resource
// (compressed envelope and all) or the stream inside it, which is then wrapped as the generator
// wraps it. Every glyph set that loads draws a text through a memory font into a small canvas,
// so a glyph reaching outside its pixel block would be read.

#include "FuzzSupport.h"

#include "filter/MemoryFont.h"
#include "filter/MemorySymbols.h"

#include <QByteArray>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QByteArray envelope = data[0] & 1 ? qCompress(rest, 1) : rest;
    const std::unique_ptr<MemorySymbolsList> list = parseMemorySymbols(envelope, kBurnInFontFamily);
    if (!list)
        return 0;
    FUZZ_CHECK(list->setCount() >= 65);
    std::vector<uint32_t> canvas(64 * 32);
    for (int32_t fontSize = kSmallestGlyphSize; fontSize <= kLargestGlyphSize; ++fontSize) {
        const MemorySymbolSet* set = list->find(kBurnInFontFamily, fontSize);
        FUZZ_CHECK(set && set->size() == fontSize);
        MemoryFont font(set, reinterpret_cast<uint8_t*>(canvas.data()), 64, 32);
        font.drawText(" AB~\n\x7F", {0, 0, 64, 32}, 0xFFFFFFFF);
    }
    return 0;
}
