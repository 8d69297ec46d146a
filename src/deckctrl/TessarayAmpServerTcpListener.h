#pragma once
// The AMP TCP server: accepts controllers' connections on one TCP port (3811 unless told
// otherwise) and gives each its own connection thread (TessarayDeckCtrlTcpConnHandler), which
// chooses a channel from the deck list and runs the commands. One listener thread watches the
// listening socket and every connection that waits for data, wakes the connection whose socket
// has data, and closes and deletes the connections that have ended. It never reads or writes
// client data itself.
//
// The listen address and the controllers allowed are prefs.ini settings (AmpServerSettings.h),
// read at each start. Every peer's address is logged when it connects; a peer not allowed, and
// any connection beyond kMaxConnections, is logged and closed at once.

#include "base/TessarayThread.h"
#include "deckctrl/AmpServerSettings.h"
#include "deckctrl/PollWakeup.h"
#include "deckctrl/TcpSocket.h"
#include "deckctrl/TessarayAmpCmdHandler.h"
#include "deckctrl/TessarayDeckCtrlListener.h"
#include "deckctrl/TessarayDeckCtrlTcpConnHandler.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TessarayAmpDevice;

class TessarayAmpServerTcpListener : public TessarayDeckCtrlListener, public TessarayThread {
public:
    static constexpr uint16_t kDefaultPort = 3811;
    static constexpr size_t kMaxConnections = 64;

    // `devices`: every channel's emulated deck in channel order, handed to each connection;
    // `makeHandler` makes a connection's command handler on the deck its CRAT chose. Port 0
    // takes a free port (boundPort tells which).
    TessarayAmpServerTcpListener(std::vector<TessarayAmpDevice*> devices, AmpCmdHandlerFactory makeHandler,
                                 uint16_t port = kDefaultPort);
    // Stops the server first.
    ~TessarayAmpServerTcpListener() override;

    // Sets up the listening socket and starts the listener thread "deckctrl TCP listener":
    // TSY_E_FAIL (logged) when the socket cannot be set up (the port is taken, say) or the thread
    // cannot start, or when the server runs already.
    int start() override;
    // Ends every connection and the listener thread, and waits for all of them.
    void stop(bool wait) override;

    // The port listened on, once started.
    uint16_t boundPort() const { return m_boundPort; }
    // The connections whose handlers exist (their threads running or not yet reaped).
    size_t connectionCount() const { return m_connectionCount; }

    uint32_t run() override;

private:
    // Members in this order: the handler goes (its thread ended) before its socket is closed.
    struct Connection {
        TcpSocket socket;
        std::unique_ptr<TessarayDeckCtrlTcpConnHandler> handler;
    };

    bool setUpSocket();
    // False when the listening socket fails and the server must end.
    bool acceptOne();
    void reapEnded();
    void endAll();

    const std::vector<TessarayAmpDevice*> m_devices;
    const AmpCmdHandlerFactory m_makeHandler;
    const uint16_t m_port;
    TcpSocket m_listenSocket;
    AmpServerSettings m_settings;
    std::map<int, Connection> m_connections; // by client socket, ascending
    PollWakeup m_wake;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<uint16_t> m_boundPort{0};
    std::atomic<size_t> m_connectionCount{0};
};
