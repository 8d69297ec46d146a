#pragma once
// A JPEG 2000 codestream held in memory, handed to OpenJPEG as its input stream: reads copy at
// most the bytes that remain, skips and seeks move within the codestream only.

#include <cstddef>
#include <cstdint>

typedef void* opj_stream_t;

class J2kMemorySource {
public:
    J2kMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // A new OpenJPEG stream reading this source, which must outlive it; null when OpenJPEG has
    // no memory. The caller destroys it with opj_stream_destroy.
    opj_stream_t* createStream();

    size_t read(uint8_t* out, size_t count);
    bool seek(size_t position);
    size_t position() const { return m_position; }
    size_t size() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};
