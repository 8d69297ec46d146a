/*
 * Runs each byte through a switch on m_state that gathers key, count and data, then passes the
 * complete command to the handler and the reply to the sink. Every way out of a command, whether
 * answered, refused or timed out, goes through reset, so the next one starts at ReadCmd1 with a
 * zero sum. Refused bytes are fed back by recursion into runCmdProcSM, which is why reset must
 * come first.
 */
#include "deckctrl/RS422CmdStateMachine.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TessarayAmpCmdHandler.h"

#include <algorithm>
#include <vector>

RS422CmdStateMachine::RS422CmdStateMachine(TessarayAmpCmdHandler& handler, ReplySink replySink)
    : m_handler(handler), m_replySink(std::move(replySink))
{
}

void RS422CmdStateMachine::reset()
{
    m_key = 0xFFFF;
    m_state = ReadCmd1;
    m_cmd1 = 0;
    std::fill(std::begin(m_data), std::end(m_data), uint8_t{0});
    m_count = 0;
    m_remaining = 0;
    m_sum = 0;
    m_countHigh = 0;
}

bool RS422CmdStateMachine::firstOfBurst()
{
    const bool first = !m_burstLogged;
    m_burstLogged = true;
    return first;
}

void RS422CmdStateMachine::lineIdle()
{
    if (m_state != ReadCmd1) {
        // The log needs m_cmd1, so it comes before reset clears it.
        if (firstOfBurst())
            TSY_LOG("TessarayDeckCtrlRS422Listener::runCmdProcSM: the line went quiet in the middle of command "
                    "0x%02X, dropped it",
                    unsigned(m_cmd1));
        reset();
        m_replySink(TessarayAmpCmdHandler::nak(TessarayAmpCmdHandler::kNakTimeOut));
    }
    m_burstLogged = false;
}

void RS422CmdStateMachine::runCmdProcSM(uint8_t byte, uint32_t& nextReadSize)
{
    // Everything from CMD1 to the last data byte is summed; 0x61 then 0x0A gives 0x6B, the
    // checksum expected if no more bytes came between.
    if (m_state != ReadChecksum)
        m_sum = uint16_t(m_sum + byte);
    nextReadSize = 1;
    switch (m_state) {
    case ReadCmd1:
        m_cmd1 = byte;
        m_count = byte & 0x0F;
        m_state = ReadCmd2;
        // A CMD1 of 0x61 has a count of 1, so 3 bytes are asked for.
        nextReadSize = m_count + 2; // CMD2, the data and the checksum of a short command
        break;
    case ReadCmd2:
        m_key = uint16_t(m_cmd1 << 8 | byte);
        if (!m_handler.isValidCommand(m_key)) {
            if (firstOfBurst())
                TSY_LOG("TessarayDeckCtrlRS422Listener::runCmdProcSM: invalid command 0x%04X, restarting cmd SM", m_key);
            reset();
            // The state is ReadCmd1 again, so this goes one level deep, and it sets nextReadSize
            // from the new CMD1.
            runCmdProcSM(byte, nextReadSize);
        } else if (m_handler.hasExtendedByteCount(m_key)) {
            m_state = ReadCountHigh;
        } else {
            m_remaining = m_count;
            m_state = m_count > 0 ? ReadData : ReadChecksum;
        }
        break;
    case ReadCountHigh:
        m_countHigh = byte;
        m_count = uint32_t(byte) << 8;
        m_state = ReadCountLow;
        break;
    case ReadCountLow:
        m_count |= byte;
        if (m_count > kMaxExtendedCount) {
            if (firstOfBurst())
                TSY_LOG("TessarayDeckCtrlRS422Listener::runCmdProcSM: invalid byte count, restarting cmd SM");
            // Copied because reset clears the member. Bytes 0x20 and 0x0C make 0x200C, which is
            // 8204 and too large, so 0x20 is taken as CMD1 and 0x0C as its CMD2.
            const uint8_t countHigh = m_countHigh;
            reset();
            runCmdProcSM(countHigh, nextReadSize);
            runCmdProcSM(byte, nextReadSize);
        } else {
            m_remaining = m_count;
            m_state = m_count > 0 ? ReadData : ReadChecksum;
        }
        break;
    case ReadData:
        // With a count of 3, m_remaining runs 3, 2, 1 and the index 0, 1, 2. The count is at most
        // 15 or kMaxExtendedCount here, so the index stays inside m_data.
        m_data[m_count - m_remaining] = byte;
        if (--m_remaining == 0)
            m_state = ReadChecksum;
        break;
    case ReadChecksum: {
        std::vector<uint8_t> reply;
        const uint8_t expected = uint8_t(m_sum);
        if (byte == expected) {
            m_handler.handleCommand(m_key, m_count, m_data, reply);
        } else {
            if (firstOfBurst())
                TSY_LOG("TessarayDeckCtrlRS422Listener::runCmdProcSM: Invalid checksum 0x%02X, should be 0x%02X",
                        byte, expected);
            TessarayAmpCmdHandler::appendNak(reply, TessarayAmpCmdHandler::kNakChecksumError);
        }
        m_replySink(reply);
        reset();
        break;
    }
    }
}
