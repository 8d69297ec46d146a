/*
 * Sets up IPv4 listening sockets, accepts clients and moves bytes over them. Descriptors are owned
 * by TcpSocket, while the free functions borrow a plain fd and leave closing to its owner.
 * Failures are read from errno right after the call that failed, before another call can change
 * it. Receiving returns at once when there is nothing to read, whereas sendAll waits in poll for
 * room, watching the stop descriptor too.
 */
#include "deckctrl/TcpSocket.h"

#include "deckctrl/PollWakeup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int errorOf(int result)
{
    return result < 0 ? errno : 0;
}

} // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept
{
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void TcpSocket::close()
{
    // The member becomes -1 before the call, so a later close or the destructor does nothing.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

int createTcpSocket(TcpSocket& socket)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return errno;
    // The move assignment closes whatever socket the caller's object held; on failure above, that
    // socket is left alone.
    socket = TcpSocket(fd);
    return 0;
}

int setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return errno;
    // F_SETFL replaces the whole set of status flags, so the present ones are passed along with
    // the new one.
    return errorOf(::fcntl(fd, F_SETFL, flags | O_NONBLOCK));
}

int bindTcp(int fd, in_addr address, uint16_t port)
{
    const int reuse = 1;
    // Must come before bind, which is where the option is looked at.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) < 0)
        return errno;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = address;
    local.sin_port = htons(port);
    return errorOf(::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local));
}

int listenTcp(int fd, int backlog)
{
    return errorOf(::listen(fd, backlog));
}

uint16_t localPort(int fd)
{
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) < 0)
        return 0;
    return ntohs(local.sin_port);
}

TcpSocket acceptTcp(int fd, sockaddr_in& peer, int& error)
{
    socklen_t size = sizeof peer;
    // On Linux an accepted socket does not inherit O_NONBLOCK from the listening one, so it is
    // asked for here. A failure gives -1, which makes the returned TcpSocket invalid.
    const int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    error = errorOf(client);
    return TcpSocket(client);
}

bool isTransientAcceptError(int error)
{
    switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ, since equal case labels would not build.
    case EWOULDBLOCK:
#endif
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

std::string addressText(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::string peerText(const sockaddr_in& peer)
{
    std::string text = addressText(peer.sin_addr);
    text += ':';
    text += std::to_string(ntohs(peer.sin_port));
    return text;
}

bool parseIPv4(std::string_view text, in_addr& address)
{
    if (text.size() >= INET_ADDRSTRLEN)
        return false;
    // A string_view need not end in a null character, which inet_pton relies on.
    const std::string terminated(text);
    return ::inet_pton(AF_INET, terminated.c_str(), &address) == 1;
}

ssize_t receiveSome(int fd, char* buffer, size_t size)
{
    ssize_t received;
    do {
        received = ::recv(fd, buffer, size, MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    return received;
}

bool sendAll(int fd, std::string_view bytes, const PollWakeup& stop)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // A send may take only part: if 10 of 25 bytes went, the next round offers the other
            // 15.
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        pollfd waits[2] = {{fd, POLLOUT, 0}, {stop.fd(), POLLIN, 0}};
        // An interrupted poll leads back to send. So does an error or hang-up on the socket, and
        // send then reports it.
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return false;
        if (waits[1].revents != 0)
            return false;
    }
    return true;
}
