#pragma once
// The NVIDIA driver-settings calls that the application profile step makes, and the records
// it hands them. Every call answers the driver's status, 0 for success. The machine's driver
// is reached through `systemNvidiaDriver`; this platform has no NVIDIA settings library, so
// there every call fails and the step ends at its first call.

#include <array>
#include <cstdint>
#include <string_view>

constexpr int32_t kNvapiOk = 0;
constexpr int32_t kNvapiLibraryNotFound = -2;
constexpr int32_t kNvapiProfileNotFound = -163;

// A text as the driver takes it: UTF-16 units, zero after the text.
using NvidiaText = std::array<char16_t, 2048>;
// Each byte of `text` becomes one unit (no code-page conversion); false, with `out` left
// unchanged, when the text and its ending zero do not fit.
bool toNvidiaText(std::string_view text, NvidiaText& out);

// A session or profile of the driver's settings database, as the driver hands it out.
using NvidiaHandle = void*;

// The fields the step sets; the driver's other fields stay zero.
struct NvidiaProfileRecord {
    uint32_t version = 0x00011014;
    NvidiaText name{};
    uint32_t applicationCount = 0;
    uint32_t settingCount = 0;
};

struct NvidiaApplicationRecord {
    uint32_t version = 0x0003400C;
    NvidiaText name{};         // the executable's full path
    NvidiaText friendlyName{}; // its file name
};

constexpr uint32_t kNvidiaDwordSetting = 0;

struct NvidiaSettingRecord {
    uint32_t version = 0x00013020;
    NvidiaText name{};
    uint32_t id = 0;
    uint32_t type = kNvidiaDwordSetting;
    uint32_t value = 0;
};

class NvidiaDriverSettings {
public:
    virtual ~NvidiaDriverSettings() = default;

    virtual int32_t initialize() = 0;
    virtual int32_t createSession(NvidiaHandle* session) = 0;
    virtual int32_t loadSettings(NvidiaHandle session) = 0;
    // kNvapiProfileNotFound when the database has no profile of that name.
    virtual int32_t findProfileByName(NvidiaHandle session, const NvidiaText& name, NvidiaHandle* profile) = 0;
    virtual int32_t createProfile(NvidiaHandle session, const NvidiaProfileRecord& record, NvidiaHandle* profile) = 0;
    virtual int32_t createApplication(NvidiaHandle session, NvidiaHandle profile,
                                      const NvidiaApplicationRecord& record) = 0;
    virtual int32_t setSetting(NvidiaHandle session, NvidiaHandle profile, const NvidiaSettingRecord& record) = 0;
    virtual int32_t saveSettings(NvidiaHandle session) = 0;
    virtual int32_t destroySession(NvidiaHandle session) = 0;
};

// The machine's driver settings, for the life of the process.
NvidiaDriverSettings& systemNvidiaDriver();
