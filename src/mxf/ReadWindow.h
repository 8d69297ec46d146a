#pragma once
// A reused window of a file's bytes for readers that take essence where an index puts it: one
// read brings a content package (or its head), keys and lengths are decoded from memory, and
// an element's value is copied from the window or, where the window does not hold it, read
// straight into the caller's buffer together with the bytes after it. Where the caller knows
// where its element starts, one read brings the head into the window and the rest of the
// package straight into its buffer.
//
// What the window holds was read from the file, so a value inside it lies inside the file.

#include "mxf/MxfFile.h"

#include <cstdint>
#include <memory>

namespace mxf {

class ReadWindow {
public:
    // The most bytes read into the window at once.
    static constexpr int64_t kMaxBytes = int64_t{16} << 20;

    // Reads `count` bytes from `position` (at least a longest key and length, at most kMaxBytes).
    void fill(MxfFile& file, int64_t position, int64_t count);
    // The same for the `count` bytes from `position`, and the `restCount` bytes after them
    // straight into `rest`, in one request: the bytes that reached `rest`.
    size_t fillSplit(MxfFile& file, int64_t position, int64_t count, uint8_t* rest, size_t restCount);
    // Holds a copy of the `count` bytes of `bytes`, the file's from `position`, in place of
    // what it held.
    void assign(int64_t position, const uint8_t* bytes, size_t count);
    // The bytes the window holds from `position` (*available of them), read anew up to `end`
    // when it does not hold a longest key and length there (or as much as lies before `end`).
    const uint8_t* at(MxfFile& file, int64_t position, int64_t end, size_t* available);
    // Whether the window holds the `size` bytes from `position`.
    bool holds(int64_t position, uint64_t size) const;
    // The `size` bytes from `position` where the window holds them; null where it does not.
    const uint8_t* held(int64_t position, uint64_t size) const;
    // `size` bytes from `position` into `out`: what the window holds, then the rest from the
    // file in one read with the bytes after them up to `end`, which the window then holds.
    // False when the file gives fewer.
    bool copy(MxfFile& file, int64_t position, uint8_t* out, uint32_t size, int64_t end);
    // Forgets the bytes held.
    void clear() { m_bytes = 0; }

private:
    // Room for `size` bytes; what was held is lost when it grows.
    void reserve(size_t size);

    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_size = 0;
    int64_t m_start = 0;
    size_t m_bytes = 0;
};

} // namespace mxf
