#include "utils/FindFileIterator.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

struct Entry {
    std::string name;
    bool directory, hidden;
    bool operator<(const Entry& o) const { return name < o.name; }
    bool operator==(const Entry& o) const = default;
};

std::set<Entry> walk(const std::string& pattern)
{
    std::set<Entry> found;
    FindFileIterator it(pattern);
    while (it.next()) {
        EXPECT_FALSE(it.isSystem());
        found.insert({it.name(), it.isDirectory(), it.isHidden()});
    }
    return found;
}

} // namespace

TEST(FindFileIterator, MatchesTheWildcardAndReportsEntryKinds)
{
    TempFolder dir;
    for (const char* name : {"a.mov", "B.MOV", "c.wav", ".hidden.mov"})
        std::ofstream(dir / name) << "x";
    std::filesystem::create_directory(dir / "clips.mov");

    const std::set<Entry> movs = {{".hidden.mov", false, true},
                                  {"B.MOV", false, false},
                                  {"a.mov", false, false},
                                  {"clips.mov", true, false}};
    EXPECT_EQ(walk(dir / "*.mov"), movs);
    // Stored patterns may use the other separator.
    EXPECT_EQ(walk(dir.path() + "\\*.mov"), movs);
    // "*.*" also matches names without a dot, as the stored patterns expect.
    std::ofstream(dir / "README") << "x";
    EXPECT_EQ(walk(dir / "*.*").count({"README", false, false}), 1u);
}

TEST(FindFileIterator, NoMatchOrNoFolderIsFalseAtOnce)
{
    TempFolder dir;
    FindFileIterator none(dir / "*.dpx");
    EXPECT_FALSE(none.next());
    EXPECT_FALSE(none.next());
    FindFileIterator missing(dir / "absent/*.*");
    EXPECT_FALSE(missing.next());
}
