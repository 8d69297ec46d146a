#pragma once
// A deck-control listener: a serial slave port or a TCP server that answers controllers until
// it is stopped. Stopping ends every thread the listener started.

class TessarayDeckCtrlListener {
public:
    virtual ~TessarayDeckCtrlListener() = default;
    // 0, or a failure result (TSY_E_FAIL) when the port or the thread could not be started.
    virtual int start() = 0;
    // `wait` is ignored: a listener always waits for its threads.
    virtual void stop(bool wait) = 0;
};
