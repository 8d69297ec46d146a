#pragma once
// A VDCP controller on 127.0.0.1 for the TCP transport's tests.

#include "VdcpFakes.h"
#include "../support/Waiting.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

// Every read waits for the port, bounded only against a hang.
class VdcpTcpPeer {
public:
    explicit VdcpTcpPeer(uint16_t port) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // Small socket buffers, so that a test which never reads fills the connection soon.
        const int bufferSize = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(port);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~VdcpTcpPeer() { ::close(m_fd); }
    VdcpTcpPeer(const VdcpTcpPeer&) = delete;
    VdcpTcpPeer& operator=(const VdcpTcpPeer&) = delete;

    bool connected() const { return m_connected; }
    bool send(const VdcpBytes& bytes) const
    {
        // Never waits for room: a test that fills the connection ends when it is full.
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(bytes.size());
    }
    // `count` bytes, fewer when the port closes first.
    VdcpBytes receive(size_t count) const
    {
        VdcpBytes bytes;
        uint8_t buffer[256];
        while (bytes.size() < count && ready(int(kMustSucceedMs))) {
            const ssize_t got = ::recv(m_fd, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }
    // True when the port has closed or reset the connection (after whatever it still had to say).
    bool closedByPort() const
    {
        uint8_t byte;
        return ready(int(kMustSucceedMs)) && ::recv(m_fd, &byte, 1, 0) <= 0;
    }
    // True when nothing arrives within kNothingHappensMs.
    bool quiet() const { return !ready(int(kNothingHappensMs)); }
    // True when there is room to send within kNothingHappensMs.
    bool writable() const { return ready(int(kNothingHappensMs), POLLOUT); }

private:
    bool ready(int ms, short events = POLLIN) const
    {
        pollfd wait{m_fd, events, 0};
        return ::poll(&wait, 1, ms) == 1;
    }

    int m_fd;
    bool m_connected = false;
};

