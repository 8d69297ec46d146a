/*
 * Tables of input and expected text drive helpers that cut, join and rewrite paths written with
 * either slash. Helpers that only read are judged by what they return. Helpers that take the
 * caller's string by reference are judged twice, by the returned text and by what the string holds
 * afterwards. splitPath is judged by the vector it fills. The paths are plain strings, so the
 * tests create no files for them.
 */
#include "utils/PathHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One call of a changing helper: its result and what it left in the caller's string.
struct ChangeCase {
    const char* name;
    // Takes the string by reference so the lambda hands the helper the caller's own string. With a
    // by-value parameter the change would be lost and the check of inputAfter would see the
    // untouched input.
    std::function<std::string(std::string&)> call;
    std::string input;
    std::string result;
    // Differs from result only where the drive is stripped: "C:\a/" with both options returns "\a"
    // but leaves "C:\a" in the caller's string. The trailing separators go from both, the drive
    // only from the returned text.
    std::string inputAfter;
};

} // namespace

// Blanks and tabs go from both ends while inner blanks stay, so " a b\t" becomes "a b". A text of
// nothing but blanks is the exception and comes back whole.
TEST(PathHelpers, TrimString)
{
    const struct {
        std::string in;
        std::string out;
    } rows[] = {{"   ", "   "}, {"\t a", "a"}, {"", ""}, {" a b\t", "a b"}, {"\tE:\\clip.mov \t ", "E:\\clip.mov"}};
    for (const auto& row : rows) {
        std::string text = row.in;
        trimString(text);
        EXPECT_EQ(text, row.out) << "[" << row.in << "]";
    }
}

TEST(PathHelpers, ReadingHelpers)
{
    const struct {
        // Filled while the table is being built, so the helpers have all run before the first
        // comparison. The path itself is not kept, which is why a failure can report only the row
        // number, counted from 0.
        std::string got;
        std::string expected;
    } rows[] = {
        {getFileName("D:\\media\\clips\\TAKE001.mov", true), "TAKE001"},
        {getFileName("D:\\media\\clips\\TAKE001.mov"), "TAKE001.mov"},
        {getFileName("D:\\media\\", true), ""},
        {getFileName("TAKE001", true), "TAKE001"},
        {getFileName("/mnt/media1/a.b.mxf", true), "a.b"},
        {getFileExtension("C:\\a.b\\file"), ""},
        {getFileExtension("C:\\x.y\\f"), "y\\f"},
        {getFileExtension("clip.jpeg"), ""},
        {getFileExtension("clip.mov"), "mov"},
        {getFileExtension("clip."), ""},
        {getFileExtension("clip"), ""},
        {getDirectory("C:\\a\\b\\file.mov"), "C:\\a\\b\\"},
        {getDirectory("C:\\a\\b\\file.mov", false, true), "C:\\a\\b"},
        {getDirectory("C:\\a\\b\\file.mov", true), "\\a\\b\\"},
        {getDirectory("C:\\a\\b\\file.mov", true, true), "\\a\\b"},
        {getDirectory("/mnt/m/clip.mov", false, true), "/mnt/m"},
        {getDirectory("file.mov"), ""},
        {getDriveLetter("E:\\media"), "E"},
        {getDriveLetter("\\a:b"), ""},
        {getDriveLetter("/mnt/media1"), ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].got, rows[i].expected) << "row " << i;
}

TEST(PathHelpers, ChangingHelpersChangeTheCallersString)
{
    using std::string;
    // A row needs both expected texts, even when they are equal. The replaceAll rows fix how the
    // scan moves: it goes on behind the text just inserted, so "banana" with "a" to "aa" ends as
    // "baanaanaa" instead of growing for ever. For the same reason "aabb" with "ab" to "a" stops
    // at "aab", although a new "ab" has formed. An empty needle changes nothing.
    const ChangeCase rows[] = {
        {"normalize trailing", [](string& p) { return normalizePath(p, {.stripTrailingSeparators = true}); },
         "C:\\a\\\\\\", "C:\\a", "C:\\a"},
        {"normalize both",
         [](string& p) { return normalizePath(p, {.stripDrive = true, .stripTrailingSeparators = true}); },
         "C:\\a/", "\\a", "C:\\a"},
        {"normalize drive", [](string& p) { return normalizePath(p, {.stripDrive = true}); },
         "C:\\a\\", "\\a\\", "C:\\a\\"},
        {"normalize separators only", [](string& p) { return normalizePath(p, {.stripTrailingSeparators = true}); },
         "\\/\\", "", ""},
        {"change drive", [](string& p) { return changeDriveLetter(p, "F"); }, "E:\\media\\", "F:\\media", "F:\\media"},
        {"change no drive", [](string& p) { return changeDriveLetter(p, "F"); }, "\\media", "F:\\media", "F:\\media"},
        {"remove ext", [](string& p) { return removeFileExtension(p); }, "D:\\a\\clip.mov", "D:\\a\\clip", "D:\\a\\clip"},
        {"remove ext dot in folder", [](string& p) { return removeFileExtension(p); }, "D:\\a.b\\clip", "D:\\a.b\\clip",
         "D:\\a.b\\clip"},
        {"replace name", [](string& p) { return replaceFileName(p, "take"); }, "clip.mov", "clip.mov\\take.mov",
         "clip.mov\\take.mov"},
        {"replace name keeps ext", [](string& p) { return replaceFileName(p, "take"); }, "D:\\a\\clip.mov",
         "D:\\a\\take.mov", "D:\\a\\take.mov"},
        {"replace name new ext", [](string& p) { return replaceFileName(p, "take.mxf"); }, "/m/clip.mov", "/m/take.mxf",
         "/m/take.mxf"},
        {"add ext", [](string& p) { return addFileExtension(p, "wav"); }, "D:\\a\\clip", "D:\\a\\clip.wav",
         "D:\\a\\clip.wav"},
        {"replace ext", [](string& p) { return replaceFileExtension(p, "db"); }, "D:\\a\\clip.mov", "D:\\a\\clip.db",
         "D:\\a\\clip.db"},
        {"replace ext dot in folder", [](string& p) { return replaceFileExtension(p, "db"); }, "D:\\a.b\\clip",
         "D:\\a.db", "D:\\a.db"},
        {"drop ext", [](string& p) { return replaceFileExtension(p, ""); }, "clip.mov", "clip", "clip"},
        {"insert before ext", [](string& p) { return insertBeforeExtension(p, "_A1"); }, "D:\\a\\clip.wav",
         "D:\\a\\clip_A1.wav", "D:\\a\\clip_A1.wav"},
        {"insert no ext", [](string& p) { return insertBeforeExtension(p, "_A1"); }, "D:\\a.b\\clip", "D:\\a.b\\clip_A1",
         "D:\\a.b\\clip_A1"},
        {"insert empty", [](string& p) { return insertBeforeExtension(p, ""); }, "clip.wav", "clip.wav", "clip.wav"},
        {"replace all backslashes", [](string& p) { return replaceAll(p, "\\\\", "\\"); }, "\\\\\\\\", "\\\\", "\\\\"},
        {"replace all doubling", [](string& p) { return replaceAll(p, "a", "aa"); }, "banana", "baanaanaa", "baanaanaa"},
        {"replace all folder", [](string& p) { return replaceAll(p, "D:\\media", "D:\\media\\copy"); },
         "D:\\media\\clip.mov", "D:\\media\\copy\\clip.mov", "D:\\media\\copy\\clip.mov"},
        {"replace all formed", [](string& p) { return replaceAll(p, "ab", "a"); }, "aabb", "aab", "aab"},
        {"replace all empty needle", [](string& p) { return replaceAll(p, "", "x"); }, "abc", "abc", "abc"},
    };
    for (const auto& row : rows) {
        // The rows are const and the helpers write to their argument, so each call gets its own
        // copy.
        std::string path = row.input;
        // This check makes the one call of the helper and has to stay ahead of the next one, which
        // looks at what the call did to path.
        EXPECT_EQ(row.call(path), row.result) << row.name;
        EXPECT_EQ(path, row.inputAfter) << row.name;
    }
}

TEST(PathHelpers, SplitPath)
{
    using Parts = std::vector<std::string>;
    // Only folder names are expected: the drive and whatever follows the last separator are
    // dropped. In "E:a/b" the "b" counts as the file name, leaving just "a", while "\a\b\" ends in
    // a separator and so keeps both names.
    const struct {
        std::string path;
        Parts parts;
    } rows[] = {
        {"C:\\a\\b\\file.mov", {"a", "b"}},
        {"\\a\\b\\", {"a", "b"}},
        {"file.mov", {}},
        {"/mnt/media1/clip.mxf", {"mnt", "media1"}},
        {"E:a/b", {"a"}},
        {"", {}},
    };
    for (const auto& row : rows) {
        // The old element shows that splitPath replaces the contents instead of adding to them.
        // The rows that expect an empty list depend on it most.
        Parts parts = {"stale"};
        splitPath(row.path, parts);
        EXPECT_EQ(parts, row.parts) << row.path;
    }
}
