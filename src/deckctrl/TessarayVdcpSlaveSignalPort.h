#pragma once
// What a VDCP command port and its port manager ask of a signal port (a channel's record or
// play side): the handles of its openers, its queue of commands, the select and unselect that
// bind it to one connection's status, and the clip and the three times that the position and
// active-ID requests report. Every call but poll is made on the command port's reader thread;
// the port carries the commands out on the main thread, in poll, and its own lock makes each
// getter's copy whole.

#include "deckctrl/VdcpPortCmd.h"
#include "utils/TessarayTimecode.h"

#include <string>

class TessarayVdcpPortStatus;

class TessarayVdcpSlaveSignalPort {
public:
    virtual ~TessarayVdcpSlaveSignalPort() = default;

    // A new opener's handle, which from then on controls the port; closeHandle gives one back.
    virtual int openHandle() = 0;
    virtual void closeHandle(int handle) = 0;
    // Carries out what is queued and rewrites the selecting connection's status: the main
    // thread's tick.
    virtual void poll() = 0;

    // Queues the command when `handle` is the port's current one; logs and drops it otherwise.
    virtual void postCmd(int handle, const VdcpPortCmd& command) = 0;
    // Queue a select (with the status the port then writes its state into) or an unselect, and
    // return once the main thread has carried it out or the port is being stopped: the wait
    // never outlives the port.
    virtual void select(int handle, TessarayVdcpPortStatus* status) = 0;
    virtual void unselect(int handle) = 0;

    // Stopping ends every select or unselect wait, now and until the port starts again, and the
    // port takes no ticks' work meanwhile; a stopped port's readers can therefore be joined from
    // the thread that ticks. A port is started when made.
    virtual void stop() = 0;
    virtual void start() = 0;

    virtual std::string getActiveId() = 0;
    virtual TessarayTimecode getRemainingTc() = 0;
    virtual TessarayTimecode getElapsedTc() = 0;
    virtual TessarayTimecode getCurrentTc() = 0;
};
