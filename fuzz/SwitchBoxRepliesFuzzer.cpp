// The answers of the RS-422 switch box as the box sends them, read as an identification answer
// and as a pinout echo: a version or an echo comes out only when its marker is there, and it is
// the answer with exactly that marker taken out.

#include "FuzzSupport.h"

#include "deckctrl/RS422SwitchBoxReplies.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string answer(fuzzText(data, size));
    const std::optional<std::string> version = rs422switch::versionOf(answer);
    FUZZ_CHECK(version.has_value() == (answer.find("\r\n>VER:") != std::string::npos));
    FUZZ_CHECK(!version || version->size() + 7 == answer.size());
    const std::optional<std::string> echo = rs422switch::echoOf(answer);
    FUZZ_CHECK(echo.has_value() == (answer.find("\r\n>") != std::string::npos));
    FUZZ_CHECK(!echo || echo->size() + 3 == answer.size());
    return 0;
}
