#pragma once
// The Sony 9-pin slave on one channel's serial line: it owns the line and one reader thread,
// which cuts the received bytes into commands, hands each good one to the channel's command
// handler and writes the handler's reply back with its checksum. The deck-control system makes
// one per channel and starts it while the channel's line is in slave mode.
//
// `start` and `stop` come from one thread (the interface thread); after `start` only the reader
// thread touches the line, the command state and the handler. Every wait of the reader thread
// on the line also watches the stop event, so `stop` ends it however quiet the line is; a reader
// held inside the handler (waiting for the interface thread to run its command) is released by
// the deck, which the caller disables before it stops the listener.

#include "base/TessarayThread.h"
#include "deckctrl/PollWakeup.h"
#include "deckctrl/RS422CmdStateMachine.h"
#include "deckctrl/SerialPort.h"
#include "deckctrl/TessarayAmpCmdHandler.h"
#include "deckctrl/TessarayDeckCtrlListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TessarayAmpDevice;

class TessarayDeckCtrlRS422Listener : public TessarayDeckCtrlListener {
public:
    // The line 38400 baud, 8 data bits, odd parity, 1 stop bit; the read and write time-outs
    // 10 ms per byte plus 20 ms, and 10 ms between two bytes of a read.
    static const SerialLineSettings kLineSettings;
    static const SerialTimeouts kTimeouts;

    // `device` (not owned, never used here) is the channel's emulated deck, on which
    // `makeHandler` builds the handler; `portName` is the line's device path. Opens nothing.
    TessarayDeckCtrlRS422Listener(TessarayAmpDevice* device, std::string portName,
                                  const AmpCmdHandlerFactory& makeHandler);
    // Stops a listener still running.
    ~TessarayDeckCtrlRS422Listener() override;

    // Opens and sets up the line, then starts the reader thread: 0, or TSY_E_FAIL (logged) when
    // either fails, or when the listener runs already. A line that could not be set up stays
    // open until `stop`.
    int start() override;
    // Ends the reader thread and closes the line; logs the failure when no line was open.
    void stop(bool wait) override;

    // Sends `reply` with its checksum; a reply too long for one write (65535 bytes with the
    // checksum) is refused and the NAK goes in its place. False when the write failed.
    bool writeResponse(const std::vector<uint8_t>& reply);
    // Writes `length` bytes within the line's time-out.
    bool writeBuffer(const uint8_t* bytes, uint16_t length);

private:
    static uint32_t readerThread(void* listener, TessarayThread* thread);
    uint32_t readLoop();

    std::string m_portName;
    SerialPort m_port;
    TessarayThread m_thread;
    PollWakeup m_stopEvent;
    std::unique_ptr<TessarayAmpCmdHandler> m_handler;
    RS422CmdStateMachine m_commands;
};
