/*
 * Turns the index numbers of the programme metadata into captions, codes and layout values by
 * bounds-checked table lookups; an index outside its table gives an empty string, or the default
 * for a layout value.
 */
#include "utils/DppTables.h"

#include <array>

namespace {

// `first` is the index that row 0 stands for. With first = -1, index 1 reaches row 2 ("cornish"
// among the names), and index -2 becomes row -1 and gives an empty string.
template <size_t N> std::string pick(const std::array<const char*, N>& table, int index, int first = 0)
{
    const int row = index - first;
    if (row < 0 || row >= static_cast<int>(N))
        return {};
    return table[static_cast<size_t>(row)];
}

const std::array<const char*, 2> kShimNames = {"UK DPP HD 1.1", "DPP PRODUCTION1.0"};

const std::array<const char*, 7> kAspectRatios = {
    "16 x 9\n1.78:1", "4 x 3\n1.33:1", "14 x 9\n1.55:1", "15 x 9\n1.66:1",
    "16.65 x 9\n1.85:1", "21 x 9\n2.33:1", "21.6 x 9\n2.4:1"};

struct TrackLayout {
    const char* label;
    int value;
};
// Value 49 belongs to two rows, so a value can't be turned back into an index.
const std::array<TrackLayout, 7> kTrackLayouts = {{
    {"EBU R 48 2a\nstereo only", 3},
    {"EBU R 123 4b\nstereo with\nW&E", 28},
    {"EBU R 123 4c\nstereo with\nAD", 29},
    {"EBU R 123 16c\n5.1 with M&E", 49},
    {"EBU R 123 16c\n5.1 with\nAD", 49},
    {"EBU R 123 16d\nwith two 5.1\nlanguages", 50},
    {"EBU R 123 16f\nwith three\nlanguages", 52},
}};
constexpr int kDefaultTrackLayoutValue = 3;

const std::array<const char*, 3> kAudioDescriptions = {"none", "control data\nnarration", "ad mix"};

// Row 0 is index -1.
const std::array<const char*, 12> kLanguageNames = {
    "No Linguistic Content", "english", "cornish", "gaelic", "irish",   "welsh",
    "dutch",                 "french",  "german",  "italian", "portug.", "spanish"};
// Parallel to kLanguageNames: a language must be added at the same place in both tables, or names
// and codes drift apart.
const std::array<const char*, 12> kLanguageCodes = {"zxx", "eng", "cor", "gla", "gle", "wel",
                                                    "dut", "fre", "ger", "ita", "por", "spa"};

bool inLayouts(int index) { return index >= 0 && index < static_cast<int>(kTrackLayouts.size()); }

} // namespace

std::string dppShimName(int index) { return pick(kShimNames, index); }
std::string dppAspectRatioToString(int index) { return pick(kAspectRatios, index); }
std::string dppAudioDescriptionToString(int index) { return pick(kAudioDescriptions, index); }
std::string dppLanguageToString(int index) { return pick(kLanguageNames, index, -1); }
std::string dppLanguageToCode(int index) { return pick(kLanguageCodes, index, -1); }

std::string dppAudioTrackLayoutToString(int index)
{
    return inLayouts(index) ? kTrackLayouts[static_cast<size_t>(index)].label : std::string();
}

// An unknown index yields 3, the same value as row 0, so the result alone doesn't show that the
// index was out of range.
int dppAudioTrackLayoutValue(int index)
{
    return inLayouts(index) ? kTrackLayouts[static_cast<size_t>(index)].value : kDefaultTrackLayoutValue;
}
