#pragma once
// The media data of one movie: an "mdat" header of size 0 (extending to the end of the file,
// so it is never rewritten) opened right after the movie atom, then every chunk of every track
// appended at the end of the data.

#include <cstdint>

class Writer;

class MdatWriter {
public:
    explicit MdatWriter(Writer& writer) : m_writer(writer) {}

    bool start();
    // Moves to the end of the data first: table updates leave the writer inside the movie atom.
    bool append(const void* data, uint32_t length);
    // The end of the data (flushes the writer).
    int64_t endOffset();

    Writer& writer() const { return m_writer; }
    int64_t headerOffset() const { return m_headerOffset; }

private:
    Writer& m_writer;
    int64_t m_headerOffset = 0;
};
