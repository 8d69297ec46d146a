#pragma once
// The byte sink of the AVI writer. It appends at the end of a file through the descriptor:
// small pieces (chunk headers, index entries) are gathered and written together, large pieces
// (pictures) go straight to the file. A commit tells whether everything since the last commit
// reached the file; after a failed one, rollBack cuts the file back to the last committed end,
// so that a full or removed disk never leaves a torn chunk behind the frames already written.
// Values already placed (sizes, counts) are patched in place, in the file or in what is
// gathered.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AviFileOutput {
public:
    AviFileOutput() = default;
    ~AviFileOutput() { close(); }
    AviFileOutput(const AviFileOutput&) = delete;
    AviFileOutput& operator=(const AviFileOutput&) = delete;

    // Creates the file, or truncates one already there; false (errno kept) when it cannot be
    // opened. created() tells which.
    bool open(const std::string& path);
    bool created() const { return m_created; }
    // Closes without writing what is gathered: commit first.
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Where the next appended byte goes.
    int64_t end() const { return m_written + int64_t(m_gathered.size()); }
    // The end of the file as of the last successful commit.
    int64_t committedEnd() const { return m_committed; }

    void put(const void* data, size_t length);
    void putZeros(size_t length);
    void putFourCC(const char* code) { put(code, 4); }
    void put16(uint16_t value);
    void put32(uint32_t value);
    void put64(uint64_t value);
    // Overwrites bytes already appended (in the file or still gathered).
    void patch(int64_t position, const void* data, size_t length);
    void patch32(int64_t position, uint32_t value);

    // Writes what is gathered; true when every write and patch since the last commit or
    // rollBack succeeded.
    bool commit();
    // Drops what is gathered and cuts the file back to the last committed end (as far as the
    // medium lets it); clears the failure.
    void rollBack();

private:
    void writeAt(int64_t position, const void* data, size_t length);
    void flushGathered();

    int m_fd = -1;
    int64_t m_written = 0; // bytes handed to the file (the gathered ones follow)
    int64_t m_committed = 0;
    std::vector<uint8_t> m_gathered;
    bool m_failed = false;
    bool m_created = false;
};
