#pragma once
// The glyph bitmaps that burnt-in text is drawn from: one monospaced family ("Inconsolata") in
// every pixel size from 8 to 72, pre-rendered into the resource ":/fonts/Inconsolata.tyf" at
// build time. The system loads them once at start-up into a process-wide, read-only list and
// releases it at shutdown; text drawing then never touches a file or a font engine.
//
// A glyph is width x size pixels of 4 bytes (blue, green, red, alpha), rows top to bottom. The
// alpha is coverage; the grey colour bytes matter too, as the fonts combine them with the text
// colour.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QByteArray;

struct SymbolInfo {
    uint32_t offset = 0; // of the glyph's first pixel in its set's pixel block
    uint32_t width = 0;  // pixels
};

class MemorySymbolSet {
public:
    MemorySymbolSet(int32_t size, std::map<uint16_t, SymbolInfo> glyphs, std::vector<uint8_t> pixels);

    // The glyph's first pixel with its width and height (the set's size), or null with the
    // outputs left as they were for a code without a glyph.
    const uint8_t* glyph(int32_t code, uint32_t& width, uint32_t& height) const;
    int32_t size() const { return m_size; }
    size_t glyphCount() const { return m_glyphs.size(); }

private:
    int32_t m_size;
    std::map<uint16_t, SymbolInfo> m_glyphs;
    std::vector<uint8_t> m_pixels;
};

class MemorySymbolsList {
public:
    explicit MemorySymbolsList(std::map<uint32_t, std::unique_ptr<MemorySymbolSet>> sets);

    // The set of the family (a case-sensitive name) at that size, or null.
    const MemorySymbolSet* find(const char* name, int32_t size) const;
    size_t setCount() const { return m_sets.size(); }

private:
    std::map<uint32_t, std::unique_ptr<MemorySymbolSet>> m_sets;
};

inline constexpr int32_t kSmallestGlyphSize = 8;
inline constexpr int32_t kLargestGlyphSize = 72;
inline constexpr const char* kBurnInFontFamily = "Inconsolata";

// Reads the resource and makes its list the process-wide one; false, with the reason logged,
// when the resource is missing, damaged or lacks a size from 8 to 72.
bool loadMemorySymbols();
// The process-wide list, or null before a successful load and after the release.
const MemorySymbolsList* memorySymbols();
// Called once at shutdown, when no font uses the glyph sets any more.
void releaseMemorySymbols();

// The list held by a resource file's bytes (its compressed envelope), or null with the reason
// logged under the family name. Every glyph lies wholly inside its set's pixel block.
std::unique_ptr<MemorySymbolsList> parseMemorySymbols(const QByteArray& envelope, const char* family);
