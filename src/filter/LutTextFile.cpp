#include "filter/LutTextFile.h"

#include "base/TessarayDbg.h"

#include <charconv>
#include <cstdint>
#include <cstring>

LutTextFile::LutTextFile(const std::string& path)
    : m_path(path)
    , m_file(std::fopen(path.c_str(), "r"))
{
}

const char* LutTextFile::nextLine()
{
    while (m_file && std::fgets(m_line, sizeof m_line, m_file.get())) {
        const char first = m_line[0];
        if (first != '\0' && first != '\n' && first != '\r' && first != '#')
            return m_line;
    }
    return nullptr;
}

bool LutTextFile::canHold(size_t entries)
{
    FILE* file = m_file.get();
    const long at = file ? std::ftell(file) : -1;
    long end = -1;
    if (at >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        end = std::ftell(file);
        std::fseek(file, at, SEEK_SET);
    }
    const uint64_t left = end > at ? uint64_t(end - at) : 0;
    if (entries <= (left + 1) / 2)
        return true;
    TSY_LOG("3D LUT %s: the %llu bytes after its header cannot hold %zu entries, not loaded", m_path.c_str(),
            static_cast<unsigned long long>(left), entries);
    return false;
}

bool parseNumbers(const char* text, double* numbers, int count)
{
    for (int i = 0; i < count; ++i)
        numbers[i] = 0;
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < count; ++i) {
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        if (at < end && *at == '+')
            ++at; // from_chars takes no plus sign
        double value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc())
            return false;
        numbers[i] = value;
        at = next;
    }
    return true;
}
