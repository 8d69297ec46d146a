#pragma once
// The serial line of a channel that drives an external deck as 9-pin master: it sends one
// command frame (the message and its checksum) and reads back exactly one answer frame, whose
// key the master's parser must know, whose length its byte-count nibble fixes and whose
// checksum must match. No thread and no queue: every call blocks its caller, the master's
// command thread, until the exchange is over. A silent deck costs one read time-out.
//
// One thread uses the object at a time: the master opens it before its thread starts and
// closes it after the thread ended.

#include "deckctrl/PollWakeup.h"
#include "deckctrl/SerialPort.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TessarayDeckCtrlCmdParserUtils;

class TessarayDeckCtrlRS422Master {
public:
    // 38400 baud, 8 data bits, odd parity, 1 stop bit.
    static const SerialLineSettings kLineSettings;
    // How long a read waits for the deck's first byte when the line holds none.
    static constexpr uint32_t kReadTimeoutMs = 10;
    // A write that moves nothing this many times in a row has failed: a line that keeps taking
    // no bytes would otherwise hold the command thread for ever.
    static constexpr int kMaxEmptyWrites = 3;

    // One write call: the bytes it moved and its failure, if any.
    using LineWriter = std::function<SerialIoResult(const uint8_t* bytes, size_t count)>;

    // `portName` is the line's device path. Opens nothing.
    explicit TessarayDeckCtrlRS422Master(std::string portName);
    ~TessarayDeckCtrlRS422Master();
    TessarayDeckCtrlRS422Master(const TessarayDeckCtrlRS422Master&) = delete;
    TessarayDeckCtrlRS422Master& operator=(const TessarayDeckCtrlRS422Master&) = delete;

    // Opens and sets up the line; `validator` (not owned) decides which answer keys are known.
    // 0, or TSY_E_FAIL (logged) at the first step that fails; a line opened but not set up
    // stays open until `close`.
    int32_t open(const TessarayDeckCtrlCmdParserUtils* validator);
    // Logged; a line not open logs the failure.
    void close();
    bool isOpen() const { return m_port.isOpen(); }
    const std::string& portName() const { return m_portName; }

    // Writes the command frame and, when that worked, reads one answer into `response`.
    bool sendCmd(const std::vector<uint8_t>& command, std::vector<uint8_t>& response);
    // The message with its checksum.
    bool writeCmdBytes(const std::vector<uint8_t>& command);
    // Every byte, with as many write calls as the line needs.
    bool writeResponse(const uint8_t* bytes, size_t count);
    // One answer frame into `response` (CMD1, CMD2, data; no checksum); `response` is empty
    // unless the frame was good.
    bool readRespBytes(std::vector<uint8_t>& response);
    // One read: true when at least one byte came, `count` of them.
    bool readBuffer(uint8_t* bytes, size_t capacity, size_t& count);

    // The read time-out; a test whose deck answers from a thread of its own lengthens it so that
    // a loaded machine does not turn an answering deck into a silent one.
    void setReadTimeoutMs(uint32_t ms);
    // Puts `writer` in place of the line's write call (a test that plays a line which takes
    // nothing); an empty one gives the line back.
    void setLineWriter(LineWriter writer) { m_writer = std::move(writer); }

private:
    SerialIoResult writeOnce(const uint8_t* bytes, size_t count);

    std::string m_portName;
    SerialPort m_port;
    // Never set: the master's exchanges end by their time-outs, not by a stop.
    PollWakeup m_neverStop;
    const TessarayDeckCtrlCmdParserUtils* m_validator = nullptr;
    uint32_t m_readTimeoutMs = kReadTimeoutMs;
    LineWriter m_writer;
};
