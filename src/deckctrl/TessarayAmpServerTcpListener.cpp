#include "deckctrl/TessarayAmpServerTcpListener.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <utility>

namespace {

constexpr int kBacklog = 10;
// The loop wakes at least this often, whatever its wake-up says.
constexpr int kPassMs = 2000;
// The listener's own wake-up and the listening socket come first in the watch set.
constexpr size_t kFirstClient = 2;

} // namespace

TessarayAmpServerTcpListener::TessarayAmpServerTcpListener(std::vector<TessarayAmpDevice*> devices,
                                                           AmpCmdHandlerFactory makeHandler, uint16_t port)
    : m_devices(std::move(devices)), m_makeHandler(std::move(makeHandler)), m_port(port)
{
}

TessarayAmpServerTcpListener::~TessarayAmpServerTcpListener()
{
    // The thread uses every member: it must have ended before any of them goes.
    stop(false);
}

int TessarayAmpServerTcpListener::start()
{
    // A thread that ended on its own (its socket failed) is collected first.
    if (hasThread() && !wait(0, nullptr))
        return TSY_E_FAIL;
    if (!readAmpServerSettings(m_settings) || !setUpSocket())
        return TSY_E_FAIL;
    m_stopRequested = false;
    if (tsyFailed(create(nullptr, "deckctrl TCP listener"))) {
        m_listenSocket.close();
        return TSY_E_FAIL;
    }
    return TSY_OK;
}

void TessarayAmpServerTcpListener::stop(bool)
{
    m_stopRequested = true;
    m_wake.set();
    if (hasThread())
        wait(TSY_INFINITE, nullptr);
}

bool TessarayAmpServerTcpListener::setUpSocket()
{
    int error = createTcpSocket(m_listenSocket);
    if (error != 0) {
        TSY_LOG("DeckCtrlTCPListener: socket call FAILED - EXITING!!, error = 0x%08X!", static_cast<unsigned>(error));
        return false;
    }
    const int fd = m_listenSocket.fd();
    if ((error = setNonBlocking(fd)) != 0)
        TSY_LOG("DeckCtrlTCPListener: ioctlsocket FIONBIO FAILED, error = 0x%08X!", static_cast<unsigned>(error));
    else if ((error = bindTcp(fd, m_settings.listenAddress, m_port)) != 0)
        TSY_LOG("DeckCtrlTCPListener: bind FAILED, error = 0x%08X!", static_cast<unsigned>(error));
    else if ((error = listenTcp(fd, kBacklog)) != 0)
        TSY_LOG("DeckCtrlTCPListener: listen FAILED, error = 0x%08X!", static_cast<unsigned>(error));
    if (error != 0) {
        m_listenSocket.close();
        return false;
    }
    m_boundPort = localPort(fd);
    const std::string address = addressText(m_settings.listenAddress);
    TSY_LOG("DeckCtrlTCPListener: listening on %s port %u, %s", address.c_str(), static_cast<unsigned>(m_boundPort),
            m_settings.everyPeerAllowed ? "every peer allowed" : "only the allowed peers");
    return true;
}

uint32_t TessarayAmpServerTcpListener::run()
{
    TSY_LOG("AMP TCP server: thread priority is 0x%x",
            static_cast<unsigned>(getpriority(PRIO_PROCESS, static_cast<id_t>(threadId()))));
    std::vector<pollfd> watch;
    std::vector<TessarayDeckCtrlTcpConnHandler*> watched;
    bool listening = true;
    while (listening && !m_stopRequested) {
        // A connection is watched only while it waits for data: one that is still reading what
        // came would keep its socket readable and the loop spinning.
        watch.assign({{m_wake.fd(), POLLIN, 0}, {m_listenSocket.fd(), POLLIN, 0}});
        watched.clear();
        for (auto& [fd, connection] : m_connections) {
            if (connection.handler->isWaitingForData()) {
                watch.push_back({fd, POLLIN, 0});
                watched.push_back(connection.handler.get());
            }
        }
        if (::poll(watch.data(), watch.size(), kPassMs) < 0) {
            if (errno == EINTR)
                continue;
            TSY_LOG("DeckCtrlTCPListener: select FAILED, error = 0x%08X!", static_cast<unsigned>(errno));
            break;
        }
        if (watch[0].revents != 0)
            m_wake.clear();
        for (size_t at = 0; at < watched.size(); ++at) {
            if (watch[kFirstClient + at].revents != 0 && watched[at]->isRunning())
                watched[at]->wake();
        }
        if (watch[1].revents != 0 && !m_stopRequested)
            listening = acceptOne();
        reapEnded();
    }
    endAll();
    m_listenSocket.close();
    return 0;
}

bool TessarayAmpServerTcpListener::acceptOne()
{
    const int listenFd = m_listenSocket.fd();
    sockaddr_in peer{};
    int error = 0;
    TcpSocket client = acceptTcp(listenFd, peer, error);
    if (!client.valid()) {
        if (isTransientAcceptError(error))
            return true;
        TSY_LOG("DeckCtrlTCPListener[%d]: accept FAILURE, error = %d, exiting...", listenFd, error);
        return false;
    }
    const int fd = client.fd();
    const std::string from = peerText(peer);
    TSY_LOG("DeckCtrlTCPListener[%d]: accept SUCCESS, client socket = %d", listenFd, fd);
    TSY_LOG("DeckCtrlTCPListener: connection %d from %s", fd, from.c_str());
    if (!m_settings.allows(peer.sin_addr)) {
        TSY_LOG("DeckCtrlTCPListener: peer %s is not allowed, connection %d closed", from.c_str(), fd);
        return true;
    }
    if (m_connections.size() >= kMaxConnections) {
        TSY_LOG("DeckCtrlTCPListener: %zu connections already, connection %d from %s closed", m_connections.size(),
                fd, from.c_str());
        return true;
    }
    // Declared after the socket, so that on failure the handler goes before the socket closes.
    auto handler = std::make_unique<TessarayDeckCtrlTcpConnHandler>(fd, m_devices, m_makeHandler, &m_wake);
    char name[32];
    std::snprintf(name, sizeof name, "DeckCtrlTCPConn[%04u]", static_cast<unsigned>(fd));
    if (handler->start(name) < 0) {
        TSY_LOG("DeckCtrlTCPListener: FAILED to start TCP connection handler for socket %d", fd);
        return true;
    }
    m_connections.emplace(fd, Connection{std::move(client), std::move(handler)});
    m_connectionCount = m_connections.size();
    return true;
}

void TessarayAmpServerTcpListener::reapEnded()
{
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it->second.handler->isRunning()) {
            ++it;
            continue;
        }
        TSY_LOG("DeckCtrlTCPListener: connection %d ended", it->first);
        it->second.handler->wait(TSY_INFINITE, nullptr);
        it = m_connections.erase(it);
    }
    m_connectionCount = m_connections.size();
}

void TessarayAmpServerTcpListener::endAll()
{
    for (auto& [fd, connection] : m_connections)
        connection.handler->requestStop();
    for (auto& [fd, connection] : m_connections)
        connection.handler->wait(TSY_INFINITE, nullptr);
    m_connections.clear();
    m_connectionCount = 0;
}
