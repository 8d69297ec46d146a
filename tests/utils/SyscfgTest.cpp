// The hardware mode is read from prefs.ini on every call, and each mode name has the one
// predicate that holds for it alone.

#include "utils/Syscfg.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct ModeRow {
    const char* name;
    bool (*predicate)();
};

// Both tests run over this table, so a new mode is covered only once it has a row here.
const ModeRow kModes[] = {
    {"3G_rgb", isSyscfg3GRgb},
    {"single", isSyscfgSingle},
    {"3d", isSyscfg3d},
    {"4k", isSyscfg4k},
    {"raw", isSyscfgRaw},
    {"duallink", isSyscfgDualLink},
    {"high_fps", isSyscfgHighFps},
    {"8_inputs", isSyscfg8Inputs},
    {"4i1o_h264", isSyscfg4i1oH264},
    {"three_encoders", isSyscfgThreeEncoders},
    {"2i2o_3g_rgb", isSyscfg2i2o3gRgb},
    {"one_4k_out", isSyscfgOne4kOut},
    {"6i2o", isSyscfg6i2o},
    {"UHD_1i1o", isSyscfgUhd1i1o},
    {"aja_1ch", isSyscfgAja1ch},
    {"aja_4ch", isSyscfgAja4ch},
    {"aja_8ch", isSyscfgAja8ch},
};

// The names of the modes whose predicate holds now.
std::vector<std::string> modesThatHold()
{
    std::vector<std::string> names;
    // The loop asks every predicate instead of stopping at the first hit, so two modes holding
    // together show up as two names.
    for (const ModeRow& mode : kModes) {
        if (mode.predicate())
            names.emplace_back(mode.name);
    }
    return names;
}

} // namespace

TEST(Syscfg, EachModeNameMakesOnlyItsOwnPredicateHold)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    for (const ModeRow& mode : kModes) {
        setSyscfg(mode.name);
        EXPECT_EQ(getSyscfg(), mode.name);
        // Comparing the whole list also proves that the other predicates are false: with
        // "one_4k_out" set, the "4k" predicate must not hold.
        EXPECT_EQ(modesThatHold(), std::vector<std::string>{mode.name});
    }
}

TEST(Syscfg, AMissingEmptyOrMisspelledModeIsNoNamedMode)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    // Nothing has been set in this new folder yet, so this is the answer for a missing setting.
    EXPECT_EQ(getSyscfg(), "normal");
    EXPECT_TRUE(modesThatHold().empty());
    // Near misses of real names: matching is case-sensitive, and the leading space in " 3d" is not
    // trimmed.
    for (const char* value : {"", "4K", "Single", "uhd_1i1o", " 3d"}) {
        setSyscfg(value);
        // An empty value reads back as "normal", while an unknown one comes back exactly as
        // written.
        EXPECT_EQ(getSyscfg(), *value ? value : "normal") << value;
        EXPECT_TRUE(modesThatHold().empty()) << value;
    }
}
