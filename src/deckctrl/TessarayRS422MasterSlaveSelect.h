#pragma once
// The optional RS-422 switch box, itself on a serial line, which gives each of up to four
// channel ports the pinout of its role: the slave pinout when an edit controller drives the
// channel, the master pinout when the channel drives a deck. The box is probed once with its
// identification; a box that is absent or does not answer stays closed, and the caller then
// skips pinout setting. Every failure is logged here and nothing is retried.
//
// One thread (the interface thread) makes every call. The line is read and written within the
// line's time-outs, so a silent box holds the caller for one read time-out per read (about 2.6 s
// for a read of 255 bytes).

#include "deckctrl/PollWakeup.h"
#include "deckctrl/SerialPort.h"

#include <string>

class TessarayRS422MasterSlaveSelect {
public:
    // The line 9600 baud, 8 data bits, no parity, 1 stop bit; the time-outs those of the 9-pin
    // slave's line: 10 ms per byte plus 20 ms for a read or a write, 10 ms between two bytes.
    static const SerialLineSettings kLineSettings;
    static const SerialTimeouts kTimeouts;

    // `portName` is the box's device path. Opens nothing.
    explicit TessarayRS422MasterSlaveSelect(std::string portName);
    TessarayRS422MasterSlaveSelect(const TessarayRS422MasterSlaveSelect&) = delete;
    TessarayRS422MasterSlaveSelect& operator=(const TessarayRS422MasterSlaveSelect&) = delete;

    // Opens and sets up the line, then asks the box to identify itself: 0 when it answered with
    // its version, TSY_E_FAIL otherwise. A box that answers something else stays open (later
    // pinout commands are still sent); a line that cannot be set up stays held but not open;
    // a box that answers nothing is closed again.
    int open();
    // Gives `port` (1 to 4) the slave or the master pinout: true when the box echoed the command.
    bool setPinout(unsigned port, bool slave);
    // Closes the line when it is open.
    void close();
    bool isOpen() const { return m_isOpen; }

private:
    // Appends what one read brings: false when it brought nothing (the box was silent for the
    // read's time-out, or the line failed).
    bool readMore(std::string& answer);
    // Writes all of `text` within the write time-out; a failure is only logged, as what follows
    // (reading the answer) is the same either way.
    void writeText(const std::string& text);

    std::string m_portName;
    SerialPort m_port;
    // Nothing stops the box's waits but their time-outs; the line's reads and writes watch an
    // event all the same, and this one is never set.
    PollWakeup m_noStop;
    bool m_isOpen = false;
};
