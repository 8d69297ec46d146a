// What a jog/shuttle keypad or its replay file hands the controller: the input is read as a replay
// file, and each report it holds is cut into the keypad's event. A file that runs past its end is
// refused; every report read from it lies inside the input, and an event is always one byte of it.

#include "FuzzSupport.h"

#include "system/JogReport.h"
#include "system/ScriptedHidDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    const JogReport whole = parseJogReport(input);
    FUZZ_CHECK(whole.kind != JogReport::Kind::Event || whole.event == data[size - 1]);
    const auto reads = parseHidReplay(input);
    if (!reads)
        return 0;
    size_t bytes = 0;
    for (const HidRead& read : *reads) {
        bytes += read.bytes.size();
        const JogReport report = parseJogReport(read.bytes);
        FUZZ_CHECK(report.kind != JogReport::Kind::Event || report.event == read.bytes.back());
    }
    FUZZ_CHECK(bytes <= size);
    return 0;
}
