/*
 * Runs the choice of the channel and headphone audio devices against a sound system given as
 * tables, and checks which devices were tried and what the preferences hold afterwards. A row
 * gives the stored choice, the host APIs with their devices and the pairs that open. runRow writes
 * the stored choice to prefs.ini, calls the selection with the fake engine and compares the
 * result, the attempts in order, the stored keys and a log line. Both selections share the row
 * type and the runner and differ in function, keys and expected rules. The stored state must be
 * written before the selection runs, since it reads its starting point from there.
 */
#include "startup/AudioHostSelection.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "system/AudioEngine.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

// The result of an open that the fake refuses.
constexpr TessarayResult kOpenRefused = tsyCode(0xE0008855);

// The defaults describe a plain playback device, so a row can write just {"default"} for two
// outputs and no input.
struct FakeDevice {
    std::string name;
    int64_t out = 2;
    int64_t in = 0;
};

struct FakeApi {
    std::string name;
    std::vector<FakeDevice> devices;
};

// A sound system given as a table: host APIs (their index is their place in the list), their
// devices, and the host API and device pairs that open.
class FakeAudioEngine final : public AudioEngine {
public:
    // Pairs that open are written "api|device", the same form in which openDevice records its
    // attempts.
    FakeAudioEngine(std::vector<FakeApi> apis, std::set<std::string> openable)
        : m_apis(std::move(apis)), m_openable(std::move(openable))
    {
    }

    TessarayResult getHostApis(std::vector<AudioHostApi>& apis) override
    {
        apis.clear();
        // With two host APIs the positions 0 and 1 are reported as indices 3 and 4.
        for (size_t n = 0; n < m_apis.size(); ++n)
            apis.push_back({m_apis[n].name, static_cast<int>(n) + kIndexBase});
        return TSY_OK;
    }

    TessarayResult getDevices(int index, std::vector<AudioDeviceRecord>& devices) override
    {
        devices.clear();
        // Index 4 gives position 1. An index below the base would wrap to a huge unsigned number,
        // and the test of index itself refuses it as well.
        const size_t n = static_cast<size_t>(index - kIndexBase);
        if (index < kIndexBase || n >= m_apis.size())
            return TSY_E_FAIL;
        // Outputs are passed before inputs, whereas the expected log lines show inputs first: a
        // device given as 8, 0 is logged as [0 in, 8 out].
        for (const FakeDevice& device : m_apis[n].devices)
            devices.push_back({device.name, m_apis[n].name, 0, device.out, device.in});
        return TSY_OK;
    }

    TessarayResult openDevice(const std::string& api, const std::string& device) override
    {
        // Recorded before the outcome is known, so refused opens count too. The pair isn't looked
        // up in the device tables, which lets rows show attempts on devices or host APIs that
        // aren't listed.
        const std::string attempt = api + "|" + device;
        attempts.push_back(attempt);
        return m_openable.count(attempt) ? TSY_OK : kOpenRefused;
    }

    std::vector<std::string> attempts;

private:
    // Host API indices differ from list positions, so that a mix-up of the two shows.
    static constexpr int kIndexBase = 3;
    std::vector<FakeApi> m_apis;
    std::set<std::string> m_openable;
};

// An empty optional stands for a key that isn't in prefs.ini, an empty string for a key stored
// with no text. The two compare as different, so rows can tell untouched preferences from cleared
// ones.
struct StoredChoice {
    std::optional<std::string> api;
    std::optional<std::string> device;
    bool operator==(const StoredChoice&) const = default;
};

struct Row {
    const char* name;
    StoredChoice before;
    std::vector<FakeApi> apis;
    // Only these pairs open; any other attempt returns kOpenRefused, even for a device that is
    // listed.
    std::set<std::string> openable;
    TessarayResult result;
    // Compared as a whole, so an extra, absent or reordered attempt fails the row.
    std::vector<std::string> attempts;
    StoredChoice after;
    // Left out, it is the empty string, which find locates at position 0 of any text, so the log
    // check then passes.
    const char* logged = ""; // a line the log must hold
};

// GoogleTest finds this function through the argument's type and prints the row's name in place of
// the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

std::optional<std::string> readStored(const char* key)
{
    // An absent key yields an invalid QVariant. Converting it to text right away would give an
    // empty string and hide the difference from a cleared key.
    const QVariant value = openPrefsIni()->value(prefsKey(key));
    return value.isValid() ? std::optional(value.toString().toStdString()) : std::nullopt;
}

void store(const char* key, const std::optional<std::string>& value)
{
    // Without a value the key isn't written at all, so the selection meets a first start and not
    // an empty choice.
    if (value)
        openPrefsIni()->setValue(prefsKey(key), QString::fromStdString(*value));
}

// Each row runs in a fresh working folder, so prefs.ini holds only what the row stores.
template <TessarayResult (*Select)(AudioEngine&)>
void runRow(const Row& row, const char* apiKey, const char* deviceKey)
{
    TempFolder folder;
    WorkingFolderScope scope(folder.path());
    store(apiKey, row.before.api);
    store(deviceKey, row.before.device);
    FakeAudioEngine engine(row.apis, row.openable);
    // Begins before the selection is called, so that the lines it logs are in the captured text.
    LogCapture log;
    EXPECT_EQ(Select(engine), row.result);
    EXPECT_EQ(engine.attempts, row.attempts);
    EXPECT_EQ(readStored(apiKey), row.after.api);
    EXPECT_EQ(readStored(deviceKey), row.after.device);
    EXPECT_NE(log.text().find(row.logged), std::string::npos) << row.logged;
}

// A host API other than ALSA, used to show when the selection falls back to ALSA and when it
// stays.
const FakeApi kJack{"JACK Audio Connection Kit", {{"system", 2, 2}}};

class ChannelAudioTest : public ::testing::TestWithParam<Row> {};

TEST_P(ChannelAudioTest, ChoosesOpensAndStores)
{
    runRow<initChannelAudio>(GetParam(), "channel_audio_api", "channel_audio");
}

// A USB multi-channel interface with enough outputs goes before the stored device. A failed open
// is repeated with the same device name under ALSA, unless ALSA was the one that failed: "system"
// is tried under JACK, then under ALSA, even where only JACK is listed. When nothing opens or
// nothing is chosen, both keys end as empty strings, also if they were absent before. Only the row
// without a host API leaves them as they were.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChannelAudioTest,
    ::testing::Values(
        Row{"NoHostApiLeavesPrefsUntouched", {}, {}, {}, TSY_E_FAIL, {}, {}, "No channel audio API selected"},
        Row{"NothingStoredAndNoUsbInterfaceSelectsNothing",
            {},
            {{"ALSA", {{"default"}}}},
            {"ALSA|default"},
            TSY_E_FAIL,
            {},
            {"", ""},
            "No channel audio selected."},
        Row{"AUsbMultiChannelInterfaceReplacesTheStoredDevice",
            {"ALSA", "default"},
            {{"ALSA", {{"default"}, {"Scarlett USB Multi-Channel", 8, 8}}}},
            {"ALSA|Scarlett USB Multi-Channel"},
            TSY_OK,
            {"ALSA|Scarlett USB Multi-Channel"},
            {"ALSA", "Scarlett USB Multi-Channel"},
            "Found Scarlett USB Multi-Channel [8 in, 8 out]"},
        Row{"AUsbMultiChannelInterfaceWithOneOutputIsNotTaken",
            {"ALSA", "default"},
            {{"ALSA", {{"Scarlett USB Multi-Channel", 1, 8}, {"default"}}}},
            {"ALSA|default"},
            TSY_OK,
            {"ALSA|default"},
            {"ALSA", "default"},
            "Channel audio open successful with ALSA"},
        Row{"ANameWithAgicIsListedButNeverTaken",
            {"ALSA", "default"},
            {{"ALSA", {{"Magic USB Multi-Channel", 8, 0}, {"default"}}}},
            {"ALSA|default", "ALSA|Magic USB Multi-Channel"},
            TSY_OK,
            {"ALSA|default"},
            {"ALSA", "default"},
            "\tMagic USB Multi-Channel [0 in, 8 out]"},
        Row{"AStoredHostApiThatIsGoneFallsBackToAlsa",
            {"Windows WASAPI", "default"},
            {kJack, {"ALSA", {{"default"}}}},
            {"ALSA|default"},
            TSY_OK,
            {"ALSA|default"},
            {"ALSA", "default"},
            "ALSA selected for channel audio API"},
        Row{"AFailedOpenWithAnotherHostApiIsRetriedWithAlsa",
            {"JACK Audio Connection Kit", "system"},
            {kJack, {"ALSA", {{"system"}}}},
            {"ALSA|system"},
            TSY_OK,
            {"JACK Audio Connection Kit|system", "ALSA|system"},
            {"ALSA", "system"},
            "Could not open channel audio with JACK Audio Connection Kit, result = 0xE0008855, trying ALSA..."},
        Row{"AFailedOpenWithAlsaIsNotRetriedAndClearsTheStoredChoice",
            {"ALSA", "default"},
            {kJack, {"ALSA", {{"default"}}}},
            {},
            TSY_E_FAIL,
            {"ALSA|default"},
            {"", ""},
            "No channel audio selected."},
        Row{"EveryAttemptFailingClearsTheStoredChoice",
            {"JACK Audio Connection Kit", "system"},
            {kJack},
            {},
            TSY_E_FAIL,
            {"JACK Audio Connection Kit|system", "ALSA|system"},
            {"", ""},
            "No channel audio selected."}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

class HeadphoneAudioTest : public ::testing::TestWithParam<Row> {};

TEST_P(HeadphoneAudioTest, ChoosesOpensAndStores)
{
    // The same steps as for the channel audio, with the headphone selection and its own pair of
    // keys.
    runRow<initHeadphoneAudio>(GetParam(), "headphone_audio_api", "headphone_audio");
}

// The speakers stand first, so a choice that simply took the first device of the list would miss
// the headset.
const FakeApi kSpeakersThenHeadset{"ALSA", {{"Speakers (Realtek HD Audio)"}, {"USB Headphone Set"}}};

// Unlike the channel selection, a failure here leaves the stored choice as it was. If a device was
// tried, its open result is returned; TSY_E_FAIL is for rows in which nothing could be chosen. A
// stored device that is gone gives way to a headphone-like name, but is itself tried before ALSA's
// default device: "Old Headphones" yields the single attempt "ALSA|Old Headphones" although
// "default" is listed. In the last row ALSA is second, so its index is 4 and its position 1,
// logged as "ALSA 4 (1)".
INSTANTIATE_TEST_SUITE_P(
    Rows, HeadphoneAudioTest,
    ::testing::Values(
        Row{"NoHostApiFails", {}, {}, {}, TSY_E_FAIL, {}, {}, "No headphone API selected"},
        Row{"TheNamesAreTriedInOrderEachOverAllDevices",
            {},
            {kSpeakersThenHeadset},
            {"ALSA|USB Headphone Set"},
            TSY_OK,
            {"ALSA|USB Headphone Set"},
            {"ALSA", "USB Headphone Set"},
            "Headphones audio open successful with ALSA"},
        Row{"AStoredDeviceThatIsPresentIsKept",
            {"ALSA", "Speakers (Realtek HD Audio)"},
            {kSpeakersThenHeadset},
            {"ALSA|Speakers (Realtek HD Audio)"},
            TSY_OK,
            {"ALSA|Speakers (Realtek HD Audio)"},
            {"ALSA", "Speakers (Realtek HD Audio)"}},
        Row{"AStoredDeviceThatIsGoneIsReplacedByTheAutomaticChoice",
            {"ALSA", "Old Headphones"},
            {kSpeakersThenHeadset},
            {"ALSA|USB Headphone Set"},
            TSY_OK,
            {"ALSA|USB Headphone Set"},
            {"ALSA", "USB Headphone Set"}},
        Row{"AGoneDeviceWithNoAutomaticChoiceIsStillTriedAndFailsWithTheOpenResult",
            {"JACK Audio Connection Kit", "Old Headphones"},
            {kJack, {"ALSA", {{"default"}}}},
            {},
            kOpenRefused,
            {"JACK Audio Connection Kit|Old Headphones", "ALSA|Old Headphones"},
            {"JACK Audio Connection Kit", "Old Headphones"},
            "Could not open headphones with JACK Audio Connection Kit API, result = 0xE0008855, trying ALSA..."},
        Row{"NothingStoredAndNothingHeadphoneLikeSelectsNothing",
            {},
            {{"ALSA", {{"HDA Intel PCH: ALC892 Analog (hw:0,0)"}}}},
            {"ALSA|default"},
            TSY_E_FAIL,
            {},
            {},
            "No headphone audio selected."},
        Row{"NothingStoredAndNothingHeadphoneLikeTakesAlsasDefaultDevice",
            {},
            {{"ALSA", {{"HDA Intel PCH: ALC892 Analog (hw:0,0)"}, {"default"}}}},
            {"ALSA|default"},
            TSY_OK,
            {"ALSA|default"},
            {"ALSA", "default"},
            "Headphones audio open successful with ALSA"},
        Row{"AStoredDeviceThatIsGoneIsStillTriedInPlaceOfAlsasDefaultDevice",
            {"ALSA", "Old Headphones"},
            {{"ALSA", {{"default"}}}},
            {},
            kOpenRefused,
            {"ALSA|Old Headphones"},
            {"ALSA", "Old Headphones"},
            "Opening audio monitor for headphones with ALSA: Old Headphones"},

        Row{"ANameWithAgicIsNeverChosen",
            {},
            {{"ALSA", {{"Magic Headphones"}}}},
            {"ALSA|Magic Headphones"},
            TSY_E_FAIL,
            {},
            {},
            "No headphone audio selected."},
        Row{"AnInvalidStoredHostApiIsLoggedAndAlsaTaken",
            {"Windows DirectSound", ""},
            {kJack, kSpeakersThenHeadset},
            {"ALSA|USB Headphone Set"},
            TSY_OK,
            {"ALSA|USB Headphone Set"},
            {"ALSA", "USB Headphone Set"},
            "Invalid headphone audio API (Windows DirectSound) in prefs."},
        Row{"TheChosenHostApiIsLoggedWithItsIndexAndPosition",
            {},
            {kJack, kSpeakersThenHeadset},
            {"ALSA|USB Headphone Set"},
            TSY_OK,
            {"ALSA|USB Headphone Set"},
            {"ALSA", "USB Headphone Set"},
            "Headphone Audio API: ALSA 4 (1)"}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A machine without a sound card lists no host API; with nothing stored, nothing stored is invalid.
TEST(HeadphoneAudioFirstStartTest, NoHostApiAndNothingStoredCallsNoStoredChoiceInvalid)
{
    TempFolder folder;
    WorkingFolderScope scope(folder.path());
    FakeAudioEngine engine({}, {});
    LogCapture log;
    EXPECT_EQ(initHeadphoneAudio(engine), TSY_E_FAIL);
    // Taken once after the selection has returned, so both searches look at the same complete
    // text.
    const std::string text = log.text();
    EXPECT_NE(text.find("No headphone API selected"), std::string::npos);
    EXPECT_EQ(text.find("Invalid headphone audio API"), std::string::npos) << text;
}

} // namespace
