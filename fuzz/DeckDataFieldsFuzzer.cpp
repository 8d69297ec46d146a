// The data fields of a 9-pin message as a peer sends them, read one after another as a command
// handler reads them: length-prefixed strings and byte blocks and BCD timecodes, chosen by the
// input's first byte; then the message's log text. Nothing is read past the input, and each
// field consumes no more than there is.

#include "FuzzSupport.h"

#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"
#include "utils/TessarayTimecode.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TessarayDeckCtrlCmdParserUtils utils;
    if (size == 0)
        return 0;
    const uint8_t kinds = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    size_t at = 0;
    for (int field = 0; at < bytes.size(); ++field) {
        const size_t available = bytes.size() - at;
        size_t used = 0;
        switch ((kinds >> (2 * (field % 4))) & 3) {
        case 0: {
            std::string text;
            used = TessarayDeckCtrlCmdParserUtils::parseString16(bytes.data() + at, available, text, field % 2 == 1);
            FUZZ_CHECK(used == 0 || text.size() == used - 2);
            break;
        }
        case 1: {
            std::vector<uint8_t> block;
            used = TessarayDeckCtrlCmdParserUtils::parseByteBlock(bytes.data() + at, available, block);
            FUZZ_CHECK(used == 0 || block.size() == used - 3);
            break;
        }
        default:
            if (available >= 4) {
                TessarayTimecodeValue value;
                used = TessarayDeckCtrlCmdParserUtils::parseTimecode(bytes.data() + at, value);
                FUZZ_CHECK(value.frames <= 45 && value.hours <= 165);
            }
            break;
        }
        FUZZ_CHECK(used <= available);
        if (used == 0)
            break;
        at += used;
    }
    FUZZ_CHECK(utils.formatCmdLog(bytes).size() <= 1024);
    FUZZ_CHECK(utils.formatRespLog(bytes).size() <= 1024);
    return 0;
}
