#include "startup/NvidiaProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stops at the first zero unit, so the unused rest of the text is left out. Cutting each unit down
// to a char keeps only plain ASCII intact, which is enough for the names used here.
std::string text(const NvidiaText& units)
{
    std::string out;
    for (char16_t unit : units) {
        if (!unit)
            break;
        out += char(unit);
    }
    return out;
}

// A settings database that records every call as a line and answers `failure` to the first
// call whose line begins with `failing`.
class RecordingDriver final : public NvidiaDriverSettings {
public:
    std::vector<std::string> calls;
    std::string failing;
    int32_t failure = -1;
    // Decides whether the search finds the profile; creating one doesn't change it.
    bool profileExists = false;

    int32_t initialize() override { return answer("initialize"); }
    int32_t createSession(NvidiaHandle* session) override
    {
        *session = &m_session;
        return answer("createSession");
    }
    int32_t loadSettings(NvidiaHandle session) override { return answer("loadSettings", session == &m_session); }
    int32_t findProfileByName(NvidiaHandle session, const NvidiaText& name, NvidiaHandle* profile) override
    {
        if (profileExists)
            *profile = &m_profile;
        const int32_t status = answer("findProfileByName " + text(name), session == &m_session);
        // A failure asked for by the test goes before the missing profile: "not found" is given
        // only when the call would otherwise succeed, since the setup takes it as the cue to
        // create the profile and not as an error.
        return status == kNvapiOk && !profileExists ? kNvapiProfileNotFound : status;
    }
    int32_t createProfile(NvidiaHandle session, const NvidiaProfileRecord& record, NvidiaHandle* profile) override
    {
        *profile = &m_profile;
        return answer("createProfile " + hex(record.version) + " " + text(record.name) + " " +
                          std::to_string(record.applicationCount) + " " + std::to_string(record.settingCount),
                      session == &m_session);
    }
    int32_t createApplication(NvidiaHandle session, NvidiaHandle profile,
                              const NvidiaApplicationRecord& record) override
    {
        return answer("createApplication " + hex(record.version) + " " + text(record.name) + " " +
                          text(record.friendlyName),
                      session == &m_session && profile == &m_profile);
    }
    int32_t setSetting(NvidiaHandle session, NvidiaHandle profile, const NvidiaSettingRecord& record) override
    {
        return answer("setSetting " + hex(record.version) + " " + hex(record.id) + " " + text(record.name) + " " +
                          std::to_string(record.type) + " " + hex(record.value),
                      session == &m_session && profile == &m_profile);
    }
    int32_t saveSettings(NvidiaHandle session) override { return answer("saveSettings", session == &m_session); }
    int32_t destroySession(NvidiaHandle session) override { return answer("destroySession", session == &m_session); }

    // The calls' names, without their records.
    std::vector<std::string> names() const
    {
        // A call without a record has no space, so find gives npos and substr keeps the whole
        // line.
        std::vector<std::string> out;
        for (const std::string& call : calls)
            out.push_back(call.substr(0, call.find(' ')));
        return out;
    }

private:
    static std::string hex(uint32_t value)
    {
        // Eight digits and the closing zero fit with room to spare.
        char buffer[16];
        snprintf(buffer, sizeof buffer, "%08X", value);
        return buffer;
    }
    int32_t answer(const std::string& call, bool handlesMatch = true)
    {
        // Noted before anything is judged, so the failing call is in the list too. A wrong handle
        // fails the test but leaves the returned status as it is.
        calls.push_back(call);
        EXPECT_TRUE(handlesMatch) << call;
        // An empty prefix would match every call, so it is ruled out first and means that nothing
        // fails. A longer prefix narrows the choice: "setSetting" with a version and an id picks
        // out a single setting.
        return !failing.empty() && call.rfind(failing, 0) == 0 ? failure : kNvapiOk;
    }

    // Only the addresses of these two count: they are the handles given out, and later calls are
    // checked for bringing the same ones back.
    int m_session = 0;
    int m_profile = 0;
};

// The space in front and the slash and tab behind are there to be trimmed: the application record
// must carry "/opt/tessaray/bin/tessaray", and its last part as the friendly name.
const std::string kExecutable = " /opt/tessaray/bin/tessaray/\t";

} // namespace

TEST(NvidiaProfile, WithoutTheDriverTheStepFailsAtOnce)
{
    EXPECT_FALSE(setupNvidiaProfile());

    RecordingDriver driver;
    driver.failing = "initialize";
    driver.failure = kNvapiLibraryNotFound;
    EXPECT_FALSE(setupNvidiaProfile(driver, kExecutable));
    // No session was opened, so there is none to destroy either.
    EXPECT_EQ(driver.names(), std::vector<std::string>{"initialize"});
}

TEST(NvidiaProfile, FirstRunCreatesTheProfileWithTheExecutableAndItsSettingsAndSaves)
{
    RecordingDriver driver;
    EXPECT_TRUE(setupNvidiaProfile(driver, kExecutable));
    // Six calls up to createApplication, one for each of the 19 settings, then the save and the
    // end of the session. The settings therefore sit at indexes 6 to 24.
    ASSERT_EQ(driver.calls.size(), 6u + 19u + 2u);
    EXPECT_EQ(driver.calls[3], "findProfileByName Tessaray");
    // The last two numbers are the counts of applications and settings, announced before the calls
    // that add them, so 19 has to agree with the number of setSetting calls.
    EXPECT_EQ(driver.calls[4], "createProfile 00011014 Tessaray 1 19");
    EXPECT_EQ(driver.calls[5], "createApplication 0003400C /opt/tessaray/bin/tessaray tessaray");
    EXPECT_EQ(driver.calls[6], "setSetting 00013020 00667329 Ambient Occlusion 0 00000000");
    EXPECT_EQ(driver.calls[7], "setSetting 00013020 00A879CF Vertical Sync 0 08416747");
    EXPECT_EQ(driver.calls[19], "setSetting 00013020 00CE2691 Texture filtering - Quality 0 00000014");
    EXPECT_EQ(driver.calls[24], "setSetting 00013020 0098C1AC Enable sample interleaving (MFAA) 0 00000000");
    EXPECT_EQ(driver.calls[25], "saveSettings");
    EXPECT_EQ(driver.calls[26], "destroySession");
}

// Counts as success, yet nothing is created, set or saved, so changes made to the profile by hand
// survive the next start.
TEST(NvidiaProfile, AnExistingProfileIsLeftAsItIs)
{
    RecordingDriver driver;
    driver.profileExists = true;
    EXPECT_TRUE(setupNvidiaProfile(driver, kExecutable));
    EXPECT_EQ(driver.names(), (std::vector<std::string>{"initialize", "createSession", "loadSettings",
                                                         "findProfileByName", "destroySession"}));
}

TEST(NvidiaProfile, AFailingStepEndsTheSessionUnsaved)
{
    struct Case {
        const char* failing;
        size_t calls; // up to and including the failing one
    };
    // The setting named here is the sixth: six calls come before the settings, so it is call 12.
    // The save follows all 19 and is call 26.
    for (const Case& row : {Case{"createSession", 2}, Case{"loadSettings", 3}, Case{"findProfileByName", 4},
                            Case{"createProfile", 5}, Case{"createApplication", 6},
                            Case{"setSetting 00013020 107EFC5B", 12}, Case{"saveSettings", 26}}) {
        RecordingDriver driver;
        driver.failing = row.failing;
        EXPECT_FALSE(setupNvidiaProfile(driver, kExecutable)) << row.failing;
        const bool sessionOpen = std::string(row.failing) != "createSession";
        ASSERT_EQ(driver.calls.size(), row.calls + (sessionOpen ? 1 : 0)) << row.failing;
        EXPECT_EQ(driver.calls[row.calls - 1].rfind(row.failing, 0), 0u) << row.failing;
        EXPECT_EQ(driver.calls.back(), sessionOpen ? "destroySession" : row.failing);
    }
}

TEST(NvidiaProfile, AnExecutablePathTooLongForTheDriverIsRefused)
{
    RecordingDriver driver;
    // With the slash the path has 2049 characters. It is turned down before the first call, so no
    // session has to be ended.
    EXPECT_FALSE(setupNvidiaProfile(driver, "/" + std::string(2048, 'x')));
    EXPECT_TRUE(driver.calls.empty());
}
