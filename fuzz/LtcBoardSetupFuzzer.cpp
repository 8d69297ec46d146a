// The simulated LTC boards' description from the environment: a list of board types and a held
// register value. A list is taken whole or not at all and never holds more than the most boards.

#include "FuzzSupport.h"

#include "sdk/aecltc/BoardSetup.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzzText(data, size);
    const std::vector<int> types = parseBoardTypes(text);
    if (types.size() > kMaxSimulatedBoards)
        std::abort();
    for (int type : types) {
        if (type < 0)
            std::abort();
    }
    parseRegisterValue(text);
    return 0;
}
