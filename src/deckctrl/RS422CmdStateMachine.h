#pragma once
// Cuts the bytes an edit controller sends on a serial line into 9-pin commands, one byte at a
// time: CMD1 (whose low nibble is the data count), CMD2, the two count bytes of the keys that
// carry them, the data and the checksum. A command whose key the command-name table does not
// hold is dropped and its CMD2 read again as the next CMD1; one whose two-byte count is larger
// than the data room is dropped and its two count bytes read again as the next command. So the
// stream falls back into step on its own, and nothing is answered for what was dropped. A
// complete command goes to the command handler when its checksum holds and is answered with the
// NAK with the checksum-error bit when it does not; each answer goes to the reply sink without
// checksum. A line that goes quiet in the middle of a command (`lineIdle`) drops what it has of
// it and answers once with the NAK with the time-out bit, so a command cut in half never
// swallows the next one and the controller learns that it was lost.
//
// Malformed input is logged once per burst: after the first complaint the machine stays quiet
// until the line goes quiet. One thread feeds it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TessarayAmpCmdHandler;

class RS422CmdStateMachine {
public:
    enum State { ReadCmd1 = 0, ReadCmd2 = 1, ReadCountHigh = 2, ReadCountLow = 3, ReadData = 4, ReadChecksum = 5 };
    // The data room, and the largest two-byte count it takes.
    static constexpr size_t kDataSize = 4999;
    static constexpr uint32_t kMaxExtendedCount = 4995;

    using ReplySink = std::function<void(const std::vector<uint8_t>& reply)>;

    // `handler` (not owned) answers the commands and holds the command-name table.
    RS422CmdStateMachine(TessarayAmpCmdHandler& handler, ReplySink replySink);

    // Feeds one received byte and sets how many bytes the reader should ask for next: the rest
    // of a short command after its CMD1, one otherwise.
    void runCmdProcSM(uint8_t byte, uint32_t& nextReadSize);

    // The reader saw no byte for the line's read time-out: a command under way is dropped and
    // answered with the time-out NAK.
    void lineIdle();

    State state() const { return m_state; }

private:
    void reset();
    // True for the first complaint of a burst, which is then logged.
    bool firstOfBurst();

    TessarayAmpCmdHandler& m_handler;
    ReplySink m_replySink;
    uint16_t m_key = 0xFFFF; // 0xFFFF while no command is under way
    uint8_t m_cmd1 = 0;
    uint8_t m_data[kDataSize] = {};
    State m_state = ReadCmd1;
    uint32_t m_count = 0; // the data count of the command under way
    uint32_t m_remaining = 0;
    uint16_t m_sum = 0; // the running checksum; its low 8 bits count
    uint8_t m_countHigh = 0; // kept to be read again when the count is refused
    bool m_burstLogged = false; // the burst of malformed input under way has been logged
};
