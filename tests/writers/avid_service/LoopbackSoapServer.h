#pragma once
// A stand-in for the asset service on 127.0.0.1 (a free port), served by a thread of its own:
// each connection's request is read whole (headers, then the Content-Length body) and kept, the
// scripted reply is sent and the connection closed.

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <strings.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackSoapServer {
public:
    explicit LoopbackSoapServer(std::string reply) : m_reply(std::move(reply))
    {
        m_listener = listenOnLoopback(m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackSoapServer()
    {
        ::shutdown(m_listener, SHUT_RDWR); // wakes the accept
        m_thread.join();
        ::close(m_listener);
    }
    LoopbackSoapServer(const LoopbackSoapServer&) = delete;
    LoopbackSoapServer& operator=(const LoopbackSoapServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/services/Assets"; }
    // The requests answered so far, raw.
    std::vector<std::string> requests() const
    {
        std::lock_guard hold(m_lock);
        return m_requests;
    }
    size_t answered() const { return m_answered.load(); }

private:
    void serve()
    {
        for (;;) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            std::string request = readRequest(connection);
            {
                std::lock_guard hold(m_lock);
                m_requests.push_back(std::move(request));
            }
            sendAll(connection, m_reply);
            ::close(connection);
            ++m_answered;
        }
    }

    // The headers, then as many body bytes as Content-Length gives (at most 16 MiB).
    static std::string readRequest(int connection)
    {
        std::string request;
        size_t wanted = std::string::npos;
        char block[65536];
        while (request.size() < wanted) {
            const ssize_t got = ::recv(connection, block, sizeof block, 0);
            if (got <= 0)
                break;
            request.append(block, size_t(got));
            const size_t end = request.find("\r\n\r\n");
            if (wanted == std::string::npos && end != std::string::npos)
                wanted = end + 4 + std::min<size_t>(contentLength(request.substr(0, end)), size_t(16) << 20);
        }
        return request;
    }

    static size_t contentLength(const std::string& headers)
    {
        for (size_t at = 0; (at = headers.find("\r\n", at)) != std::string::npos;) {
            at += 2;
            if (strncasecmp(headers.c_str() + at, "Content-Length:", 15) == 0)
                return std::strtoul(headers.c_str() + at + 15, nullptr, 10);
        }
        return 0;
    }

    static void sendAll(int connection, const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t put = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                return;
            sent += size_t(put);
        }
    }

    const std::string m_reply;
    int m_listener = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::atomic<size_t> m_answered{0};
    std::thread m_thread;
};

// An HTTP reply with a text/xml body.
inline std::string httpReply(const char* status, const std::string& body)
{
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}
