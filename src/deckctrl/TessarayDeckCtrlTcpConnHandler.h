#pragma once
// One AMP control connection over TCP: a thread that reads the controller's text frames, binds
// the connection to one channel's emulated deck, runs each 9-pin command through a command handler
// on that deck and sends the reply back as hexadecimal text.
//
// Frames, one after another: a 4-character word ("CRAT", "CMDS" or "STOP"), a 4-character
// decimal count of data characters (0 to 9999), the data, then any carriage returns and one more
// character (normally LF) that completes the frame. CRAT chooses the channel ('2', two
// characters and a port name whose fourth character is the channel digit 1 to 9; any other data,
// none included, chooses channel 1) and is answered "1001\n"; CMDS carries one message as
// hexadecimal digits, two per byte, and is answered with the handler's reply bytes as upper-case
// hexadecimal with no terminator; STOP is answered "1001\n" and ends the connection at its next
// wake-up. A refused frame is answered "2222\n" and ends the connection.
//
// Threads: the server sets the wake-up when the socket has data (only while the connection waits
// for data, see isWaitingForData) and asks it to stop; the connection sets the server's wake-up
// whenever it waits for data again and when its thread ends. The socket stays the server's, which
// closes it once the thread has ended.

#include "base/TessarayThread.h"
#include "deckctrl/PollWakeup.h"
#include "deckctrl/TessarayAmpCmdHandler.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TessarayAmpDevice;

class TessarayDeckCtrlTcpConnHandler : public TessarayThread {
public:
    // `devices`: every channel's deck in channel order (never used here, only handed to
    // `makeHandler`); `serverWake` (may be null, when nothing waits for the connection) outlives
    // the connection.
    TessarayDeckCtrlTcpConnHandler(int socket, std::vector<TessarayAmpDevice*> devices,
                                   AmpCmdHandlerFactory makeHandler, const PollWakeup* serverWake);
    ~TessarayDeckCtrlTcpConnHandler() override;

    // Starts the thread; 0, or the failure (logged).
    int start(const char* threadName);
    // The socket has data: the connection reads it all.
    void wake();
    void requestStop();
    bool isRunning() const { return m_running; }
    // True while the thread waits for a wake-up to read: only then is its socket watched.
    bool isWaitingForData() const { return m_waitingForData; }
    bool stopRequested() const { return m_stopRequested; }

    // Runs the received characters through the frame reader and appends the replies to
    // `replies`; 0, or a failure after which the connection must end (the refusal's reply, if
    // any, is already in `replies`).
    TessarayResult receive(const char* chars, size_t count, std::string& replies);

    uint32_t run() override;

private:
    // The fields of a frame, read in this order.
    enum FrameState { ReadWord = 0, ReadLength = 1, ReadCmdData = 2, ReadEnd = 3 };

    TessarayResult runCommandSM(const char* chars, size_t count, size_t& consumed, std::string& replies);
    TessarayResult processCmdData(std::string& replies);
    TessarayResult bindChannel(std::string& replies);
    TessarayResult runCmds(std::string& replies);
    bool execCmd(const std::vector<uint8_t>& message, std::vector<uint8_t>& response);
    TessarayResult refuse(std::string& replies);
    void beginFrame();
    // Reads until nothing is left; false when the connection ends.
    bool readAvailable();
    // Waits for a wake-up; false when the wait fails (logged).
    bool waitForData();

    const int m_socket;
    const std::vector<TessarayAmpDevice*> m_devices;
    const AmpCmdHandlerFactory m_makeHandler;
    const PollWakeup* const m_serverWake;
    std::unique_ptr<TessarayAmpCmdHandler> m_handler;
    PollWakeup m_wakeEvent;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_waitingForData{true};
    bool m_bound = false;
    FrameState m_frameState = ReadWord;
    size_t m_needed = 4;
    std::string m_word;
    std::string m_lengthText;
    size_t m_length = 0;
    std::string m_dataText;
};
