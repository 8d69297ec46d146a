/*
 * Settings are written to and read from prefs.ini in the working folder, and Python's configparser
 * works on the same file to show that both sides agree on its format. Each test that touches the
 * file first enters a temporary folder of its own, so the real settings stay out of play. On top
 * of the plain readers, PrefsFlagCache keeps the first answer for a flag, and the last tests let
 * several threads read at once.
 */
#include "utils/Prefs.h"
#include "utils/PrefsFlags.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Runs a Python program in the working folder and returns what it printed.
std::string runPython(const std::string& program)
{
    // The relative name puts the script into the working folder, so the caller must have entered
    // its temporary folder first. The temporary stream closes at the end of the statement, before
    // Python opens the file.
    std::ofstream("check.py") << program;
    // Starts as a failure, so a status that is never filled in does not look like success.
    int status = -1;
    const std::string output = runTool("python3 check.py", &status);
    EXPECT_EQ(status, 0) << output;
    return output;
}

} // namespace

TEST(Prefs, MissingFileGivesTheDefaults)
{
    TempFolder folder;
    // Declared after the folder and therefore destroyed before it; the same order is needed in the
    // tests below.
    WorkingFolderScope inFolder(folder.path());
    EXPECT_EQ(readPrefsInt("play_log", 0), 0);
    EXPECT_EQ(readPrefsInt("syscfg", 7), 7);
    EXPECT_TRUE(readPrefsBool("window", true));
    EXPECT_EQ(readPrefsString("email_address"), "");
    EXPECT_FALSE(isPlayLogEnabled());
    EXPECT_TRUE(isCrashRestartEnabled());
}

TEST(Prefs, KeysAreBuiltFromPrefixAndName)
{
    EXPECT_EQ(prefsKey("syscfg"), "prefs/syscfg");
    EXPECT_EQ(prefixedKey("debug/", "window"), "debug/window");
    // The two bytes c3 a4 are one character in UTF-8, so the name must be decoded as UTF-8 and not
    // byte by byte.
    EXPECT_EQ(prefixedKey("channel/", "n\xc3\xa4me"), QString::fromUtf8("channel/n\xc3\xa4me"));
}

TEST(Prefs, WrittenValuesReadBackHereAndInPython)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    writePrefsInt("syscfg", 3);
    writePrefsBool("journal", true);
    writePrefsInt("offset", -12);
    EXPECT_EQ(readPrefsInt("syscfg", 0), 3);
    EXPECT_TRUE(readPrefsBool("journal", false));
    EXPECT_EQ(readPrefsInt("offset", 0), -12);

    // The raw text is checked too: the section comes first and there are no blanks around the
    // equals sign. The Python run then reads the same values by its own rules and finds [prefs] as
    // the only section.
    const std::string text = readFileText("prefs.ini");
    EXPECT_EQ(text.find("[prefs]"), 0u) << text;
    EXPECT_NE(text.find("\nsyscfg=3\n"), std::string::npos) << text;
    EXPECT_EQ(runPython("import configparser\n"
                        "c = configparser.ConfigParser(interpolation=None)\n"
                        "c.read('prefs.ini', encoding='utf-8')\n"
                        "p = c['prefs']\n"
                        "print(p.getint('syscfg'), p.getboolean('journal'), p.getint('offset'), sorted(c.sections()))\n"),
              "3 True -12 ['prefs']\n");
}

TEST(Prefs, AnyValueWrittenForASettingReadsBackHereAndInPython)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    // The fallback is handed back as it is, even an invalid QVariant, so a caller can tell a
    // missing key from a stored one.
    EXPECT_FALSE(readPrefsValue("master_clock_mode", QVariant()).isValid());
    EXPECT_EQ(readPrefsValue("master_clock_mode", 4).toInt(), 4);

    writePrefsValue("master_clock_mode", 2);
    writePrefsValue("master_clock_name", QStringLiteral("house sync"));
    EXPECT_EQ(readPrefsValue("master_clock_mode", 4).toInt(), 2);
    EXPECT_EQ(readPrefsValue("master_clock_name", QVariant()).toString(), "house sync");
    EXPECT_EQ(runPython("import configparser\n"
                        "c = configparser.ConfigParser(interpolation=None)\n"
                        "c.read('prefs.ini', encoding='utf-8')\n"
                        "print(c['prefs'].getint('master_clock_mode'), c['prefs']['master_clock_name'])\n"),
              "2 house sync\n");
}

TEST(Prefs, FileWrittenByPythonReadsBack)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    runPython("import configparser\n"
              "c = configparser.ConfigParser(interpolation=None)\n"
              "c['debug'] = {'window': '1'}\n"
              "c['prefs'] = {'syscfg': '8_inputs', 'gps': '1', 'crash_res_off': '1', 'play_log': '2',\n"
              "              'channels': '4', 'window': 'true', 'hidden': 'false', 'drive_e': '/mnt/m\\u00e9dia 1',\n"
              "              'word': 'abc'}\n"
              "with open('prefs.ini', 'w', encoding='utf-8') as f:\n"
              "    c.write(f)\n");
    EXPECT_EQ(readPrefsString("syscfg"), "8_inputs");
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // \xa9 escape.
    EXPECT_EQ(readPrefsString("drive_e"), "/mnt/m\xc3\xa9" "dia 1");
    EXPECT_EQ(readPrefsInt("channels", 0), 4);
    // The default covers only a missing key: a value that is present but is not a number reads as
    // 0, not 5.
    EXPECT_EQ(readPrefsInt("word", 5), 0);
    EXPECT_TRUE(readPrefsBool("window", false));
    EXPECT_FALSE(readPrefsBool("hidden", true));
    EXPECT_EQ(openPrefsIni()->value(prefixedKey("debug/", "window")).toInt(), 1);

    PrefsFlagCache flags;
    EXPECT_TRUE(flags.isEnabled(PrefsFlag::Gps));
    EXPECT_FALSE(flags.isEnabled(PrefsFlag::CrashRestart));
    // play_log holds 2, and only exactly 1 turns this flag on.
    EXPECT_FALSE(flags.isEnabled(PrefsFlag::PlayLog));
}

TEST(PrefsFlags, EachFlagReadsItsKeyOnceByItsRule)
{
    const struct {
        PrefsFlag flag;
        const char* key;
        // True for a key that turns its feature off: storing 1 there disables the flag, and a
        // missing key leaves it enabled.
        bool offSwitch;
    } flags[] = {
        {PrefsFlag::Gps, "gps", false},
        {PrefsFlag::ThreeGbps, "_3gbps", false},
        {PrefsFlag::Out444, "_444out", false},
        {PrefsFlag::PNotPsf, "pnotpsf", false},
        {PrefsFlag::Winbond, "winbond_off", true},
        {PrefsFlag::CrashRestart, "crash_res_off", true},
        {PrefsFlag::PlayLog, "play_log", false},
        {PrefsFlag::PlayLog2, "play_log2", false},
        {PrefsFlag::DeckCtrlLog, "deckctrl_log", false},
        {PrefsFlag::Output3d, "output_3d_off", true},
        {PrefsFlag::Journal, "journal_off", true},
        {PrefsFlag::AllocLog, "alloc_log", false},
        {PrefsFlag::OutMgrOverlayLog, "outmgr_overlay_log", false},
    };
    // An on-switch is enabled by 1 alone; an off-switch is enabled as long as its key reads as 0,
    // which a missing key and "yes" also do. Hence 2 and -1 disable both kinds.
    const struct {
        const char* value; // nullptr: key missing
        bool onSwitchEnabled;
        bool offSwitchEnabled;
    } values[] = {{nullptr, false, true}, {"0", false, true}, {"1", true, false},
                  {"2", false, false},    {"-1", false, false}, {"yes", false, true}};
    // A flag added to the enumeration and its count without a row here stops the build.
    static_assert(std::size(flags) == kPrefsFlagCount);

    for (const auto& flag : flags) {
        for (const auto& value : values) {
            // Each of the 78 pairs of flag and value gets an empty folder, so the null value
            // really means a missing key.
            TempFolder folder;
            WorkingFolderScope inFolder(folder.path());
            if (value.value)
                std::ofstream("prefs.ini") << "[prefs]\n" << flag.key << "=" << value.value << "\n";
            // Must be new in each round, as it holds on to its first answer.
            PrefsFlagCache cache;
            const bool expected = flag.offSwitch ? value.offSwitchEnabled : value.onSwitchEnabled;
            EXPECT_EQ(cache.isEnabled(flag.flag), expected) << flag.key << "=" << (value.value ? value.value : "(none)");

            // A later edit reaches the readers and a fresh cell, not this one.
            writePrefsInt(flag.key, expected != flag.offSwitch ? 0 : 1);
            // The number just written turns the answer round for either kind: an enabled on-switch
            // gets 0, an enabled off-switch gets 1. The new cache must see that, while the one
            // already asked keeps its old answer.
            EXPECT_EQ(PrefsFlagCache().isEnabled(flag.flag), !expected) << flag.key;
            EXPECT_EQ(cache.isEnabled(flag.flag), expected) << flag.key;
        }
    }
}

TEST(PrefsFlags, ThreadsMakingTheFirstReadTogetherAgree)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    writePrefsInt("play_log", 1);
    // All eight threads share this one cache and nothing has asked it before, so they compete for
    // the first read.
    PrefsFlagCache cache;
    std::atomic<int> enabled{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { enabled += cache.isEnabled(PrefsFlag::PlayLog) ? 1 : 0; });
    // Joining comes before the count is read, and before the locals the threads hold by reference
    // go away.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(enabled.load(), 8);
}

// Reads of different kinds take the one lock: Qt shares the parsed file between threads in a way
// the thread checker cannot follow, so two unordered reads show as a race there.
TEST(Prefs, ThreadsReadingDifferentKindsOfValueAtOnceAgree)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    writePrefsInt("deckctrl_log2", 1);
    writePrefsValue("amp_listen_address", QStringLiteral("127.0.0.1"));
    std::atomic<int> agreed{0};
    std::vector<std::thread> threads;
    // Four rounds start two threads each, one reading a number and one a text, which makes the
    // eight agreeing answers expected below.
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] { agreed += readPrefsInt("deckctrl_log2", 0) == 1; });
        threads.emplace_back([&] { agreed += readPrefsString("amp_listen_address") == "127.0.0.1"; });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(agreed.load(), 8);
}
