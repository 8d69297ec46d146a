#pragma once
// A controller that speaks AMP to a server on 127.0.0.1, for the deck-control tests.

#include "../support/Waiting.h"

#include <arpa/inet.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

inline const std::string kBindFrame = "CRAT00011\n";
inline const std::string kPlayFrame = "CMDS00042001\n";

// A controller on 127.0.0.1; every read waits for the server, bounded only against a hang.
class AmpPeer {
public:
    // A `receiveBuffer` size other than 0 keeps the socket's room for replies that small.
    explicit AmpPeer(uint16_t port, int receiveBuffer = 0) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        if (receiveBuffer != 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(port);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~AmpPeer() { ::close(m_fd); }
    AmpPeer(const AmpPeer&) = delete;
    AmpPeer& operator=(const AmpPeer&) = delete;

    bool connected() const { return m_connected; }
    bool send(const std::string& text) const
    {
        return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // `count` characters, fewer when the server closes first.
    std::string read(size_t count) const { return readUpTo(count); }
    // Everything up to the server's close.
    std::string readToClose() const { return readUpTo(std::string::npos); }
    // Sends the CRAT of channel 1 and returns the reply: "1001\n" once bound, "" when closed at once.
    std::string bind() const { return send(kBindFrame) ? read(5) : "not sent"; }

private:
    std::string readUpTo(size_t count) const
    {
        std::string text;
        char buffer[256];
        while (text.size() < count) {
            pollfd wait{m_fd, POLLIN, 0};
            if (::poll(&wait, 1, kMustSucceedMs) != 1)
                break;
            const ssize_t received = ::recv(m_fd, buffer, std::min(sizeof buffer, count - text.size()), 0);
            if (received <= 0)
                break;
            text.append(buffer, static_cast<size_t>(received));
        }
        return text;
    }

    int m_fd;
    bool m_connected = false;
};

