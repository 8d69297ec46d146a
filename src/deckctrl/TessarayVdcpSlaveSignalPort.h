#pragma once
// What a VDCP command port asks of a signal port (a channel's record or play side): its queue
// of commands, the select and unselect that bind it to one connection's status, and the clip
// and the three times that the position and active-ID requests report. Every call is made on
// the command port's reader thread; the port carries the commands out on the main thread, and
// its own lock makes each getter's copy whole.

#include "deckctrl/VdcpPortCmd.h"
#include "utils/TessarayTimecode.h"

#include <string>

class TessarayVdcpPortStatus;

class TessarayVdcpSlaveSignalPort {
public:
    virtual ~TessarayVdcpSlaveSignalPort() = default;

    // Queues the command when `handle` is the port's current one; logs and drops it otherwise.
    virtual void postCmd(int handle, const VdcpPortCmd& command) = 0;
    // Queue a select (with the status the port then writes its state into) or an unselect, and
    // return once the main thread has carried it out or the port is being stopped: the wait
    // never outlives the port.
    virtual void select(int handle, TessarayVdcpPortStatus* status) = 0;
    virtual void unselect(int handle) = 0;

    virtual std::string getActiveId() = 0;
    virtual TessarayTimecode getRemainingTc() = 0;
    virtual TessarayTimecode getElapsedTc() = 0;
    virtual TessarayTimecode getCurrentTc() = 0;
};
