/*
 * Checks which picture stands for a drive position, a choice that depends on the processor count
 * and on the oldVjDriveMapping switch in prefs.ini. Each test sets both through machine() before
 * it asks for a path. One test compares chosen positions with a table, the other walks a range of
 * positions and loads each distinct picture from the resources. A separate test covers the list of
 * media file patterns.
 */
#include "qtui/ui/DriveBayImage.h"
#include "library/MediaFileFilters.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "QmlResources.h"
#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <set>

namespace {

// The processor count is overridden for the whole process, so the destructor resets it to 0 to
// keep it from reaching later tests.
class DriveBayImageTest : public ::testing::Test {
protected:
    DriveBayImageTest() { ensureQtApplication(); }
    ~DriveBayImageTest() override { overrideLogicalProcessorCount(0); }
    void machine(int processors, bool oldMapping)
    {
        overrideLogicalProcessorCount(processors);
        // The temporary stream replaces the old file and closes at the end of this statement, so
        // the new switch is complete on disk before a path is asked for.
        std::ofstream(work / "prefs.ini") << "[prefs]\noldVjDriveMapping=" << (oldMapping ? "true" : "false") << "\n";
    }

    TempFolder work;
    WorkingFolderScope scope{work.path()};
};

TEST_F(DriveBayImageTest, EachChassisShowsItsOwnBayForAPosition)
{
    struct Case {
        int processors;
        bool oldMapping;
        int position;
        const char* image;
    };
    // The same position gives different pictures: 3 is "l2" with 8 processors, "3" with 32, "6"
    // with 40 and the old mapping, and "sata3g_a" with 16 and the old mapping.
    const Case cases[] = {
        {8, false, 1, "l1"},        {8, false, 2, "r1"},         {8, false, 3, "l2"},
        {8, false, 5, "r2"},        {8, false, 4, "no_drive"},   {8, false, 16, "usb3_a"},
        {32, false, 3, "3"},        {32, false, 5, "4"},         {32, false, 9, "7"},
        {48, false, 60, "8"},       {24, false, 8, "no_drive"},  {40, true, 3, "6"},
        {32, true, 4, "4"},         {32, true, 7, "4"},          {32, true, 10, "7"},
        {32, true, 60, "no_drive"}, {16, false, 4, "no_drive"},  {16, false, 1, "sata6g_a"},
        {16, false, 5, "sata3g_b"}, {16, false, 13, "esata3g"},  {16, false, 24, "network_1"},
        {16, false, 34, "network_11"}, {16, false, 35, "no_drive"}, {16, false, 23, "cf_right"},
        {16, false, 76, "raid"},    {16, false, 0, "no_drive"},  {16, true, 3, "sata3g_a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processors << " processors, position " << c.position);
        machine(c.processors, c.oldMapping);
        EXPECT_EQ(driveBayImagePath(c.position, false).toStdString(), std::string("qrc:/image/drives/") + c.image + ".png");
        // The second argument changes only the folder: position 1 with 8 processors gives
        // drives/l1.png or drives/enc/l1.png.
        EXPECT_EQ(driveBayImagePath(c.position, true).toStdString(), std::string("qrc:/image/drives/enc/") + c.image + ".png");
    }
}

TEST_F(DriveBayImageTest, EveryPictureNamedForAPositionIsInTheResources)
{
    initQmlResources();
    struct Machine {
        int processors;
        bool oldMapping;
    };
    const Machine machines[] = {{8, false}, {16, false}, {24, false}, {32, false}, {40, true}, {48, true}};
    // Holds the paths already seen, since many positions share a picture such as "no_drive": each
    // is loaded once, and the final size counts distinct pictures. A picture added to or dropped
    // from the mapping changes that count.
    std::set<QString> checked;
    for (const Machine& m : machines) {
        machine(m.processors, m.oldMapping);
        for (int position = 0; position <= 100; ++position) {
            for (const bool variant : {false, true}) {
                const QString url = driveBayImagePath(position, variant);
                if (!checked.insert(url).second)
                    continue;
                SCOPED_TRACE(url.toStdString());
                ASSERT_TRUE(url.startsWith("qrc:"));
                // QImage takes a resource path, not a URL: cutting the three letters "qrc" leaves
                // ":/image/drives/..." with its leading colon.
                const QImage picture(url.mid(3));
                EXPECT_FALSE(picture.isNull());
                EXPECT_EQ(picture.size(), QSize(160, 48));
            }
        }
    }
    // Both sets, each with every bay of every chassis and the empty bay.
    EXPECT_EQ(checked.size(), 2u * 38u);
}

TEST(MediaFileFiltersTest, ThePatternIsFilledWithEveryMediaExtensionInOrder)
{
    EXPECT_EQ(mediaFileFilters("*.%1"), QStringList({"*.aaf", "*.jpg", "*.jpeg", "*.png", "*.xml", "*.mov", "*.m4v",
                                                     "*.mxf", "*.mp4", "*.p2x", "*.avi"}));
    EXPECT_EQ(mediaFileFilters("%1").size(), 11);
}

} // namespace
