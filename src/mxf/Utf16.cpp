#include "mxf/Utf16.h"

namespace mxf {

namespace {

// One code point from UTF-8 at `at`; false for an invalid sequence.
bool decodeUtf8(const std::string& text, size_t* at, uint32_t* codePoint)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*at);
    int extra;
    uint32_t value;
    uint32_t minimum;
    if (lead < 0x80) {
        *codePoint = lead;
        ++*at;
        return true;
    } else if ((lead & 0xe0) == 0xc0) {
        extra = 1, value = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2, value = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (*at + extra >= text.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        const uint8_t next = byte(*at + i);
        if ((next & 0xc0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3f);
    }
    if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return false;
    *codePoint = value;
    *at += 1 + extra;
    return true;
}

void appendUnit(std::vector<uint8_t>* bytes, uint32_t unit)
{
    bytes->push_back(static_cast<uint8_t>(unit >> 8));
    bytes->push_back(static_cast<uint8_t>(unit));
}

void appendUtf8(std::string* text, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        *text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *text += static_cast<char>(0xc0 | (codePoint >> 6));
        *text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        *text += static_cast<char>(0xe0 | (codePoint >> 12));
        *text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        *text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        *text += static_cast<char>(0xf0 | (codePoint >> 18));
        *text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        *text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        *text += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

} // namespace

bool utf8ToUtf16Be(const std::string& text, std::vector<uint8_t>* bytes)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2);
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint;
        if (!decodeUtf8(text, &at, &codePoint))
            return false;
        if (codePoint < 0x10000) {
            appendUnit(&out, codePoint);
        } else {
            codePoint -= 0x10000;
            appendUnit(&out, 0xd800 | (codePoint >> 10));
            appendUnit(&out, 0xdc00 | (codePoint & 0x3ff));
        }
    }
    *bytes = std::move(out);
    return true;
}

bool utf16BeToUtf8(const uint8_t* bytes, size_t count, std::string* text)
{
    if (count % 2 != 0)
        return false;
    std::string out;
    for (size_t i = 0; i < count; i += 2) {
        uint32_t unit = (uint32_t(bytes[i]) << 8) | bytes[i + 1];
        if (unit == 0)
            break;
        if (unit >= 0xdc00 && unit <= 0xdfff)
            return false;
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (i + 3 >= count)
                return false;
            const uint32_t low = (uint32_t(bytes[i + 2]) << 8) | bytes[i + 3];
            if (low < 0xdc00 || low > 0xdfff)
                return false;
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }
        appendUtf8(&out, unit);
    }
    *text = std::move(out);
    return true;
}

} // namespace mxf
