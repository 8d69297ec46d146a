#include "utils/NameTemplate.h"

#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

NameTemplateValues sampleValues()
{
    NameTemplateValues v;
    v.project = "1";
    v.scene = "Sc";
    v.subScene = "Sub";
    v.inputName = "CAM A";
    v.inputLabel = "lab";
    v.encoderName = "ProRes";
    v.encoderProfile = "HQ";
    v.proxy = "_proxy";
    v.take = 7;
    v.roll = 12;
    v.globalWildcards = {"g1", "g2", "g3", "g4", "g5", "g6"};
    v.userLists = {"u1", "u2", "u3"};
    v.projectWildcards = {"w1", "w2", "w3", "w4", "w5", "w6"};
    return v;
}

// Wednesday 5 March 2025, 10:07:09.
SystemTime sampleTime()
{
    SystemTime t;
    t.year = 2025;
    t.month = 3;
    t.day = 5;
    t.dayOfWeek = 3;
    t.hour = 10;
    t.minute = 7;
    t.second = 9;
    return t;
}

} // namespace

TEST(NameTemplate, ExpandsEveryToken)
{
    const NameTemplateValues values = sampleValues();
    const TessarayTimecode tc(1, 2, 3, 4, false, 25);
    const struct {
        const char* nameTemplate;
        const char* expanded;
    } cases[] = {
        {"%P", "1"},           {"%S", "Sc"},          {"%u", "Sub"},        {"%I", "CAM A"},
        {"%i", "lab"},         {"%E", "ProRes"},      {"%x", "_proxy"},     {"%C", "01020304"},
        {"%t", "007"},         {"%R", "012"},         {"%D", "20250305"},   {"%Y", "2025"},
        {"%y", "25"},          {"%M", "03"},          {"%d", "05"},         {"%T", "100709"},
        {"%H", "10"},          {"%m", "07"},          {"%s", "09"},         {"%W", "Wednesday"},
        {"%w", "Wed"},         {"%A%B%F%J%K%L", "g1g2g3g4g5g6"},            {"%1%2%3", "u1u2u3"},
        {"%4%5%6%7%8%9", "w1w2w3w4w5w6"},
        // Look-alike tokens are distinct.
        {"%M%m", "0307"},      {"%S%s", "Sc09"},      {"%T%t", "100709007"}, {"%I%i", "CAM Alab"},
        {"%D%d", "2025030505"},
        // Defaults, untouched text, unknown tokens.
        {"%P_%I_%E_%t", "1_CAM A_ProRes_007"}, {"plain name", "plain name"}, {"%Q%%", "%Q%%"},
        {"50%", "50%"},
        // Trimming, doubled backslashes, trailing separators.
        {" \t%P\\\\%I\\ ", "1\\CAM A"}, {"\\%P\\%I\\%E", "\\1\\CAM A\\ProRes"}, {"a//", "a"},
        {"%S\\\\\\x", "Sc\\\\x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandNameTemplate(c.nameTemplate, values, sampleTime(), tc), c.expanded) << c.nameTemplate;
}

TEST(NameTemplate, ValuesAreInsertedOnceNeverExpandedAgain)
{
    NameTemplateValues values = sampleValues();
    values.project = "%P%I";
    values.inputName = "%t";
    values.take = 1234;
    values.encoderName.clear(); // falls back to the profile
    EXPECT_EQ(expandNameTemplate("%P_%I_%E_%t", values, sampleTime(), TessarayTimecode()), "%P%I_%t_HQ_1234");
    values = {};
    EXPECT_EQ(expandNameTemplate("%P_%S_%A_%1", values, sampleTime(), TessarayTimecode()), "___"); // unset values
}

TEST(NameTemplate, StartTimecodeHalvesFieldRatesAndReadsIrigMilliseconds)
{
    const NameTemplateValues values;
    const struct {
        TessarayTimecode tc;
        const char* expanded;
    } cases[] = {
        {TessarayTimecode(10, 0, 0, 59, false, 60), "10000029"},
        {TessarayTimecode(10, 0, 0, 49, false, 50), "10000024"},
        {TessarayTimecode(10, 0, 0, 29, true, 30), "10000029"},
        {TessarayTimecode(24, 100, 12, 34, 56, 500, 2, false), "12345612"}, // IRIG at 25: 25 x 500 / 1000
        {TessarayTimecode(24, 100, 12, 34, 56, 500, 6, false), "12345615"}, // IRIG at 59.94: 60 x 500 / 2000
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandNameTemplate("%C", values, sampleTime(), c.tc), c.expanded) << c.expanded;
}

TEST(NameTemplate, SearchPatternTurnsDateAndTimeIntoWildcards)
{
    SystemTime sunday;
    sunday.dayOfWeek = 0;
    EXPECT_EQ(nameTemplateSearchPattern("%P_%D_%C_%T_%Y%y%M%d%H%m%s_%W%w_%t", sampleValues(), sunday),
              "1_????????_????????_??????_????????????????_SundaySun_007");
}

TEST(NameTemplate, DefaultsAndTables)
{
    EXPECT_EQ(name_template_default::primaryPath, "\\%P\\%I\\%E");
    EXPECT_EQ(name_template_default::fileName, "%P_%I_%E_%t");
    EXPECT_EQ(name_template_default::tapeId, "%P_%I");
    EXPECT_EQ(defaultImagePathTemplate(), "\\%P\\%I\\");
    EXPECT_EQ(defaultImageFileNameTemplate(), "%P_%I_%C");
    EXPECT_EQ(defaultProjectName(), "1");
    std::set<std::string_view> tokens;
    for (const NameTokenInfo& info : kNameTokens) {
        EXPECT_EQ(info.token.size(), 2u);
        EXPECT_EQ(info.token[0], '%');
        tokens.insert(info.token);
    }
    EXPECT_EQ(tokens.size(), kNameTokens.size());

    std::tm broken{};
    broken.tm_year = 125;
    broken.tm_mon = 2;
    broken.tm_mday = 5;
    broken.tm_wday = 3;
    const SystemTime t = systemTimeFromTm(broken);
    EXPECT_EQ(t.year, 2025);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(expandNameTemplate("%D %w", {}, t, TessarayTimecode()), "20250305 Wed");
}
