/*
 * Creates the driver profile for the running executable within one session. The texts are
 * converted first, then the driver is initialised, a session is opened and the profile is looked
 * up; a missing one is made, filled and saved. The first unexpected status ends the work and
 * becomes the false result.
 */
#include "startup/NvidiaProfile.h"

#include "utils/PathHelpers.h"

#include <climits>
#include <iterator>
#include <unistd.h>

namespace {

// This is also the name searched for: after a change, the next start no longer finds the old
// profile and makes another.
constexpr const char* kProfileName = "Tessaray";

struct DwordSetting {
    uint32_t id;
    const char* name;
    uint32_t value;
};

// The profile record takes its setting count from this array's size, so the two stay equal when a
// row is added or removed.
constexpr DwordSetting kSettings[] = {
    {0x00667329, "Ambient Occlusion", 0},
    {0x00A879CF, "Vertical Sync", 0x08416747},
    {0x10D2BB16, "Anisotropic filtering mode", 0},
    {0x1074C972, "Enable FXAA", 0},
    {0x107D639D, "Antialiasing - Gamma correction", 0},
    {0x107EFC5B, "Antialiasing - Mode", 1},
    {0x10D773D2, "Antialiasing - Setting", 0},
    {0x10FC2D9C, "Antialiasing - Transparency Multisampling", 0},
    {0x007BA09E, "Maximum pre-rendered frames", 1},
    {0x200AEBFC, "Multi-display/mixed-GPU acceleration", 0},
    {0x1057EB71, "Power management mode", 1},
    {0x00E73211, "Texture filtering - Anisotropic sample optimization", 1},
    {0x0019BB68, "Texture filtering - Negative LOD bias", 1},
    {0x00CE2691, "Texture filtering - Quality", 0x14},
    {0x002ECAF2, "Texture filtering - Trilinear optimization", 0},
    {0x20C1221E, "Threaded optimization", 0},
    {0x20FDD1F9, "Triple buffering", 0},
    {0x10111133, "Virtual Reality pre-rendered frames", 1},
    {0x0098C1AC, "Enable sample interleaving (MFAA)", 0},
};

// "" when the system does not say.
std::string executablePath()
{
    // readlink writes no ending zero, so the string is built from the returned length. A failure
    // gives -1 and thus the empty text, which the setup refuses.
    char path[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// Steps after the session is open; the status the session ends with.
int32_t fillProfile(NvidiaDriverSettings& driver, NvidiaHandle session, const NvidiaText& name,
                    const NvidiaApplicationRecord& application)
{
    // Loading comes before the search so that profiles already stored can be found.
    int32_t status = driver.loadSettings(session);
    if (status != kNvapiOk)
        return status;
    NvidiaHandle profile = nullptr;
    // A profile that is found answers 0, which the test below returns and the setup reports as
    // true. Only -163 leads on to creation.
    status = driver.findProfileByName(session, name, &profile);
    // A profile already there is left as it is, even for an executable that has moved.
    if (status != kNvapiProfileNotFound)
        return status;
    NvidiaProfileRecord record;
    record.name = name;
    record.applicationCount = 1;
    record.settingCount = uint32_t(std::size(kSettings));
    if ((status = driver.createProfile(session, record, &profile)) != kNvapiOk)
        return status;
    if ((status = driver.createApplication(session, profile, application)) != kNvapiOk)
        return status;
    if ((status = applyNvidiaProfileSettings(driver, session, profile)) != kNvapiOk)
        return status;
    return driver.saveSettings(session);
}

} // namespace

bool setupNvidiaProfile() { return setupNvidiaProfile(systemNvidiaDriver(), executablePath()); }

bool setupNvidiaProfile(NvidiaDriverSettings& driver, const std::string& executablePath)
{
    std::string path = executablePath;
    // Blanks go first, because a blank after the last separator would hide it from the stripping
    // in the next step.
    trimString(path);
    normalizePath(path, {.stripTrailingSeparators = true});
    NvidiaApplicationRecord application;
    NvidiaText name{};
    if (path.empty() || !toNvidiaText(path, application.name) ||
        !toNvidiaText(getFileName(path), application.friendlyName) || !toNvidiaText(kProfileName, name))
        return false;

    // The driver is first touched here, after the texts are known to fit; a path of 2048 bytes has
    // already been refused.
    if (driver.initialize() != kNvapiOk)
        return false;
    NvidiaHandle session = nullptr;
    if (driver.createSession(&session) != kNvapiOk)
        return false;
    // The status is kept rather than returned at once, so the session is destroyed after success
    // and failure alike.
    const int32_t status = fillProfile(driver, session, name, application);
    driver.destroySession(session);
    return status == kNvapiOk;
}

int32_t applyNvidiaProfileSettings(NvidiaDriverSettings& driver, NvidiaHandle session, NvidiaHandle profile)
{
    for (const DwordSetting& setting : kSettings) {
        const int32_t status = setNvidiaDwordSetting(driver, session, profile, setting.id, setting.name, setting.value);
        if (status != kNvapiOk)
            return status;
    }
    return kNvapiOk;
}

int32_t setNvidiaDwordSetting(NvidiaDriverSettings& driver, NvidiaHandle session, NvidiaHandle profile,
                              uint32_t id, const char* name, uint32_t value)
{
    NvidiaSettingRecord record;
    // A name that does not fit would leave this field all zero, since the conversion then writes
    // nothing; the names in the table fit.
    toNvidiaText(name, record.name);
    record.id = id;
    record.value = value;
    return driver.setSetting(session, profile, record);
}
