// The still-image capture settings: templates, save and revert, reset, the drive they go to,
// and the JSON form.

#include "FakeDriveList.h"
#include "QtFaceCheck.h"

#include "settings/EnumNameTables.h"
#include "settings/ImageCaptureSettings.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

namespace {

// The Qt application and the enum name tables are set up once, ahead of any ImageCaptureSettings,
// while stills and errors are new for each test. stills is built without a drive list, which the
// drive test relies on.
class ImageCaptureSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }
    ImageCaptureSettings stills;
    QStringList errors;
};

} // namespace

TEST_F(ImageCaptureSettingsTest, QtFaceAndDefaults)
{
    EXPECT_EQ(stills.filenameTemplate(), "%P_%I_%C");
    EXPECT_EQ(stills.filepathTemplate(), "\\%P\\%I\\");
    EXPECT_EQ(stills.colorSpaceToString(7), "BMP");
    // The template values differ from the defaults checked above, so writing them is a real
    // change.
    expectQtFace(stills, {
                             {"filenameTemplate", "filenameTemplateChanged", QString("%P")},
                             {"filepathTemplate", "filepathTemplateChanged", QString("\\s\\")},
                             {"currentColorSpace", "currentColorSpaceChanged", 1},
                         });
}

TEST_F(ImageCaptureSettingsTest, TemplateEditsSaveAndRevertAndResetEmitsOnlyForChanges)
{
    QSignalSpy names(&stills, &ImageCaptureSettings::filenameTemplateChanged);
    QSignalSpy paths(&stills, &ImageCaptureSettings::filepathTemplateChanged);
    QSignalSpy saves(&stills, &ImageCaptureSettings::settingsChanged);
    // The object still holds its defaults, so this reset has nothing to change and emits nothing.
    stills.resetToDefault();
    EXPECT_EQ(saves.count(), 0);
    stills.setFilenameTemplate("%I");
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(saves.count(), 1);
    stills.save();
    stills.setFilenameTemplate("a");
    stills.setFilepathTemplate("b");
    saves.clear();
    names.clear();
    paths.clear();
    stills.revert();
    // revert restores both templates without a signal. The counts cannot be negative, so a sum of
    // 0 means that each is 0.
    EXPECT_EQ(saves.count() + names.count() + paths.count(), 0);
    EXPECT_EQ(stills.filenameTemplate(), "%I");
    EXPECT_EQ(stills.filepathTemplate(), "\\%P\\%I\\");
    stills.resetToDefault();
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(paths.count(), 0);
}

TEST_F(ImageCaptureSettingsTest, StillsGoToTheFirstDriveOfferedUntilAnotherIsChosen)
{
    // Declared before onDrives and reread, which are given its address, so that it outlives them.
    FakeDriveList drives;
    // The ull suffix matters: 7 << 30 does not fit a 32-bit int.
    drives.add({16, 'f'}, {"usb.png", "Media", "F:\\", "ext4", 7ull << 30}); // "usb_a"
    drives.add({54, 'e'}, {"disk.png", "Mirror", "E:\\", "xfs", 9ull << 30}); // "local_disk_e"
    ImageCaptureSettings onDrives(nullptr, &drives);
    EXPECT_EQ(onDrives.driveAssignments()->activePrimaryDrivePos(), 16);
    EXPECT_EQ(onDrives.drives(), onDrives.driveAssignments()->primaryDrives());

    // Drive edits are the stills' own business: they do not save the project.
    QSignalSpy saves(&onDrives, &ImageCaptureSettings::settingsChanged);
    onDrives.driveAssignments()->setActivePrimaryDrivePos(54);
    EXPECT_EQ(saves.count(), 0);

    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, onDrives, errors));
    // The JSON holds the drive's name, not position 54. A new object starts on 16, so finding 54
    // in reread shows that the name was looked up in the list.
    EXPECT_EQ(json["driveAssignments"]["activePrimaryDrivePos"], "local_disk_e");
    ImageCaptureSettings reread(nullptr, &drives);
    ASSERT_TRUE(fromJsonValue(json, reread, errors)) << errors.join('\n').toStdString();
    EXPECT_EQ(reread.driveAssignments()->activePrimaryDrivePos(), 54);

    EXPECT_EQ(stills.driveAssignments()->activePrimaryDrivePos(), 0); // no drive list, no drive
}

TEST_F(ImageCaptureSettingsTest, JsonReadsAbsentTemplatesAsTheyAreAndAnOlderFileWithoutDrives)
{
    ASSERT_TRUE(fromJsonValue(QJsonObject{{"filenameTemplate", "%C"}, {"driveAssignments", QJsonObject()}}, stills,
                              errors));
    EXPECT_EQ(stills.filenameTemplate(), "%C");
    EXPECT_EQ(stills.filepathTemplate(), "\\%P\\%I\\");

    // An older file without a drive choice still loads.
    EXPECT_TRUE(fromJsonValue(QJsonObject{{"filepathTemplate", "\\x\\"}}, stills, errors));
    EXPECT_EQ(stills.filepathTemplate(), "\\x\\");

    // Messages run from the inner cause to the attribute that holds it. The first row has two bad
    // attributes but reports just filenameTemplate, since reading stops at the first failure.
    const struct {
        const char* what;
        QJsonObject json;
        QStringList messages;
    } failures[] = {
        {"template a number", {{"filenameTemplate", 3}, {"driveAssignments", 1}},
         {"String expected instead of QJsonValue(double, 3)", "Can't parse attribute 'filenameTemplate'"}},
        {"drive choice not an object", {{"driveAssignments", "E:"}},
         {"Can't parse attribute 'driveAssignments'"}},
    };
    for (const auto& row : failures) {
        SCOPED_TRACE(row.what);
        // A separate list for each row lets the whole content be compared.
        QStringList messages;
        EXPECT_FALSE(fromJsonValue(row.json, stills, messages));
        EXPECT_EQ(messages, row.messages);
    }
}
