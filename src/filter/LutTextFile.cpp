#include "filter/LutTextFile.h"

#include <charconv>
#include <cstring>

LutTextFile::LutTextFile(const std::string& path)
    : m_file(std::fopen(path.c_str(), "r"))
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
