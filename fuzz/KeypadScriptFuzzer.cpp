// The stand-in keypad library's script: reports of hexadecimal bytes and unplug steps. A report
// never holds more bytes than a keypad's report.

#include "FuzzSupport.h"

#include "sdk/piehid/KeypadScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<std::vector<KeypadScriptStep>> steps = parseKeypadScript(fuzzText(data, size));
    if (!steps)
        return 0;
    for (const KeypadScriptStep& step : *steps) {
        if (step.report.size() > kKeypadReportLength || (step.unplug && !step.report.empty()))
            std::abort();
    }
    return 0;
}
