/*
 * Converts wide text to UTF-8 one character at a time, and widens 8-bit text byte by byte without
 * decoding it, so the two conversions undo each other only for 7-bit text.
 */
#include "base/WideString.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char32_t scalarValue(wchar_t wide)
{
    // A signed 64-bit value holds any wchar_t, whether that type is signed or not, so the range
    // test below also catches negative values.
    const auto value = static_cast<int64_t>(wide);
    if (value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacement;
    return static_cast<char32_t>(value);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string wideToStdString(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p)
        appendUtf8(out, scalarValue(*p));
    return out;
}

std::wstring toStdWString(const char* text)
{
    return text ? std::wstring(text, text + std::strlen(text)) : std::wstring();
}
