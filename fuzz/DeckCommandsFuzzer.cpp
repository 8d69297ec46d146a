// A session of deck commands as a controller sends them, on a deck that records what it is
// told: the first byte is the channel's jog sensitivity, then each command is a data count, CMD1,
// CMD2 and that many data bytes (fewer at the end of the input). Every command gets a reply,
// and none is read past its data, which sits in a buffer of exactly its size. The command log
// is on, so that its texts are made too (the fuzz run writes no log lines).

#include "FuzzSupport.h"

#include "../tests/deckctrl/FakeAmpDevice.h"
#include "deckctrl/TessarayAmpCmdHandlerImpl.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool logging = [] {
        std::filesystem::current_path(fuzzFolder()); // where prefs.ini is read and written
        prefsFlags().setEnabled(PrefsFlag::DeckCtrlLog, true);
        return true;
    }();
    (void)logging;
    if (size == 0)
        return 0;
    FakeAmpDevice device;
    device.jogSensitivity = int8_t(data[0]);
    uint32_t now = 0;
    TessarayAmpCmdHandlerImpl handler(device, [&now] { return now; });
    std::vector<uint8_t> reply;
    for (size_t at = 1; at + 3 <= size;) {
        const size_t count = std::min<size_t>(data[at], size - at - 3);
        const int key = data[at + 1] << 8 | data[at + 2];
        const std::vector<uint8_t> bytes(data + at + 3, data + at + 3 + count);
        at += 3 + count;
        now += 7;
        FUZZ_CHECK(handler.handleCommand(key, bytes.size(), bytes.empty() ? nullptr : bytes.data(), reply));
        FUZZ_CHECK(!reply.empty());
    }
    return 0;
}
