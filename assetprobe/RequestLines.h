#pragma once
// The request pipe read as lines: each line without its line feed. The end of input ends the
// last line, so a partial line is a last request.

#include <string>

class RequestLines {
public:
    explicit RequestLines(int fd) : m_fd(fd) {}
    RequestLines(const RequestLines&) = delete;
    RequestLines& operator=(const RequestLines&) = delete;

    // The next line; false at the end of input (or a read error) with nothing left.
    bool next(std::string& line);

private:
    int m_fd;
    std::string m_buffer;
    size_t m_scanned = 0; // bytes of m_buffer already searched for a line feed
};
