#pragma once
// Readers over an InputFile that its owner opens and closes.
// CachedFileReader copies out of a 64 KiB window; whole blocks bypass it.

#include "utils/InputFile.h"

#include <cstdint>
#include <memory>

class Reader {
public:
    virtual void read(void* destination, uint32_t length) = 0;
    virtual void seek(int64_t position) = 0;
    virtual int64_t size() = 0;
    virtual ~Reader() = default;
};

class CachedFileReader : public Reader {
public:
    static constexpr uint32_t kBufferSize = 65536;

    // Positions the file at 0 and fills the window from there.
    explicit CachedFileReader(InputFile& file);
    CachedFileReader(const CachedFileReader&) = delete;
    CachedFileReader& operator=(const CachedFileReader&) = delete;

    // Bytes past the end of the file read as zeros.
    void read(void* destination, uint32_t length) override;
    void seek(int64_t position) override;
    int64_t size() override { return m_file.size; }

private:
    void fill(int64_t position);
    void readDirect(uint8_t* destination, uint32_t length);

    InputFile& m_file;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_offset = 0;
    int64_t m_windowPosition = 0;
};
