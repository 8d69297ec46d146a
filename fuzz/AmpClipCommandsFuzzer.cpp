// A session of the clip server commands on a deck that records what it is told: each command
// is a selector byte (which of the clip, list and project keys), a 16-bit data count and that
// many data bytes (fewer at the end of the input). The deck knows the clip "A", three list
// names and a project whose settings take three pieces, so that the walks and the piece queues
// are used. Every command gets a reply, none is read past its data (a buffer of exactly its
// size), and a reply's 16-bit length fields never run past the reply.

#include "FuzzSupport.h"

#include "../tests/deckctrl/FakeAmpDevice.h"
#include "deckctrl/TessarayAmpCmdHandlerImpl.h"
#include "utils/PrefsFlags.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

constexpr int kKeys[] = {0x4A14, 0xAA04, 0x4E14, 0xAE04, 0xAA02, 0xAA06, 0xA026, 0xA214, 0xA215, 0xA115,
                         0xA22E, 0xA22F, 0xA02C, 0xA23E, 0xA23F, 0xA225, 0xA217, 0xA209, 0xAA13, 0xAA08,
                         0xA230, 0xA231, 0xAA32, 0xA03A, 0xA03B, 0xA234, 0xA235, 0xAA36, 0xAA37, 0xAA38,
                         0xAA33};

// The command log is on, so that its texts are made too; prefs.ini is the fuzz folder's.
void enableCommandLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::filesystem::current_path(fuzzFolder());
        prefsFlags().setEnabled(PrefsFlag::DeckCtrlLog, true);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enableCommandLog();
    FakeAmpDevice device;
    device.clipNames = {"a", "b", "c"};
    device.volumeNames = {"V"};
    device.projectNames = {"P"};
    device.clips["A"] = ClipInfoRecord{};
    device.userData["A"] = {{"k", {1, 2, 3}}};
    device.thumbnail = {0x89, 'P', 'N', 'G'};
    device.projectConfigs["P"] = std::string(9000, 'x');
    TessarayAmpCmdHandlerImpl handler(device, [] { return 0u; });
    std::vector<uint8_t> reply;
    for (size_t at = 0; at + 3 <= size;) {
        const int key = kKeys[data[at] % std::size(kKeys)];
        const size_t count = std::min<size_t>(size_t(data[at + 1] << 8 | data[at + 2]), size - at - 3);
        const std::vector<uint8_t> bytes(data + at + 3, data + at + 3 + count);
        at += 3 + count;
        FUZZ_CHECK(handler.handleCommand(key, bytes.size(), bytes.empty() ? nullptr : bytes.data(), reply));
        FUZZ_CHECK(reply.size() >= 2);
        if (reply[0] == 0x8A && reply.size() >= 4)
            FUZZ_CHECK(size_t(reply[2] << 8 | reply[3]) <= reply.size() - 4);
    }
    return 0;
}
