#pragma once
// A TLS peer on 127.0.0.1 (a free port) whose certificate, made for "127.0.0.1" when the server
// starts, no authority has signed. A thread of its own takes one connection, offers the
// certificate and keeps whatever application data arrives after the handshake.

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class UntrustedTlsServer {
public:
    UntrustedTlsServer()
    {
        m_key = EVP_EC_gen("P-256");
        m_certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_certificate), 3600);
        X509_set_pubkey(m_certificate, m_key);
        X509_NAME* name = X509_get_subject_name(m_certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(m_certificate, name);
        X509_sign(m_certificate, m_key, EVP_sha256());
        m_context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_context, m_certificate);
        SSL_CTX_use_PrivateKey(m_context, m_key);

        m_listener = listenOnLoopback(m_port);
        m_thread = std::thread([this] { serveOne(); });
    }
    ~UntrustedTlsServer()
    {
        ::shutdown(m_listener, SHUT_RDWR); // wakes the accept when no client came
        m_thread.join();
        ::close(m_listener);
        SSL_CTX_free(m_context);
        X509_free(m_certificate);
        EVP_PKEY_free(m_key);
    }
    UntrustedTlsServer(const UntrustedTlsServer&) = delete;
    UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/services/Assets"; }
    // The application data received after a completed handshake.
    std::string received() const
    {
        std::lock_guard hold(m_lock);
        return m_received;
    }

private:
    void serveOne()
    {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        SSL* session = SSL_new(m_context);
        SSL_set_fd(session, connection);
        if (SSL_accept(session) == 1) {
            char block[4096];
            for (int got; (got = SSL_read(session, block, sizeof block)) > 0;) {
                std::lock_guard hold(m_lock);
                m_received.append(block, size_t(got));
            }
        }
        SSL_free(session);
        ::close(connection);
    }

    EVP_PKEY* m_key = nullptr;
    X509* m_certificate = nullptr;
    SSL_CTX* m_context = nullptr;
    int m_listener = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_lock;
    std::string m_received;
    std::thread m_thread;
};
