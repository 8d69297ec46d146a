#pragma once
// A character stream buffer over a file descriptor, so that standard streams can
// talk through pipes (the main program and its media-scanning helper use one in each
// direction). Buffers of 4096 bytes are allocated on first use.

#include <memory>
#include <streambuf>

class FdStreambuf : public std::streambuf {
public:
    FdStreambuf() = default;
    ~FdStreambuf() override;
    FdStreambuf(const FdStreambuf&) = delete;
    FdStreambuf& operator=(const FdStreambuf&) = delete;

    // Attaches a descriptor (-1 detaches). A held descriptor is synced and closed first;
    // attaching the one already held changes nothing.
    void setFd(int descriptor);
    int fd() const { return m_fd; }

    static constexpr int kBufferSize = 4096;

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    int sync() override;

private:
    int m_fd = -1;
    std::unique_ptr<char[]> m_readBuffer;
    std::unique_ptr<char[]> m_writeBuffer;
};
