/*
 * Converts text for the driver's records and hands out the one driver object of the process. Its
 * initialize already fails, so the profile setup goes no further and the other methods just
 * complete the abstract interface.
 */
#include "startup/NvidiaProfileDriver.h"

#include <algorithm>

namespace {

// No NVIDIA settings library exists on this platform: the driver is never found.
class AbsentNvidiaDriver final : public NvidiaDriverSettings {
public:
    int32_t initialize() override { return kNvapiLibraryNotFound; }
    int32_t createSession(NvidiaHandle*) override { return kNvapiLibraryNotFound; }
    int32_t loadSettings(NvidiaHandle) override { return kNvapiLibraryNotFound; }
    int32_t findProfileByName(NvidiaHandle, const NvidiaText&, NvidiaHandle*) override { return kNvapiLibraryNotFound; }
    int32_t createProfile(NvidiaHandle, const NvidiaProfileRecord&, NvidiaHandle*) override
    {
        return kNvapiLibraryNotFound;
    }
    int32_t createApplication(NvidiaHandle, NvidiaHandle, const NvidiaApplicationRecord&) override
    {
        return kNvapiLibraryNotFound;
    }
    int32_t setSetting(NvidiaHandle, NvidiaHandle, const NvidiaSettingRecord&) override
    {
        return kNvapiLibraryNotFound;
    }
    int32_t saveSettings(NvidiaHandle) override { return kNvapiLibraryNotFound; }
    int32_t destroySession(NvidiaHandle) override { return kNvapiLibraryNotFound; }
};

} // namespace

bool toNvidiaText(std::string_view text, NvidiaText& out)
{
    // An equal size is refused too: of the 2048 units, one is kept for the ending zero.
    if (text.size() >= out.size())
        return false;
    // Clearing everything supplies that zero and removes any longer text left from before.
    out.fill(0);
    // The step through uint8_t keeps high bytes positive: 0xE9 becomes 0x00E9, not 0xFFE9.
    std::transform(text.begin(), text.end(), out.begin(), [](char c) { return char16_t(uint8_t(c)); });
    return true;
}

NvidiaDriverSettings& systemNvidiaDriver()
{
    static AbsentNvidiaDriver driver;
    return driver;
}
