#pragma once
// The media data of one movie: an "mdat" header of size 0 (extending to the end of the file,
// so it is never rewritten) opened right after the movie atom, then every chunk of every track
// appended at the end of the data.
//
// It also keeps the settled end: the end of the data up to which every byte is known to have
// reached the file. Every append first writes out what the writer holds; while that succeeds,
// all data before the append has reached the file. After a failed write (a full disk) the
// settled end stays where the last good write left it, so that the tables written at the end
// describe only chunks the file really holds.
//
// One track may keep a chunk open: it writes the chunk's samples at the end of the data as
// they come, so nothing else may be appended meanwhile. The other tracks hold the chunks they
// close during that time; when the open chunk closes, the movie's placer appends them.

#include <cstdint>
#include <functional>

class Writer;

class MdatWriter {
public:
    explicit MdatWriter(Writer& writer) : m_writer(writer) {}

    bool start();
    // Moves to the end of the data first: table updates leave the writer inside the movie atom.
    bool append(const void* data, uint32_t length);
    // The end of the data (flushes the writer).
    int64_t endOffset();
    // Writes out what the writer holds; true when everything appended so far reached the file.
    bool settle();
    int64_t settledEnd() const { return m_settledEnd; }

    // Called when an open chunk closes, to append what the other tracks held meanwhile.
    void setPlacer(std::function<bool()> placer) { m_placer = std::move(placer); }
    void openChunk() { m_chunkOpen = true; }
    bool chunkOpen() const { return m_chunkOpen; }
    // Ends the open chunk and runs the placer; false when an append of it failed.
    bool closeChunk();

    Writer& writer() const { return m_writer; }
    int64_t headerOffset() const { return m_headerOffset; }

private:
    Writer& m_writer;
    int64_t m_headerOffset = 0;
    int64_t m_settledEnd = 0;
    bool m_chunkOpen = false;
    std::function<bool()> m_placer;
};
