/*
 * Checks how the path of a take's file is built from templates, typed names and drive settings.
 * templateNamePieces or customNamePieces supplies the folders and the name, makeNameTokenTable
 * maps each token to its text, and buildRecordFile expands both parts and joins them with root,
 * suffix and extension. The take token is left in the path on purpose, since it is filled in
 * later. Most tests start from newsValues() and change single fields in their own copy, so its
 * values appear throughout the expected paths.
 */
#include "qtui/ui/record/NameTokenTable.h"
#include "qtui/ui/record/RecordFileInfo.h"
#include "qtui/ui/record/RecordNamePieces.h"

#include "capture/RecordParams.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/NameTemplateSettings.h"
#include "utils/MediaCodeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Project News on input Cam1, encoder M1, take 7, roll 2, with every other token distinct.
NameTemplateValues newsValues()
{
    NameTemplateValues v;
    v.project = "News";
    v.scene = "sc1";
    v.subScene = "sub2";
    v.inputName = "Cam1";
    v.inputLabel = "Left";
    v.encoderName = "M1";
    v.encoderProfile = "Master";
    v.proxy = "proxy";
    v.take = 7;
    v.roll = 2;
    v.userLists = {"Ann", "Bob", "Cy"};
    // The position in the list decides the token: the six project wildcards are %4 to %9, and the
    // six global ones are %A, %B, %F, %J, %K and %L in that order. A reordered list would give
    // other names without any error.
    v.projectWildcards = {"w4", "w5", "w6", "w7", "w8", "w9"};
    v.globalWildcards = {"gA", "gB", "gF", "gJ", "gK", "gL"};
    return v;
}

struct ExpansionCase {
    const char* what;
    const char* text;
    const char* expected;
    // Rows that do not mention it allow blanks. One row passes false to get underscores.
    bool allowSpaces = true;
};

class TokenExpansion : public ::testing::TestWithParam<ExpansionCase> {};

} // namespace

TEST(NameTokenTable, HoldsEveryTokenWithTakeAndRollAsThreeDigits)
{
    const NameTokenTable table = makeNameTokenTable(newsValues());
    // The whole map is compared, so a token too many fails the test just as a missing or wrong one
    // does. Take and roll are padded to three digits, 7 to "007".
    const NameTokenTable expected = {
        {"%P", "News"}, {"%t", "007"}, {"%R", "002"}, {"%S", "sc1"}, {"%u", "sub2"}, {"%I", "Cam1"},
        {"%i", "Left"}, {"%E", "M1"},  {"%x", "proxy"}, {"%1", "Ann"}, {"%2", "Bob"}, {"%3", "Cy"},
        {"%4", "w4"},   {"%5", "w5"},  {"%6", "w6"},  {"%7", "w7"},  {"%8", "w8"},  {"%9", "w9"},
        {"%A", "gA"},   {"%B", "gB"},  {"%F", "gF"},  {"%J", "gJ"},  {"%K", "gK"},  {"%L", "gL"},
    };
    EXPECT_EQ(table, expected);

    NameTemplateValues unnamed = newsValues();
    // Without an encoder name, %E falls back to the encoder's profile, so the name part does not
    // end up empty.
    unnamed.encoderName.clear();
    EXPECT_EQ(makeNameTokenTable(unnamed).at("%E"), "Master");
}

TEST_P(TokenExpansion, FillsInTheNameTokensOnly)
{
    const ExpansionCase& c = GetParam();
    // The table does hold a text for %t, yet the expansion must leave that token standing, while
    // %R is filled in. Passing the full table here is what tests this exception.
    EXPECT_EQ(expandNameTokens(c.text, makeNameTokenTable(newsValues()), c.allowSpaces), c.expected) << c.what;
}

// In "%Q%z%0%%P" the unknown pairs pass unchanged; then the first percent of "%%P" stands for
// itself and the second begins %P, which gives "%News". Blanks and separators at the end are cut
// off, but a leading backslash stays, as folder templates begin with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenExpansion,
    ::testing::Values(
        ExpansionCase{"default folders", "\\%P\\%I\\%E", "\\News\\Cam1\\M1"},
        ExpansionCase{"take and date stay for the engine", "%P_%I_%E_%t_%D%T", "News_Cam1_M1_%t_%D%T"},
        ExpansionCase{"every name token", "%P%S%u%I%i%E%x%R", "Newssc1sub2Cam1LeftM1proxy002"},
        ExpansionCase{"user lists and wildcards", "%1%2%3%4%5%6%7%8%9", "AnnBobCyw4w5w6w7w8w9"},
        ExpansionCase{"global wildcards", "%A%B%F%J%K%L", "gAgBgFgJgKgL"},
        ExpansionCase{"unknown tokens pass", "%Q%z%0%%P", "%Q%z%0%News"},
        ExpansionCase{"a lone percent at the end", "News%", "News%"},
        ExpansionCase{"trimmed, trailing separators go", " \t\\%P\\/ \t", "\\News"},
        ExpansionCase{"runs of backslashes become one", "E:\\\\\\%P\\\\x", "E:\\News\\x"},
        ExpansionCase{"blanks kept when allowed", "my %P", "my News"},
        ExpansionCase{"blanks become underscores", "my %P file", "my_News_file", false}));

TEST(NameTokenTable, ValuesHoldingTokensAreInsertedAsTheyStandAndTheExpansionEnds)
{
    NameTemplateValues v = newsValues();
    // The text is gone through once and inserted values are not looked at again. Otherwise a
    // project named "%P%P" would grow without end, and %A and %B, which hold each other here,
    // would keep swapping.
    v.project = "%P%P";
    v.projectWildcards[0] = "x%4y";
    v.globalWildcards[0] = "%B";
    v.globalWildcards[1] = "%A";
    v.userLists[0] = "%";
    const NameTokenTable table = makeNameTokenTable(v);
    EXPECT_EQ(expandNameTokens("%P", table, true), "%P%P");
    EXPECT_EQ(expandNameTokens("%4-%4", table, true), "x%4y-x%4y");
    EXPECT_EQ(expandNameTokens("%A%B", table, true), "%B%A");
    // A value that ends in "%" does not form a token with the text after it.
    EXPECT_EQ(expandNameTokens("%1P", table, true), "%P");
}

TEST(NameTokenTable, ABlankProjectNameGivesUnderscoresWhenSpacesAreNotAllowed)
{
    NameTemplateValues v = newsValues();
    // The blank comes from the value and not from the template, so the replacement has to cover
    // the inserted text too.
    v.project = "Late News";
    const NameTokenTable table = makeNameTokenTable(v);
    EXPECT_EQ(expandNameTokens("\\%P\\%I", table, false), "\\Late_News\\Cam1");
    EXPECT_EQ(expandNameTokens("%P_%I", table, false), "Late_News_Cam1");
    EXPECT_EQ(expandNameTokens("%P_%I", table, true), "Late News_Cam1");
}

namespace {

struct NamedDrives {
    NameTemplateSettings names; // the default templates
    DriveAssignmentSettings drives;
};

// Collects the input of buildRecordFile for drive position 3, take 7 and a MOV file. The position
// and the take number are carried through to the result; they do not alter the path.
RecordFilePieces pieces(const std::string& root, const std::string& directory, const std::string& name,
                        const std::string& suffix = {})
{
    RecordFilePieces p;
    p.drivePosition = 3;
    p.root = root;
    p.directory = directory;
    p.name = name;
    p.suffix = suffix;
    p.extension = wrapperToFileExtension(TsyWrapper::MOV);
    p.takeNumber = 7;
    return p;
}

} // namespace

TEST(RecordFiles, DefaultTemplatesOnADriveGiveTheFullPathWithTheTakeLeft)
{
    NamedDrives setup;
    const RecordNamePieces names = templateNamePieces(setup.names, setup.drives, "");
    EXPECT_EQ(names.primaryDirectory, "\\%P\\%I\\%E");
    EXPECT_EQ(names.secondaryDirectory, "\\%P\\%I\\%E");
    EXPECT_EQ(names.name, "%P_%I_%E_%t");

    const NameTokenTable table = makeNameTokenTable(newsValues());
    RecordFileInfo file;
    // The root "E:" has no separator and the folder begins with one, so they meet in a single
    // backslash. The %t remains in the finished path, while the take number is handed on
    // separately.
    ASSERT_TRUE(buildRecordFile(file, pieces("E:", names.primaryDirectory, names.name), table, true));
    EXPECT_EQ(file.filePath, "E:\\News\\Cam1\\M1\\News_Cam1_M1_%t.mov");
    EXPECT_EQ(file.directory, "\\News\\Cam1\\M1");
    EXPECT_EQ(file.extension, "mov");
    EXPECT_EQ(file.drivePosition, 3);
    EXPECT_EQ(file.takeNumber, 7);
    EXPECT_EQ(recordFileName(file.filePath), "News_Cam1_M1_%t.mov");

    // A root with its separator ("E:\") gives the same path, and a copy on the same drive its suffix.
    const std::string copy = recordFileSuffix(false, TsyWriteMode::Redundant, 3, 3);
    // The root "E:\" and the folder's leading backslash would make two, and these are reduced to
    // one. The suffix goes between the name and the extension, after %t.
    ASSERT_TRUE(buildRecordFile(file, pieces("E:\\", names.secondaryDirectory, names.name, copy), table, true));
    EXPECT_EQ(file.filePath, "E:\\News\\Cam1\\M1\\News_Cam1_M1_%t(copy).mov");
    EXPECT_EQ(recordFileName(file.filePath), "News_Cam1_M1_%t(copy).mov");
}

TEST(RecordFiles, OnlyARedundantSecondaryOnThePrimaryDriveIsACopy)
{
    // Three conditions must hold together: a secondary file, redundant mode and the same drive
    // position. Each row below breaks one of them and gets an empty suffix.
    EXPECT_EQ(recordFileSuffix(false, TsyWriteMode::Redundant, 3, 3), "(copy)");
    EXPECT_EQ(recordFileSuffix(false, TsyWriteMode::Redundant, 3, 4), "");
    EXPECT_EQ(recordFileSuffix(true, TsyWriteMode::Redundant, 3, 3), "");
    EXPECT_EQ(recordFileSuffix(false, TsyWriteMode::Rollover, 3, 3), "");
    EXPECT_EQ(recordFileSuffix(false, TsyWriteMode::Single, 3, 3), "");
}

TEST(RecordFiles, OverrideFoldersReplaceTheTemplateFoldersWithoutTheirDrive)
{
    NamedDrives setup;
    // This setter stores the folder and switches the override on, while setSecondaryPath stores
    // the folder alone. The secondary template therefore stays at its default until
    // setOverrideSecondaryPath(true).
    setup.drives.setPrimaryPathAndOverride("F:\\Shoots\\%P");
    setup.drives.setSecondaryPath("G:\\Backup");
    EXPECT_EQ(directoryTemplate(setup.names, setup.drives, true), "F:\\Shoots\\%P");
    EXPECT_EQ(directoryTemplate(setup.names, setup.drives, false), "\\%P\\%I\\%E"); // not switched on

    RecordNamePieces names = templateNamePieces(setup.names, setup.drives, "");
    // directoryTemplate returns the override with its "F:", but templateNamePieces removes the
    // drive. The root given to buildRecordFile decides the drive, so the files land on E: and H:
    // and not on F: and G:.
    EXPECT_EQ(names.primaryDirectory, "\\Shoots\\%P");
    EXPECT_EQ(names.secondaryDirectory, "\\%P\\%I\\%E");

    setup.drives.setOverrideSecondaryPath(true);
    names = templateNamePieces(setup.names, setup.drives, "");
    EXPECT_EQ(names.secondaryDirectory, "\\Backup");

    const NameTokenTable table = makeNameTokenTable(newsValues());
    RecordFileInfo primary;
    RecordFileInfo secondary;
    ASSERT_TRUE(buildRecordFile(primary, pieces("E:\\", names.primaryDirectory, names.name), table, true));
    ASSERT_TRUE(buildRecordFile(secondary, pieces("H:\\", names.secondaryDirectory, names.name), table, true));
    EXPECT_EQ(primary.filePath, "E:\\Shoots\\News\\News_Cam1_M1_%t.mov");
    EXPECT_EQ(secondary.filePath, "H:\\Backup\\News_Cam1_M1_%t.mov");
}

TEST(RecordFiles, AnEmptyFileNameTemplateTakesTheEnteredName)
{
    NamedDrives setup;
    // The entered name counts only when the template is empty. With "%P" in the template,
    // "interview" is ignored; with neither, the name stays empty.
    setup.names.setFileName("");
    EXPECT_EQ(templateNamePieces(setup.names, setup.drives, "interview").name, "interview");
    EXPECT_EQ(templateNamePieces(setup.names, setup.drives, "").name, "");
    setup.names.setFileName("%P");
    EXPECT_EQ(templateNamePieces(setup.names, setup.drives, "interview").name, "%P");
}

TEST(RecordFiles, ACustomFileNameGivesBothFoldersAndTheName)
{
    // Blanks and tabs at both ends, the drive and the extension are removed, and both folders
    // receive the same text. The folder keeps its trailing backslash, which the later join must
    // not double.
    RecordNamePieces names = customNamePieces("  D:\\Shoots\\Day1\\take.mov\t");
    EXPECT_EQ(names.primaryDirectory, "\\Shoots\\Day1\\");
    EXPECT_EQ(names.secondaryDirectory, "\\Shoots\\Day1\\");
    EXPECT_EQ(names.name, "take");

    // A dot at the very beginning does not start an extension, so ".mov" is kept whole as the name
    // and does not become empty.
    names = customNamePieces(".mov");
    EXPECT_EQ(names.primaryDirectory, "");
    EXPECT_EQ(names.name, ".mov");

    names = customNamePieces("clip");
    EXPECT_EQ(names.primaryDirectory, "");
    EXPECT_EQ(names.name, "clip");

    RecordFileInfo file;
    const RecordNamePieces custom = customNamePieces("D:\\Shoots\\Day1\\take.mov");
    // The extension cut from the typed name comes back from the wrapper, here MOV, so the result
    // equals the path that was typed.
    ASSERT_TRUE(buildRecordFile(file, pieces("D:\\", custom.primaryDirectory, custom.name),
                                makeNameTokenTable(newsValues()), true));
    EXPECT_EQ(file.filePath, "D:\\Shoots\\Day1\\take.mov");
}

TEST(RecordFiles, PathsThatWouldLeaveTheDriveFolderAreRefused)
{
    NameTemplateValues v = newsValues();
    // Returns true when the path is refused. The old text is put in first to show that a refusal
    // empties the result and leaves no earlier path for a caller to use. Because of these checks
    // the helper suits refused paths only.
    const auto refused = [](const NameTemplateValues& values, const RecordFilePieces& p) {
        RecordFileInfo file;
        file.filePath = "old";
        const bool built = buildRecordFile(file, p, makeNameTokenTable(values), true);
        EXPECT_TRUE(file.filePath.empty());
        EXPECT_TRUE(file.directory.empty());
        return !built;
    };
    // Typed-in folders and custom names.
    EXPECT_TRUE(refused(v, pieces("E:\\", "\\..\\..\\etc", "%P")));
    const RecordNamePieces custom = customNamePieces("D:\\..\\..\\etc\\passwd");
    EXPECT_TRUE(refused(v, pieces("D:\\", custom.primaryDirectory, custom.name)));
    // Token values: one alone, and two that together make "..".
    v.project = "..";
    // The folder template is harmless by itself and becomes "\..\Cam1" once the project is filled
    // in.
    EXPECT_TRUE(refused(v, pieces("E:\\", "\\%P\\%I", "%P_%t")));
    v.project = "News";
    v.projectWildcards[0] = ".";
    v.projectWildcards[1] = ".";
    // Each of the two values is a single dot. Together they expand to "\..\x", so the check has to
    // look at the expanded folder and not at the values one by one.
    EXPECT_TRUE(refused(v, pieces("E:\\", "\\%4%5\\x", "%P")));
    v.userLists[0] = "a\\..\\..";
    // The value brings its own separators into the file name, so the name needs the same check as
    // the folders.
    EXPECT_TRUE(refused(v, pieces("E:\\", "\\%P", "%1")));

    // Dots inside a name are no parent folder.
    RecordFileInfo file;
    v = newsValues();
    v.project = "News..v2";
    // A part is refused when it is exactly "..", not when it merely contains two dots. The name
    // expands to "..News..v2..", and the dot of the extension makes the third one before "mov".
    ASSERT_TRUE(buildRecordFile(file, pieces("E:\\", "\\%P", "..%P.."), makeNameTokenTable(v), true));
    EXPECT_EQ(file.filePath, "E:\\News..v2\\..News..v2...mov");
}

TEST(RecordFiles, PathJoinAddsOneSeparatorAndTheExtension)
{
    EXPECT_EQ(joinRecordPath("E:\\a", "n", "", "mxf"), "E:\\a\\n.mxf");
    EXPECT_EQ(joinRecordPath("E:\\a\\", "n", "(copy)", "mov"), "E:\\a\\n(copy).mov");
    // An empty folder adds no separator in front of the name, and an empty extension adds no dot.
    EXPECT_EQ(joinRecordPath("", "n", "", ""), "n");
    EXPECT_EQ(joinRecordPath("E:", "clipfolder", "", ""), "E:\\clipfolder");
    EXPECT_EQ(recordFileName(""), "");
    // Both kinds of slash separate folders here, and blanks around the file name are cut off.
    EXPECT_EQ(recordFileName("E:/a/ b.mov "), "b.mov");
}
