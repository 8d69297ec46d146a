// An external deck's answer as the deck-control master reads it: as time data, as a point or
// preroll timecode, as status data and as a checked response. Each reader reads only the bytes
// there are, succeeds exactly when the answer is long enough for what its key says, and gives
// back only values the packed-decimal fields can hold.

#include "FuzzSupport.h"

#include "deckctrl/TessarayAmpStatusBytes.h"
#include "deckctrl/TessarayDeckCtrlMasterCmdParser.h"
#include "utils/TessarayTimecode.h"

#include <vector>

namespace {

using Parser = TessarayDeckCtrlMasterCmdParser;

// The largest values the masked fields give: tens 3, 7, 7, 3 and a units nibble up to 15.
void checkTimecode(const TessarayTimecodeValue& value)
{
    FUZZ_CHECK(value.frames >= 0 && value.frames <= 45);
    FUZZ_CHECK(value.seconds >= 0 && value.seconds <= 85);
    FUZZ_CHECK(value.minutes >= 0 && value.minutes <= 85);
    FUZZ_CHECK(value.hours >= 0 && value.hours <= 45);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> answer(data, data + size);

    TessarayTimecodeValue time;
    const size_t used = Parser::parseMessageTimecode(answer, time);
    FUZZ_CHECK(used == (size >= 6 ? 4u : 0u));
    if (used)
        checkTimecode(time);

    uint8_t kind = 0xEE;
    TessarayTimecodeValue current;
    uint32_t userBits = 0;
    const bool timeData = Parser::parseTimeData(answer, kind, current, userBits);
    FUZZ_CHECK(!timeData || size >= 2);
    FUZZ_CHECK(size < 2 || kind == 0x00 || kind == 0x01 || kind == 0x02 || kind == 0x04 || kind == 0x10 ||
               kind == 0x20 || kind == 0x11 || kind == 0x22);
    FUZZ_CHECK(!timeData || (kind & 0x0F) == 0 || size >= 6);
    FUZZ_CHECK(!timeData || (kind & 0xF0) == 0 || size >= ((kind & 0x0F) ? 10u : 6u));
    checkTimecode(current);

    TessarayAmpStatusBytes status;
    const bool statusData = Parser::parseStatusData(answer, status);
    FUZZ_CHECK(statusData == (size >= 2 && size - 2 >= size_t(data[0] & 0x0F)));
    for (int i = 0; statusData && i < (data[0] & 0x0F); ++i)
        FUZZ_CHECK(status.byte(i) == data[2 + i]);

    int key = 0;
    if (Parser::getKey(answer, key)) {
        FUZZ_CHECK(Parser::isResponse(key, answer) == (size == size_t(data[0] & 0x0F) + 2));
        TessarayTimecodeValue point;
        FUZZ_CHECK(Parser::parseTimecodeResponse(key, answer, point) == (size >= 6));
    }
    return 0;
}
