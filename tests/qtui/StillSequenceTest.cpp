#include "qtui/ui/clips/StillSequence.h"

#include "ClipManagerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<TYDbTakeInfo> takesNamed(const std::vector<std::string>& names)
{
    std::vector<TYDbTakeInfo> takes;
    for (const std::string& name : names) {
        TYDbTakeInfo take;
        take.name = name;
        takes.push_back(take);
    }
    return takes;
}

std::vector<std::string> numbered(const char* prefix, int first, int last, const char* suffix)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04d", i);
        names.push_back(std::string(prefix) + digits + suffix);
    }
    return names;
}

TEST(StillSequenceTest, TheFirstImageInNameOrderFixesDigitsAndExtensionAndTheNumbersMustRunWithoutGaps)
{
    struct Case {
        const char* what;
        std::string base;
        std::vector<std::string> names;
        std::vector<std::string> collected;
        bool continuous;
    };
    std::vector<std::string> hundredTwenty = numbered("shot", 1, 120, ".jpg");
    std::vector<std::string> shuffled = hundredTwenty;
    std::reverse(shuffled.begin(), shuffled.end());
    std::vector<std::string> withShort = shuffled;
    withShort.push_back("shot01.jpg");
    const Case cases[] = {
        {"120 images in reverse list order", "shot", shuffled, hundredTwenty, true},
        {"a shorter digit run", "shot", withShort, hundredTwenty, true},
        {"letter case", "shot", {"shot0002.jpg", "SHOT0001.JPG"}, {"SHOT0001.JPG", "shot0002.jpg"}, true},
        {"png and jpg", "shot", {"shot0002.jpg", "shot0001.png", "shot0003.png"}, {"shot0001.png", "shot0003.png"}, false},
        {"a gap", "shot", {"shot0001.jpg", "shot0002.jpg", "shot0004.jpg"}, {"shot0001.jpg", "shot0002.jpg", "shot0004.jpg"}, false},
        {"a duplicate number", "shot", {"shot0001.jpg", "shot0001.JPG"}, {"shot0001.JPG", "shot0001.jpg"}, false},
        {"jpeg and other names", "s", {"s7.jpeg", "s8.jpeg", "s9.mov", "x10.jpeg", "s9.tif", "s8.jpeg.bak"}, {"s7.jpeg", "s8.jpeg"}, true},
        {"a base with expression characters", "a+b", {"a+b1.png", "aab2.png", "a+b2.png"}, {"a+b1.png", "a+b2.png"}, true},
        {"nothing matches", "shot", {"take.mov"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StillSequence sequence = findStillSequence(c.base, takesNamed(c.names));
        std::vector<std::string> names;
        for (const TYDbTakeInfo& take : sequence.takes)
            names.push_back(take.name);
        EXPECT_EQ(names, c.collected);
        EXPECT_EQ(sequence.continuous, c.continuous);
    }
}

class ClipManagerStillsTest : public ::testing::Test, protected ClipManagerRig {};

TEST_F(ClipManagerStillsTest, TheCurrentFoldersSequenceGoesToThePlaylistEditorWithItsFullNames)
{
    browser.pathId = addFolder("\\stills\\shot\\");
    for (const char* name : {"shot0002.png", "shot0001.png", "notes.txt"})
        addTake(browser.pathId, name, false);
    std::vector<std::vector<std::string>> selected;
    QObject::connect(&manager, &ClipManager::stillSequenceSelected,
                     [&](const std::vector<TYDbTakeInfo>&, const std::vector<std::string>& names) { selected.push_back(names); });
    EXPECT_TRUE(manager.addStillSequence());
    EXPECT_EQ(selected, (std::vector<std::vector<std::string>>{
                            {"C:\\stills\\shot\\shot0001.png", "C:\\stills\\shot\\shot0002.png"}}));

    addTake(browser.pathId, "shot0004.png", false);
    EXPECT_FALSE(manager.addStillSequence());
    EXPECT_EQ(popupText(), "Failed to add still sequence: file numbering is not continuous");
    browser.pathId = db.getPathId("\\", driveC);
    EXPECT_FALSE(manager.addStillSequence());
    EXPECT_EQ(selected.size(), 1u);
}

} // namespace
