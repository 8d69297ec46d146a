#include "filter/MemorySymbols.h"

#include "base/TessarayDbg.h"
#include "filter/FontKey.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <set>

namespace {

// The shipped resource inflates to about 48 MB; an envelope that claims far more is damaged.
constexpr uint32_t kMaxStreamBytes = 128u << 20;

std::unique_ptr<MemorySymbolsList>& processList()
{
    static std::unique_ptr<MemorySymbolsList> list;
    return list;
}

// The stream inside the envelope: a big-endian length, then zlib data of exactly that many
// bytes once inflated. A damaged envelope gives nothing, never more than it claims.
QByteArray inflateEnvelope(const QByteArray& envelope)
{
    if (envelope.size() < 4)
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(envelope.constData());
    const uint32_t length = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    if (length == 0 || length > kMaxStreamBytes)
        return {};
    // The output grows with what really inflates, so a short damaged envelope that claims a
    // large stream costs no more memory than it yields.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = const_cast<Bytef*>(bytes + 4);
    z.avail_in = uInt(envelope.size() - 4);
    QByteArray stream;
    int result = Z_OK;
    // One byte of room beyond the claimed length lets zlib reach the stream's end (and tells an
    // overlong stream).
    while (result == Z_OK && uint32_t(stream.size()) <= length) {
        const int done = stream.size();
        const int grown = int(std::min<uint64_t>(uint64_t(length) + 1, std::max<uint64_t>(uint64_t(done) * 2, 1u << 16)));
        stream.resize(grown);
        z.next_out = reinterpret_cast<Bytef*>(stream.data() + done);
        z.avail_out = uInt(grown - done);
        result = inflate(&z, Z_NO_FLUSH);
        stream.resize(grown - int(z.avail_out));
    }
    const bool complete = result == Z_STREAM_END && z.total_out == length;
    inflateEnd(&z);
    if (!complete)
        return {};
    return stream;
}

struct ReadSet {
    int32_t size = 0;
    std::map<uint16_t, SymbolInfo> glyphs;
    std::vector<uint8_t> pixels;
};

// A glyph whose bitmap would reach beyond its set's pixel block is dropped: drawing it would
// read outside the block.
void dropGlyphsOutsideBlock(ReadSet& set)
{
    const uint64_t blockBytes = set.pixels.size();
    std::erase_if(set.glyphs, [&](const auto& entry) {
        const uint64_t bytes = uint64_t(entry.second.width) * uint64_t(uint32_t(set.size)) * 4;
        return entry.second.offset > blockBytes || bytes > blockBytes - entry.second.offset;
    });
}

bool readSet(QDataStream& in, ReadSet& set, const char* family)
{
    uint32_t size = 0;
    quint64 glyphCount = 0;
    in >> size >> glyphCount;
    set.size = int32_t(size);
    for (quint64 i = 0; i < glyphCount; ++i) {
        char code[2];
        if (in.readRawData(code, 2) != 2) {
            TSY_LOG("Error: MemorySymbolsList: font reading error. Font name: %s, size: %d", family, set.size);
            return false;
        }
        SymbolInfo info;
        in >> info.offset >> info.width;
        set.glyphs[uint16_t(uint8_t(code[0]) | uint8_t(code[1]) << 8)] = info;
    }
    quint64 blockLength = 0;
    in >> blockLength;
    // The length is checked against the bytes really left before anything is allocated.
    const qint64 left = in.device()->size() - in.device()->pos();
    if (in.status() != QDataStream::Ok || blockLength > quint64(std::max<qint64>(left, 0))) {
        TSY_LOG("Error: MemorySymbolsList: font reading error. Font name: %s, size: %d", family, set.size);
        return false;
    }
    set.pixels.resize(size_t(blockLength));
    if (blockLength && in.readRawData(reinterpret_cast<char*>(set.pixels.data()), int(blockLength)) != int(blockLength)) {
        TSY_LOG("Error: MemorySymbolsList: font reading error. Font name: %s, size: %d", family, set.size);
        return false;
    }
    dropGlyphsOutsideBlock(set);
    return true;
}

} // namespace

MemorySymbolSet::MemorySymbolSet(int32_t size, std::map<uint16_t, SymbolInfo> glyphs, std::vector<uint8_t> pixels)
    : m_size(size)
    , m_glyphs(std::move(glyphs))
    , m_pixels(std::move(pixels))
{
}

const uint8_t* MemorySymbolSet::glyph(int32_t code, uint32_t& width, uint32_t& height) const
{
    if (code < 0 || code > 0xFFFF)
        return nullptr;
    const auto found = m_glyphs.find(uint16_t(code));
    if (found == m_glyphs.end())
        return nullptr;
    width = found->second.width;
    height = uint32_t(m_size);
    return m_pixels.data() + found->second.offset;
}

MemorySymbolsList::MemorySymbolsList(std::map<uint32_t, std::unique_ptr<MemorySymbolSet>> sets)
    : m_sets(std::move(sets))
{
}

const MemorySymbolSet* MemorySymbolsList::find(const char* name, int32_t size) const
{
    const auto found = m_sets.find(fontKey(name, size));
    return found == m_sets.end() ? nullptr : found->second.get();
}

std::unique_ptr<MemorySymbolsList> parseMemorySymbols(const QByteArray& envelope, const char* family)
{
    const QByteArray stream = inflateEnvelope(envelope);
    QDataStream in(stream);
    in.setByteOrder(QDataStream::BigEndian);
    quint64 setCount = 0;
    in >> setCount;
    std::vector<ReadSet> kept;
    std::set<int32_t> sizesFound;
    for (quint64 i = 0; i < setCount; ++i) {
        ReadSet set;
        if (!readSet(in, set, family))
            return nullptr;
        if (set.size < kSmallestGlyphSize || set.size > kLargestGlyphSize)
            continue;
        sizesFound.insert(set.size);
        kept.push_back(std::move(set));
    }
    if (sizesFound.size() < size_t(kLargestGlyphSize - kSmallestGlyphSize + 1)) {
        for (int32_t size = kSmallestGlyphSize; size <= kLargestGlyphSize; ++size) {
            if (!sizesFound.contains(size))
                TSY_LOG("Error: MemorySymbolsList: not all sizes have been found. Font name: %s. Size %d is required",
                        family, size);
        }
        return nullptr;
    }
    std::map<uint32_t, std::unique_ptr<MemorySymbolSet>> sets;
    for (ReadSet& set : kept)
        sets[fontKey(kBurnInFontFamily, set.size)] =
            std::make_unique<MemorySymbolSet>(set.size, std::move(set.glyphs), std::move(set.pixels));
    return std::make_unique<MemorySymbolsList>(std::move(sets));
}

bool loadMemorySymbols()
{
    Q_INIT_RESOURCE(fonts);
    QFile file(QStringLiteral(":/fonts/Inconsolata.tyf"));
    if (!file.open(QIODevice::ReadOnly)) {
        TSY_LOG("Error: MemorySymbolsList: cannot open resource file for font: %s", kBurnInFontFamily);
        return false;
    }
    const QByteArray envelope = file.readAll();
    file.close();
    std::unique_ptr<MemorySymbolsList> list = parseMemorySymbols(envelope, kBurnInFontFamily);
    if (!list)
        return false;
    processList() = std::move(list);
    return true;
}

const MemorySymbolsList* memorySymbols()
{
    return processList().get();
}

void releaseMemorySymbols()
{
    processList().reset();
}
