#pragma once
// A reader with a 128 KiB window that hands out pointers into its buffer, so that parsers
// read headers and small records in place. A request is cut to what the file still holds
// (and to the window size); the caller sees the cut through the returned length. Stretches of
// a window or more (pictures) are read with readAt() straight into the caller's memory.

#include "utils/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CachedReaderBase {
public:
    virtual const uint8_t* peek(uint32_t& length) = 0;
    virtual const uint8_t* read(uint32_t& length) = 0;
    virtual void seek(int64_t position) = 0;
    virtual int64_t position() = 0;
    virtual int64_t size() = 0;
    // Exactly `length` bytes at `position` into `out`; false when the file holds fewer.
    virtual bool readAt(int64_t position, uint8_t* out, size_t length) = 0;
    virtual ~CachedReaderBase() = default;
};

class CachedReader : public CachedReaderBase {
public:
    static constexpr int32_t kBufferSize = 131072;

    explicit CachedReader(InputFile* file = nullptr);
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Attaches another file and starts at offset 0.
    void setFile(InputFile* file);

    // `length` bytes at the current position, valid until the next call; `length` is lowered
    // when fewer bytes are left. read() also advances past them.
    const uint8_t* peek(uint32_t& length) override;
    const uint8_t* read(uint32_t& length) override;
    void seek(int64_t position) override;
    int64_t position() override { return m_windowPosition + m_offset; }
    int64_t size() override { return m_size; }
    // Shorter than the window: copied out of it (refilled there when needed), which leaves the
    // position after the bytes. Longer: read from the file into `out` once, not into the window
    // and out again; the window and the position stay as they were.
    bool readAt(int64_t position, uint8_t* out, size_t length) override;

private:
    InputFile* m_file = nullptr;
    std::unique_ptr<uint8_t[]> m_buffer;
    int32_t m_valid = 0;
    int32_t m_offset = 0;
    int64_t m_size = 0;
    int64_t m_windowPosition = 0;
};
