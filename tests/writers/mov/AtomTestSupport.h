#pragma once
// A Writer and a Reader over memory, so tests see exactly the bytes atoms write, and helpers
// to read big-endian fields and atom types back.

#include "utils/CachedFileReader.h"
#include "utils/CachedFileWriter.h"
#include "writers/mov/MovAtom.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class MemoryWriter : public Writer {
public:
    std::vector<uint8_t> bytes;
    int calls = 0;
    int failFromCall = -1; // the first write call (0-based) that fails, and all later ones

    bool write(const void* data, uint32_t length) override
    {
        const bool fails = failFromCall >= 0 && calls >= failFromCall;
        ++calls;
        if (fails)
            return false;
        if (m_position + length > int64_t(bytes.size()))
            bytes.resize(size_t(m_position + length));
        if (length)
            memcpy(bytes.data() + m_position, data, length);
        m_position += length;
        return true;
    }
    int64_t position() override { return m_position; }
    int64_t size() override { return int64_t(bytes.size()); }
    void seek(int64_t position) override { m_position = position; }
    bool seekToEnd() override
    {
        m_position = int64_t(bytes.size());
        return true;
    }
    int setPosition(int64_t position) override
    {
        bytes.resize(size_t(position));
        m_position = position;
        return 0;
    }

private:
    int64_t m_position = 0;
};

class MemoryReader : public Reader {
public:
    explicit MemoryReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    void read(void* destination, uint32_t length) override
    {
        auto* out = static_cast<uint8_t*>(destination);
        for (uint32_t i = 0; i < length; ++i, ++m_position)
            out[i] = m_position < int64_t(m_bytes.size()) ? m_bytes[size_t(m_position)] : 0;
    }
    void seek(int64_t position) override { m_position = position; }
    int64_t size() override { return int64_t(m_bytes.size()); }

private:
    const std::vector<uint8_t>& m_bytes;
    int64_t m_position = 0;
};

// The bytes an atom writes on its own.
inline std::vector<uint8_t> bytesOf(MovAtom& atom)
{
    MemoryWriter writer;
    atom.write(writer);
    return writer.bytes;
}

inline uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

inline uint16_t be16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) << 8 | b.at(at + 1)); }

inline std::string text4(const std::vector<uint8_t>& b, size_t at)
{
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// The big-endian 32-bit words of bytes [at, at + 4 * count).
inline std::vector<uint32_t> words(const std::vector<uint8_t>& b, size_t at, size_t count)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(be32(b, at + 4 * i));
    return out;
}

// The types of the atoms that follow one another from `at` to `end`.
inline std::vector<std::string> atomTypes(const std::vector<uint8_t>& b, size_t at, size_t end)
{
    std::vector<std::string> types;
    while (at + 4 <= end) {
        const uint32_t size = be32(b, at);
        if (size == 0) {
            types.push_back("empty");
            at += 4;
            continue;
        }
        if (size < 8 || at + 8 > end)
            break;
        types.push_back(text4(b, at + 4));
        at += size;
    }
    return types;
}
