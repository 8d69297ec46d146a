// The bytes an edit controller sends on a serial line, fed one by one to the 9-pin command
// state machine. Every command that reaches the handler must be the frame that just ended in
// the stream: a key of the command-name table, a count that the frame's header gives and the
// data room holds, exactly those data bytes, and a checksum that holds. Every checksum byte is
// answered once, with the handler's reply or the checksum-error NAK; a quiet line after the
// bytes answers a frame they leave unfinished once, with the time-out NAK.

#include "FuzzSupport.h"

#include "deckctrl/RS422CmdStateMachine.h"
#include "deckctrl/TessarayAmpCmdHandler.h"

#include <algorithm>
#include <vector>

namespace {

const std::vector<uint8_t> kFuzzAck = {0x10, 0x01};

class FrameCheckingHandler : public TessarayAmpCmdHandler {
public:
    explicit FrameCheckingHandler(const std::vector<uint8_t>& fed) : m_fed(fed) {}

    bool handleCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply) override
    {
        FUZZ_CHECK(isValidCommand(key));
        const bool extended = hasExtendedByteCount(key);
        const size_t header = extended ? 4 : 2;
        FUZZ_CHECK(byteCount <= (extended ? RS422CmdStateMachine::kMaxExtendedCount : 15u));
        const size_t frameSize = header + size_t(byteCount) + 1;
        FUZZ_CHECK(m_fed.size() >= frameSize);
        const uint8_t* frame = m_fed.data() + m_fed.size() - frameSize;
        FUZZ_CHECK(sony9pin::keyOf(frame[0], frame[1]) == key);
        FUZZ_CHECK((extended ? size_t(frame[2] << 8 | frame[3]) : size_t(frame[0] & 0x0F)) == byteCount);
        FUZZ_CHECK(std::equal(data, data + byteCount, frame + header));
        FUZZ_CHECK(sony9pin::checksum(frame, frameSize - 1) == frame[frameSize - 1]);
        reply = kFuzzAck;
        ++handled;
        return true;
    }

    size_t handled = 0;

private:
    const std::vector<uint8_t>& m_fed;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> fed;
    fed.reserve(size);
    FrameCheckingHandler handler(fed);
    size_t acks = 0;
    size_t naks = 0;
    size_t timeOuts = 0;
    RS422CmdStateMachine commands(handler, [&](const std::vector<uint8_t>& reply) {
        if (reply == kFuzzAck)
            ++acks;
        else if (reply == TessarayAmpCmdHandler::nak(TessarayAmpCmdHandler::kNakChecksumError))
            ++naks;
        else if (reply == TessarayAmpCmdHandler::nak(TessarayAmpCmdHandler::kNakTimeOut))
            ++timeOuts;
        else
            FUZZ_CHECK(false);
    });
    for (size_t i = 0; i < size; ++i) {
        fed.push_back(data[i]);
        uint32_t nextReadSize = 0;
        const bool atChecksum = commands.state() == RS422CmdStateMachine::ReadChecksum;
        const size_t answered = acks + naks;
        commands.runCmdProcSM(data[i], nextReadSize);
        FUZZ_CHECK(nextReadSize >= 1 && nextReadSize <= 17);
        FUZZ_CHECK(acks + naks == answered + (atChecksum ? 1 : 0));
    }
    FUZZ_CHECK(acks == handler.handled);
    FUZZ_CHECK(timeOuts == 0);
    const bool unfinished = commands.state() != RS422CmdStateMachine::ReadCmd1;
    commands.lineIdle();
    commands.lineIdle();
    FUZZ_CHECK(timeOuts == (unfinished ? 1u : 0u));
    FUZZ_CHECK(commands.state() == RS422CmdStateMachine::ReadCmd1);
    return 0;
}
