#pragma once
// The small POSIX socket layer of the deck-control TCP servers: IPv4 stream sockets that never
// block, so that every wait is a poll which a stop wake-up can end; listen addresses that may be
// taken again at once after a restart; sends that never raise SIGPIPE. The calls that can fail
// return 0 or the errno of the failing system call, for the callers' own log lines.

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

class PollWakeup;

// An owned descriptor, closed when dropped.
class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(int fd) : m_fd(fd) {}
    TcpSocket(TcpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    ~TcpSocket() { close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void close();

private:
    int m_fd = -1;
};

// The steps of a listening socket, in this order.
int createTcpSocket(TcpSocket& socket);
int setNonBlocking(int fd);
// With SO_REUSEADDR set first. Port 0 takes a free port, which localPort tells.
int bindTcp(int fd, in_addr address, uint16_t port);
int listenTcp(int fd, int backlog);
uint16_t localPort(int fd);

// The next connection waiting on the listening socket `fd`, itself non-blocking, and its peer;
// an invalid socket when there is none, with the errno in `error` (EAGAIN: nobody is waiting).
TcpSocket acceptTcp(int fd, sockaddr_in& peer, int& error);
// accept's errors that concern one connection only (nobody waiting any more, a peer gone before
// it was taken, the network of that peer down): the caller goes on listening.
bool isTransientAcceptError(int error);

// "192.0.2.7" and "192.0.2.7:3811".
std::string addressText(in_addr address);
std::string peerText(const sockaddr_in& peer);
// A dotted IPv4 address, nothing before or after it.
bool parseIPv4(std::string_view text, in_addr& address);

// What recv gives on the non-blocking socket: the bytes read, 0 when the peer has closed, -1
// with errno set (EAGAIN: nothing left to read).
ssize_t receiveSome(int fd, char* buffer, size_t size);
// Sends every byte, waiting by poll for room in the socket; false on a send error, or as soon as
// `stop` is set (which it leaves set for its owner).
bool sendAll(int fd, std::string_view bytes, const PollWakeup& stop);
