#pragma once
// A serial line of the deck-control ports: a terminal device (a real port or a pseudo-terminal)
// opened for reading and writing by this process alone, set to raw binary bytes with the
// line's speed, data bits, parity and stop bits, and read and written within time-outs counted
// the way the ports' peers expect (below). Every wait also watches a stop event, so a reader
// thread blocked on the line ends as soon as its stop event is set. A pseudo-terminal takes
// the settings but may ignore speed and parity, or keep its own parity; that is not checked.
//
// One thread uses a port at a time.

#include "deckctrl/PollWakeup.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <termios.h>

// Parity and stop-bit codes as the ports log them.
enum class SerialParity : int { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class SerialStopBits : int { One = 0, OneAndHalf = 1, Two = 2 };

// "none", "odd", "even", "mark", "space"; "invalid" for any other code.
const char* serialParityName(int code);
// "1", "1.5", "2"; "invalid" for any other code.
const char* serialStopBitsName(int code);

struct SerialLineSettings {
    uint32_t baudRate;
    int byteSize;
    SerialParity parity;
    SerialStopBits stopBits;
};

// Sets `state` to raw bytes (no echo, no line editing, no character translated, parity checked
// on input when the line has parity, the modem-status lines ignored) and to the settings; the
// rest of `state`, such as hardware flow control, stays as the port had it. 0, or EINVAL for a speed, byte size or
// stop-bit count the system cannot set (1.5 stop bits among them).
int applyLineSettings(termios& state, const SerialLineSettings& settings);

// Milliseconds; 0 leaves that bound out. A read waits for its first byte until the total bound,
// `readTotalPerByteMs` for each byte asked for plus `readTotalConstantMs`, and after each byte
// for the next one for at most `readIntervalMs`, within the total; it then returns what it has,
// nothing at all when no byte came. A write must be done within its total bound likewise.
struct SerialTimeouts {
    uint32_t readIntervalMs = 0;
    uint32_t readTotalPerByteMs = 0;
    uint32_t readTotalConstantMs = 0;
    uint32_t writeTotalPerByteMs = 0;
    uint32_t writeTotalConstantMs = 0;
};

// What one read or write did.
struct SerialIoResult {
    size_t bytes = 0;     // moved, also when the operation then failed or was stopped
    int error = 0;        // the system's error number of a failure (ETIMEDOUT: a write not done in
                          // time, EIO: the line hung up), 0 when none
    bool waited = false;  // the line was not ready at once and the operation had to wait
    bool stopped = false; // the stop event ended the wait
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing terminal device for reading and writing and claims it for this process,
    // closing first any line this object held: 0, or the system's error number (ENOENT for a
    // missing path, EBUSY when another holds it, ENOTTY when it is not a terminal).
    int open(const std::string& path);
    // 0, or the system's error number (EBADF when no line is open).
    int close();
    bool isOpen() const { return m_fd >= 0; }

    // The line's settings as they are now, and new settings applied at once: 0 or the error. A
    // pseudo-terminal that refuses the parity keeps its own and takes the rest.
    int getState(termios& state) const;
    int setState(const termios& state);
    void setTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }
    // The open line set to raw bytes with `settings` (applyLineSettings), and `timeouts` taken:
    // the set-up every port of a serial line makes once it has opened it. False when the line's
    // state could not be read or set, which is logged under `who`.
    bool setUp(const SerialLineSettings& settings, const SerialTimeouts& timeouts, const char* who);

    // Reads up to `size` bytes as the time-outs say.
    SerialIoResult read(uint8_t* buffer, size_t size, const PollWakeup& stop);
    // Writes all `size` bytes within the write time-out; a write that runs out of time fails
    // with ETIMEDOUT, one that the stop event ends with ECANCELED.
    SerialIoResult write(const uint8_t* bytes, size_t size, const PollWakeup& stop);

private:
    // One read or write of `size` bytes in all; `move` reads or writes the rest after `done` bytes.
    SerialIoResult transfer(bool reading, size_t size, const PollWakeup& stop,
                            const std::function<ssize_t(size_t done)>& move);

    int m_fd = -1;
    SerialTimeouts m_timeouts;
};
