// What a jog/shuttle keypad or its replay file hands the controller: the input is read as a replay
// file, and each report it holds is cut into the keypad's event. A file that runs past its end is
// refused; every report read from it lies inside the input, and an event is always one byte of it.
// Read as a file still being written, its whole records take no more than the input, and they
// are the whole file's records when they take all of it.

#include "FuzzSupport.h"

#include "system/JogReport.h"
#include "system/ScriptedHidDevice.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    const JogReport whole = parseJogReport(input);
    FUZZ_CHECK(whole.kind != JogReport::Kind::Event || whole.event == data[size - 1]);
    const auto reads = parseHidReplay(input);
    const std::vector<HidReplayRecord> prefix = parseHidReplayPrefix(input);
    size_t taken = 0;
    for (const HidReplayRecord& record : prefix) {
        FUZZ_CHECK(record.bytes == record.read.bytes.size() + 1);
        taken += record.bytes;
    }
    FUZZ_CHECK(taken <= size);
    FUZZ_CHECK(reads.has_value() == (taken == size));
    if (!reads)
        return 0;
    FUZZ_CHECK(reads->size() == prefix.size());
    size_t bytes = 0;
    for (const HidRead& read : *reads) {
        bytes += read.bytes.size();
        const JogReport report = parseJogReport(read.bytes);
        FUZZ_CHECK(report.kind != JogReport::Kind::Event || report.event == read.bytes.back());
    }
    FUZZ_CHECK(bytes <= size);
    return 0;
}
