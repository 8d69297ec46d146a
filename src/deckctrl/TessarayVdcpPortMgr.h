#pragma once
// What a VDCP command port asks of its channel's port manager: to open one of the channel's
// signal ports by number, locked (no other opener) or not, and to give it back. Both calls come
// from the command port's reader thread while the main thread polls the open ports, so the
// manager guards its maps of open ports itself.

#include <memory>

class TessarayVdcpSlaveSignalPort;

class TessarayVdcpPortMgr {
public:
    virtual ~TessarayVdcpPortMgr() = default;

    // The signal port of that number with `handle` set to the opener's handle; empty (and
    // `handle` -1) when the port is unknown or locked by another opener.
    virtual std::shared_ptr<TessarayVdcpSlaveSignalPort> openPort(int port, bool locked, int& handle) = 0;
    // Gives the handle back; a port that is not open is logged and left alone.
    virtual void closePort(int port, int handle) = 0;
};
