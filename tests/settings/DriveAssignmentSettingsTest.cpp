// The drive choice of an encoder: write modes, the two drive lists and their override rules,
// the drive list models, and the JSON and legacy XML forms.

#include "FakeDriveList.h"
#include "QtFaceCheck.h"
#include "SettingsTestSupport.h"

#include "settings/DriveAssignmentSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/HardwareModel.h"

#include "utils/Prefs.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <memory>

namespace {

constexpr int32_t kUsbA = 16;       // "usb_a"
constexpr int32_t kLocalDiskE = 54; // "local_disk_e"
constexpr int32_t kSata6gA = 1;     // "sata6g_a"
constexpr int32_t kCardReader = 18; // no stored name
// A DrivePosition pairs the position with a lower-case letter, while the paths given to the fake
// list are upper case. Both parts count in comparisons, so the same position with another letter
// is a different value.
const DrivePosition kF{kUsbA, 'f'};
const DrivePosition kE{kLocalDiskE, 'e'};
const DrivePosition kG{kSata6gA, 'g'};

// The fixture offers three drives through a fake list, so a test can add, remove or vanish a drive
// while the settings are watching. Choices are kept by position, and the letter is looked up from
// the list.
class DriveAssignmentSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
    void SetUp() override
    {
        initEnumNameTables();
        // The preference is set before the settings object is built, because the object's write
        // modes depend on it. One test changes it, so both SetUp and TearDown put it back.
        writePrefsValue("syscfg", QStringLiteral("normal"));
        // The order of these calls is the row order the tests rely on: F is row 0, E is row 1 and
        // G is row 2. The sizes need 64-bit arithmetic, as 931 shifted by 30 does not fit in 32
        // bits.
        drives.add(kF, {"usb.png", "Media", "F:\\", "ext4", 7ull << 30});
        drives.add(kE, {"disk.png", "Mirror", "E:\\", "xfs", 931ull << 30});
        drives.add(kG, {"sata.png", "Camera", "G:\\", "vfat", 1863ull << 30});
        settings = std::make_unique<DriveAssignmentSettings>(nullptr, &drives);
    }
    void TearDown() override
    {
        // The settings go first, while the drive list they were given still exists.
        settings.reset();
        writePrefsValue("syscfg", QStringLiteral("normal"));
    }

    QAbstractItemModel* primaryModel() { return qobject_cast<QAbstractItemModel*>(settings->primaryDrives()); }
    // The cast holds because the status object comes from the fake list; it records the position
    // it was last told to show.
    DrivePosition shownPrimary() { return static_cast<FakeDriveStatus*>(settings->primaryDrive())->shown; }

    FakeDriveList drives;
    std::unique_ptr<DriveAssignmentSettings> settings;
    QStringList errors;
};

// Drops the letters, for checks that care about which drives are listed and in what order.
std::vector<int32_t> codes(const std::vector<DrivePosition>& list)
{
    std::vector<int32_t> result;
    for (const DrivePosition& drive : list)
        result.push_back(drive.position);
    return result;
}

// The names of the signals in the order they were emitted.
class SignalLog {
public:
    // The lambdas keep this pointer and the connections have no context object, so they last as
    // long as the settings. Nothing may emit these signals once the log has gone out of scope, and
    // the log must not be moved.
    explicit SignalLog(DriveAssignmentSettings& settings)
    {
        // Only the first entry spells out std::pair; the rest take its type, which works because
        // the four signals have the same signature. The name is copied into the lambda as a
        // std::string, so it outlives the loop.
        for (auto [signal, name] : {std::pair{&DriveAssignmentSettings::primaryPathChanged, "primaryPath"},
                                    {&DriveAssignmentSettings::activePrimaryDriveChanged, "activePrimary"},
                                    {&DriveAssignmentSettings::secondaryPathChanged, "secondaryPath"},
                                    {&DriveAssignmentSettings::activeSecondaryDriveChanged, "activeSecondary"}})
            QObject::connect(&settings, signal, [this, name = std::string(name)] { names.push_back(name); });
    }
    std::vector<std::string> names;
};

} // namespace

TEST_F(DriveAssignmentSettingsTest, QtFaceAndConstructionAskForNoSave)
{
    // The spy can be attached only after construction, so the zero below covers what is emitted
    // from then on, including any save asked for by reading the getters and the list of modes.
    DriveAssignmentSettings fresh(nullptr, &drives);
    QSignalSpy saves(&fresh, &DriveAssignmentSettings::settingsChanged);
    EXPECT_EQ(fresh.activeWriteMode(), 0);
    EXPECT_TRUE(fresh.singleDiskMode());
    // Nothing is preselected although three drives are offered: no position and letter 0.
    EXPECT_EQ(fresh.activePrimaryDrive(), DrivePosition());
    EXPECT_EQ(fresh.primaryDriveLetter(), 0);
    EXPECT_EQ(rowNames(fresh.writeModes()), (std::vector<QString>{"single", "redundant", "rollover"}));
    EXPECT_EQ(saves.count(), 0);
    // The override flag and the path of a drive share one signal, so a listener has to read both
    // when it fires. Setting the two together therefore emits it twice.
    expectQtFace(fresh, {
                            {"singleDiskMode", "activeWriteModeChanged", {}},
                            {"redundantDiskMode", "activeWriteModeChanged", {}},
                            {"rolloverDiskMode", "activeWriteModeChanged", {}},
                            {"primaryDrive", "primaryDriveInfoChanged", {}},
                            {"secondaryDrive", "secondaryDriveInfoChanged", {}},
                            {"overridePrimaryPath", "primaryPathChanged", true},
                            {"primaryPath", "primaryPathChanged", {}},
                            {"overrideSecondaryPath", "secondaryPathChanged", true},
                            {"secondaryPath", "secondaryPathChanged", {}},
                        });
    // The models are read by property name as QObject pointers, the way a QML view reaches them,
    // so a missing property or a null model fails here.
    for (const char* constant : {"writeModes", "primaryDrives", "secondaryDrives"})
        EXPECT_TRUE(fresh.property(constant).value<QObject*>()) << constant;
}

TEST_F(DriveAssignmentSettingsTest, WriteModesFollowTheHardwareConfiguration)
{
    // The configuration name is matched as a whole: "4i1o_h264" offers the single mode alone,
    // while "4i1o_h264_extra", which begins with the same text, offers all three.
    const struct {
        const char* syscfg;
        std::vector<int32_t> offered;
    } rows[] = {
        {"normal", {0, 1, 2}},
        {"4i1o_h264", {0}},
        {"4i1o_h264_extra", {0, 1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.syscfg);
        writePrefsValue("syscfg", QString::fromLatin1(row.syscfg));
        // A new object is built for each configuration, after the preference is written, so that
        // it sees the value of this row.
        DriveAssignmentSettings modes(nullptr, &drives);
        EXPECT_EQ(modes.supportedWriteModes(), row.offered);
        EXPECT_EQ(modes.activeWriteMode(), 0);
        QSignalSpy changed(&modes, &DriveAssignmentSettings::activeWriteModeChanged);
        // Where mode 2 is not offered the setter leaves mode 0 in place and emits nothing; a
        // refused choice gives the caller no other sign.
        modes.setActiveWriteMode(2);
        EXPECT_EQ(changed.count(), row.offered.size() > 1 ? 1 : 0);
        EXPECT_EQ(modes.rolloverDiskMode(), row.offered.size() > 1);

        // A stored mode not offered here is passed over without a message.
        modes.setActiveWriteMode(0);
        errors.clear();
        EXPECT_TRUE(fromJsonValue(QJsonObject{{"activeWriteMode", "rollover"}}, modes, errors));
        EXPECT_TRUE(errors.isEmpty());
        // Starting from 0, the stored "rollover" arrives as 2 where it is offered and leaves 0
        // where it is not. Reading succeeds in both cases, so settings saved under one
        // configuration can be loaded under another.
        EXPECT_EQ(modes.activeWriteMode(), row.offered.size() > 1 ? 2 : 0);
    }
}

TEST_F(DriveAssignmentSettingsTest, SecondaryListLeavesOutThePrimaryDrive)
{
    EXPECT_EQ(codes(settings->supportedPrimaryDrives()), (std::vector<int32_t>{kUsbA, kLocalDiskE, kSata6gA}));
    // With no primary drive there is nothing to leave out, so both lists are equal.
    EXPECT_EQ(codes(settings->supportedSecondaryDrives()), codes(settings->supportedPrimaryDrives()));

    // Only the position is passed; the letter 'f' comes from the drive list, and the status object
    // is moved to the new drive as well.
    settings->setActivePrimaryDrivePos(kUsbA);
    EXPECT_EQ(settings->activePrimaryDrive(), kF);
    EXPECT_EQ(settings->primaryDriveLetter(), 'f');
    EXPECT_EQ(shownPrimary(), kF);
    EXPECT_EQ(codes(settings->supportedSecondaryDrives()), (std::vector<int32_t>{kLocalDiskE, kSata6gA}));

    // The active secondary drive made the primary leaves the secondary list but stays active.
    settings->setActiveSecondaryDrivePos(kLocalDiskE);
    // The exclusion works in one direction. E stays in the primary list while it is the secondary
    // drive, which is why it can be chosen here.
    settings->setActivePrimaryDrivePos(kLocalDiskE);
    EXPECT_EQ(codes(settings->supportedSecondaryDrives()), (std::vector<int32_t>{kUsbA, kSata6gA}));
    EXPECT_EQ(settings->activeSecondaryDrive(), kE);
}

TEST_F(DriveAssignmentSettingsTest, DriveSettersRefuseWhatIsNotOffered)
{
    settings->setActivePrimaryDrivePos(kUsbA);
    QSignalSpy primary(settings.get(), &DriveAssignmentSettings::activePrimaryDriveChanged);
    QSignalSpy secondary(settings.get(), &DriveAssignmentSettings::activeSecondaryDriveChanged);
    // The rows run in order on one object, and each starts from what the row before left. F is
    // active up to the stale-letter row, which moves the primary to E; the last two rows depend on
    // that, since they ask for E as the secondary drive.
    const struct {
        const char* name;
        bool secondaryChoice;
        bool overrideSecondary;
        DrivePosition asked;
        DrivePosition expected;
        int emitted;
    } rows[] = {
        {"no drive", false, false, {0, 0}, kF, 0},
        {"a position no drive has", false, false, {kCardReader, 'h'}, kF, 0},
        {"the active pair again", false, false, kF, kF, 0},
        {"the active position with letter 0 refreshes the letter", false, false, {kUsbA, 0}, kF, 1},
        {"a stale letter is replaced by the drive's own", false, false, {kLocalDiskE, 'x'}, kE, 1},
        {"the primary's drive as secondary", true, false, {kLocalDiskE, 'e'}, {0, 0}, 0},
        {"the primary's drive as secondary with an override folder", true, true, {kLocalDiskE, 0}, kE, 1},
    };
    // A choice is compared as a pair, not by position alone. Asking for position 16 with letter 0
    // differs from the active 16 with 'f', so it is taken, gets 'f' back from the drive list and
    // emits once although the result is the same.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        primary.clear();
        secondary.clear();
        // Set before the choice, because it decides whether the primary's drive is allowed as
        // secondary: with an override folder both may be on one drive.
        settings->setOverrideSecondaryPath(row.overrideSecondary);
        if (row.secondaryChoice) {
            settings->setActiveSecondaryDrive(row.asked);
            EXPECT_EQ(settings->activeSecondaryDrive(), row.expected);
            EXPECT_EQ(secondary.count(), row.emitted);
        } else {
            settings->setActivePrimaryDrive(row.asked);
            EXPECT_EQ(settings->activePrimaryDrive(), row.expected);
            EXPECT_EQ(settings->primaryDriveLetter(), char(row.expected.letter));
            EXPECT_EQ(primary.count(), row.emitted);
        }
    }
}

TEST_F(DriveAssignmentSettingsTest, OverrideFolderSelectsTheDriveOfItsLetter)
{
    // The letter is compared without regard to case, and it takes more than a letter and a colon:
    // "E:" selects nothing, while "e:\\lower" selects E. A letter that no drive has leaves the
    // choice alone but the path is still stored.
    const struct {
        const char* path;
        DrivePosition expected;
    } rows[] = {
        {"F:\\media\\day1", kF},
        {"e:\\lower", kE},
        {"\\\\server\\share\\clips", kG}, // after a lettered folder: the old folder selects nothing
        {"Z:\\not present", kG},
        {"E:", kG},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // Each row starts with the override off and G active. None of the paths names G, so a
        // result of kG means that the path selected nothing.
        settings->setOverridePrimaryPath(false);
        settings->setActivePrimaryDrive(kG);
        QSignalSpy paths(settings.get(), &DriveAssignmentSettings::primaryPathChanged);
        settings->setPrimaryPathAndOverride(QString::fromLatin1(row.path));
        EXPECT_TRUE(settings->overridePrimaryPath());
        EXPECT_EQ(settings->primaryPath(), QString::fromLatin1(row.path));
        EXPECT_EQ(settings->activePrimaryDrive(), row.expected);
        // One emission is for the flag going from false to true and one is for the new path. Both
        // changes happen in each row because the flag was cleared and the path differs from the
        // one before.
        EXPECT_EQ(paths.count(), 2);
    }
    settings->setSecondaryPathAndOverride("E:\\copy");
    EXPECT_EQ(settings->activeSecondaryDrive(), kE);
}

TEST_F(DriveAssignmentSettingsTest, ClickingARowDropsTheOverrideBeforeTheDriveChanges)
{
    // The typed folders also select the drives of their letters, F and G, so the clicks below
    // start from active drives with both overrides on.
    settings->setPrimaryPathAndOverride("F:\\typed");
    settings->setSecondaryPathAndOverride("G:\\typed");
    SignalLog log(*settings);
    // Called by name through the meta-object, so the method has to stay invokable from a view.
    primaryModel()->metaObject()->invokeMethod(primaryModel(), "handleClickByIndex", Q_ARG(int, 1));
    // The order matters to listeners: when the drive change is announced, the override is already
    // off, so a slot that works out the target folder does not pick up the typed one.
    EXPECT_EQ(log.names, (std::vector<std::string>{"primaryPath", "activePrimary"}));
    EXPECT_FALSE(settings->overridePrimaryPath());
    EXPECT_EQ(settings->activePrimaryDrive(), kE);

    log.names.clear();
    auto* secondaryModel = qobject_cast<HardwareModel*>(settings->secondaryDrives());
    secondaryModel->handleClickByIndex(0); // F, the first drive other than the primary E
    EXPECT_EQ(log.names, (std::vector<std::string>{"secondaryPath", "activeSecondary"}));
    EXPECT_EQ(settings->activeSecondaryDrive(), kF);
    log.names.clear();
    // With E as primary the secondary list holds two rows, F and G, so row 7 is past its end and
    // the click is ignored.
    secondaryModel->handleClickByIndex(7);
    EXPECT_TRUE(log.names.empty());
}

TEST_F(DriveAssignmentSettingsTest, DriveListRowsShowTheDrives)
{
    settings->setActivePrimaryDrive(kE);
    QAbstractItemModel* model = primaryModel();
    EXPECT_EQ(model->roleNames().value(HardwareModel::IconRole), "icon");
    EXPECT_EQ(model->roleNames().value(HardwareModel::CurrentRole), "current");
    EXPECT_EQ(model->roleNames().value(HardwareModel::BayRole), "bay");
    // The space column is the byte count divided by 2 to the 30th and padded to three places: 7
    // shifted by 30 gives "  7 GB", and 1863 simply takes the four places it needs.
    const struct {
        int row;
        const char* icon;
        bool disabled;
        const char* label;
        const char* path;
        const char* space;
        bool current;
        const char* bay;
    } rows[] = {
        {0, "usb.png", false, "Media", "F:\\", "  7 GB", false, "usb_a"},
        {1, "disk.png", false, "Mirror", "E:\\", "931 GB", true, "local_disk_e"},
        {2, "sata.png", true, "Camera", "G:\\", "1863 GB", false, "sata6g_a"}, // FAT32 (vfat) is listed, not chosen
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const QModelIndex index = model->index(row.row, 0);
        EXPECT_EQ(model->data(index, HardwareModel::IconRole).toString(), row.icon);
        EXPECT_EQ(model->data(index, HardwareModel::DisabledRole).toBool(), row.disabled);
        EXPECT_EQ(model->data(index, HardwareModel::LabelRole).toString(), row.label);
        EXPECT_EQ(model->data(index, HardwareModel::DiskPathRole).toString(), row.path);
        EXPECT_EQ(model->data(index, HardwareModel::SpaceRole).toString(), row.space);
        EXPECT_EQ(model->data(index, HardwareModel::CurrentRole).toBool(), row.current);
        EXPECT_EQ(model->data(index, HardwareModel::BayRole).toString(), row.bay);
        // The rows answer to their own roles only; a view that asks for the standard display text
        // gets nothing.
        EXPECT_FALSE(model->data(index, Qt::DisplayRole).isValid());
    }
}

TEST_F(DriveAssignmentSettingsTest, ActiveChangeAnnouncesOnlyTheCurrentRoleAndListChangeResets)
{
    QAbstractItemModel* model = primaryModel();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // Goes from no drive to F. The one dataChanged spans rows 0 to 2 rather than just the old and
    // new rows, but names the current role alone, so a view need not read the other columns again.
    settings->setActivePrimaryDrive(kF);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][2].value<QVector<int>>(), QVector<int>{HardwareModel::CurrentRole});
    // A change of the active drive must not reset the model, or a view would rebuild its rows on
    // each click.
    EXPECT_EQ(resets.count(), 0);
    drives.add({kCardReader, 'h'});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 4);
}

TEST_F(DriveAssignmentSettingsTest, RemovedDriveStaysChosenAndReturnsWithItsOldLetter)
{
    settings->setActivePrimaryDrive(kF);
    // The list shrinks but the choice stays, so a drive unplugged for a while does not lose its
    // place in the settings. The active drive may therefore be missing from the supported drives.
    drives.remove(kUsbA);
    EXPECT_EQ(settings->activePrimaryDrive(), kF);
    EXPECT_EQ(settings->primaryDriveLetter(), 'f');
    EXPECT_EQ(codes(settings->supportedPrimaryDrives()), (std::vector<int32_t>{kLocalDiskE, kSata6gA}));

    // The same drive found again, now under another letter: active again, letter as it was.
    drives.add({kUsbA, 'k'});
    // A change of the list does not touch the stored letter. Taking over the drive's present
    // letter needs a call of the setter, as the row with letter 0 in
    // DriveSettersRefuseWhatIsNotOffered shows.
    EXPECT_EQ(settings->activePrimaryDrive(), kF);
    EXPECT_EQ(settings->primaryDriveLetter(), 'f');
}

TEST_F(DriveAssignmentSettingsTest, RowOfAVanishedDriveIsEmptyDisabledAndStillClickable)
{
    settings->setPrimaryPathAndOverride("F:\\typed");
    // Unlike remove(), this leaves the model with its three rows, so row 1 still stands for E when
    // its details can no longer be found.
    drives.vanish(kLocalDiskE); // gone before the list is rebuilt
    QAbstractItemModel* model = primaryModel();
    const QModelIndex row = model->index(1, 0);
    for (int role : {HardwareModel::IconRole, HardwareModel::LabelRole, HardwareModel::DiskPathRole,
                     HardwareModel::SpaceRole})
        EXPECT_TRUE(model->data(row, role).toString().isEmpty()) << role;
    EXPECT_TRUE(model->data(row, HardwareModel::DisabledRole).toBool());

    SignalLog log(*settings);
    // The disabled role is a hint for the view; the click handler acts on this disabled row all
    // the same, dropping the override and then changing the drive.
    qobject_cast<HardwareModel*>(model)->handleClickByIndex(1);
    EXPECT_EQ(log.names, (std::vector<std::string>{"primaryPath", "activePrimary"}));
    // The position comes from the row itself, but there is no drive left to give a letter, so the
    // letter is 0. Code that builds a path from the letter has to expect that.
    EXPECT_EQ(settings->activePrimaryDrive(), (DrivePosition{kLocalDiskE, 0}));
    EXPECT_EQ(settings->primaryDriveLetter(), 0);
}

TEST_F(DriveAssignmentSettingsTest, WithoutADriveListNothingIsOffered)
{
    // The drive list is optional. Without it the getters and setters must still work, although
    // primaryDrive() returns null.
    DriveAssignmentSettings blind;
    EXPECT_TRUE(blind.supportedPrimaryDrives().empty());
    EXPECT_TRUE(blind.supportedSecondaryDrives().empty());
    EXPECT_EQ(blind.primaryDrive(), nullptr);
    blind.setPrimaryPathAndOverride("F:\\a");
    EXPECT_EQ(blind.activePrimaryDrive(), DrivePosition());
    // The model object exists even without a list and simply has no rows, so a view can bind to
    // it.
    EXPECT_EQ(qobject_cast<QAbstractItemModel*>(blind.primaryDrives())->rowCount(), 0);
}

TEST_F(DriveAssignmentSettingsTest, JsonRoundTripsUnderJq)
{
    settings->setActiveWriteMode(2);
    settings->setActivePrimaryDrive(kF);
    settings->setActiveSecondaryDrive(kE);
    // The backslashes and the letter outside ASCII have to survive the JSON escaping. The folder
    // also selects E, which is already the secondary drive.
    settings->setSecondaryPathAndOverride("E:\\copies\\b\u00e4r");
    QJsonValue written;
    ASSERT_TRUE(toJsonValue(written, *settings, errors)) << errors.join("; ").toStdString();
    EXPECT_EQ(written.toObject().value("activePrimaryDrivePos"), "usb_a");
    // Only the position is stored, by name. The letter belongs to the present drive list, which is
    // why the object that reads this back still ends up with 'f'.
    EXPECT_FALSE(written.toObject().contains("primaryDriveLetter"));

    // Read into a new object, so that values can come only from the JSON, and written again for
    // the comparison.
    DriveAssignmentSettings read(nullptr, &drives);
    ASSERT_TRUE(fromJsonValue(written, read, errors));
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(again, read, errors));
    EXPECT_EQ(read.primaryDriveLetter(), 'f');

    TempFolder folder;
    std::string sorted[2];
    const QJsonValue* values[2] = {&written, &again};
    // Both versions go through jq with sorted keys, so the comparison does not depend on the order
    // of the members, and jq must accept each file as valid JSON.
    for (int i = 0; i < 2; ++i) {
        const std::string path = folder / ("drives" + std::to_string(i) + ".json");
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values[i]->toObject()).toJson());
        file.close();
        // Starts as a failure, so the assert holds only if jqSorted reports success.
        int status = -1;
        sorted[i] = jqSorted(path, status);
        ASSERT_EQ(status, 0);
    }
    EXPECT_EQ(sorted[0], sorted[1]);
    // Looks for one known value, as two outputs that both lack the content would also be equal.
    EXPECT_NE(sorted[0].find("\"activeWriteMode\": \"rollover\""), std::string::npos);
}

TEST_F(DriveAssignmentSettingsTest, JsonReadingGoesThroughTheSetters)
{
    settings->setActivePrimaryDrive(kF);
    QSignalSpy primary(settings.get(), &DriveAssignmentSettings::activePrimaryDriveChanged);
    // The rows share one object, but the drive moves only in the last one, so the earlier rows all
    // start from F. Names are matched without regard to case. A known name without a drive is
    // passed over, while an unknown name fails the object.
    const struct {
        const char* name;
        QJsonObject json;
        bool ok;
        DrivePosition primaryAfter;
        int primarySignals;
        const char* error;
    } rows[] = {
        {"an unchanged position refreshes the letter", {{"activePrimaryDrivePos", "USB_A"}}, true, kF, 1, ""},
        {"a missing position reads as the current one", {}, true, kF, 1, ""},
        {"a position not offered is passed over", {{"activePrimaryDrivePos", "raid"}}, true, kF, 0, ""},
        {"the empty name is no drive", {{"activePrimaryDrivePos", ""}}, true, kF, 0, ""},
        {"an unknown name fails the object", {{"activePrimaryDrivePos", "floppy"}}, false, kF, 0,
         "Can't find enum value for string"},
        {"a number fails the object", {{"activeWriteMode", 1}, {"activePrimaryDrivePos", "local_disk_e"}}, false, kF,
         0, "Can't parse attribute 'activeWriteMode'"},
        {"a named drive is chosen", {{"activePrimaryDrivePos", "local_disk_e"}}, true, kE, 1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        primary.clear();
        errors.clear();
        // In the row with the number, the failure at activeWriteMode ends the reading before
        // local_disk_e is applied: the drive stays F and nothing is emitted.
        EXPECT_EQ(fromJsonValue(row.json, *settings, errors), row.ok);
        EXPECT_EQ(settings->activePrimaryDrive(), row.primaryAfter);
        EXPECT_EQ(primary.count(), row.primarySignals);
        EXPECT_EQ(errors.join("; ").contains(QString::fromLatin1(row.error)), true);
        // Messages and the result go together: a drive that is merely not offered leaves no
        // message, so a caller cannot learn from the errors that it was passed over.
        EXPECT_EQ(errors.isEmpty(), row.ok);
    }
}

TEST_F(DriveAssignmentSettingsTest, UnnamedCardReaderPositionStillSaves)
{
    drives.add({kCardReader, 'h'});
    // A position need not have a stored name to be chosen; being in the drive list is enough.
    settings->setActivePrimaryDrivePos(kCardReader);
    ASSERT_EQ(settings->activePrimaryDrivePos(), kCardReader);
    QJsonValue written;
    ASSERT_TRUE(toJsonValue(written, *settings, errors));
    EXPECT_EQ(written.toObject().value("activePrimaryDrivePos"), "");
    // The missing name neither fails the save nor drops the attribute; the object still has its
    // seven members.
    EXPECT_EQ(written.toObject().size(), 7);
    // F is chosen before reading, so that a changed drive would show.
    settings->setActivePrimaryDrive(kF);
    ASSERT_TRUE(fromJsonValue(written, *settings, errors));
    EXPECT_EQ(settings->activePrimaryDrive(), kF); // read back as no drive: the choice stays
}

TEST_F(DriveAssignmentSettingsTest, LegacyXmlFixtureReads)
{
    pugi::xml_document document;
    // The macro has to be a string literal, since it is joined to the file name at compile time.
    ASSERT_TRUE(document.load_file(TSY_TEST_DATA_DIR "/drive-assignment-legacy.xml"));
    QSignalSpy saves(settings.get(), &DriveAssignmentSettings::settingsChanged);
    settings->readXml(document.child("tessaray").child("channel").child("Drives"));
    EXPECT_TRUE(settings->redundantDiskMode());
    EXPECT_FALSE(settings->overridePrimaryPath());
    // The folder is kept even though its override is off, so switching the override on later
    // brings it back.
    EXPECT_EQ(settings->primaryPath(), "F:\\old\\folder");
    EXPECT_EQ(settings->activePrimaryDrive(), kF); // the stored letter "q" gives way to the drive's
    EXPECT_TRUE(settings->overrideSecondaryPath());
    EXPECT_EQ(settings->secondaryPath(), "E:\\mirror");
    EXPECT_EQ(settings->activeSecondaryDrive(), kE);
    // The exact number of save requests is left open, because each value that changes on reading
    // may ask for one.
    EXPECT_GT(saves.count(), 0);
}

TEST_F(DriveAssignmentSettingsTest, LegacyXmlWriteReadAndModeNames)
{
    // The two folders also select F and E, which is how the drive elements checked below get their
    // values.
    settings->setPrimaryPathAndOverride("F:\\a");
    settings->setSecondaryPathAndOverride("E:\\b");
    settings->setActiveWriteMode(1);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("drives");
    settings->writeXml(element);
    EXPECT_STREQ(element.child("primary_disk").text().get(), "usb_a");
    // The XML form stores the letter beside the position, unlike the JSON form. On reading, the
    // letter of the drive list still wins.
    EXPECT_STREQ(element.child("primary_disk_letter").text().get(), "f");
    EXPECT_STREQ(element.child("secondary_path").attribute("override").value(), "true");
    TempFolder folder;
    ASSERT_TRUE(document.save_file((folder / "drives.xml").c_str()));
    // xmllint checks the saved file independently of pugixml, which wrote it.
    EXPECT_TRUE(xmllintAccepts(folder / "drives.xml"));

    DriveAssignmentSettings read(nullptr, &drives);
    read.readXml(element);
    EXPECT_TRUE(read.overridePrimaryPath());
    EXPECT_TRUE(read.overrideSecondaryPath());
    EXPECT_EQ(read.primaryPath(), "F:\\a");
    EXPECT_EQ(read.secondaryPath(), "E:\\b");
    EXPECT_EQ(read.activePrimaryDrive(), kF);
    EXPECT_EQ(read.activeSecondaryDrive(), kE);

    // Mode names are read without regard to case. A name that is not known, such as "mirror",
    // falls back to 0, the single mode, instead of leaving the mode as it was.
    const struct {
        const char* text;
        int32_t mode;
    } modes[] = {{"ROLLOVER", 2}, {"Redundant", 1}, {"mirror", 0}, {"", 1}};
    for (const auto& row : modes) {
        SCOPED_TRACE(row.text);
        // Each row starts from 1, so both a change to 2 and the fall back to 0 can be seen.
        read.setActiveWriteMode(1);
        pugi::xml_document modeDocument;
        modeDocument.append_child("drives").append_child("write_mode").text().set(row.text);
        read.readXml(modeDocument.child("drives"));
        EXPECT_EQ(read.activeWriteMode(), row.mode);
    }
}

TEST_F(DriveAssignmentSettingsTest, CopyFromTakesEachValueThroughTheRules)
{
    // The source has values that differ from the defaults of the target, so each one has to be
    // copied for the checks to pass.
    DriveAssignmentSettings other(nullptr, &drives);
    other.setActiveWriteMode(2);
    other.setActivePrimaryDrive(kE);
    other.setActiveSecondaryDrive(kF);
    other.setPrimaryPathAndOverride("E:\\x");
    QSignalSpy saves(settings.get(), &DriveAssignmentSettings::settingsChanged);
    settings->copyFrom(other);
    EXPECT_EQ(settings->activeWriteMode(), 2);
    EXPECT_EQ(settings->activePrimaryDrive(), kE);
    EXPECT_EQ(settings->activeSecondaryDrive(), kF);
    EXPECT_TRUE(settings->overridePrimaryPath());
    EXPECT_EQ(settings->primaryPath(), "E:\\x");
    // The second copy brings equal values, and the setters ignore those, so it must not ask for
    // another save. Counting from here avoids fixing how many requests the first copy makes.
    const int once = saves.count();
    settings->copyFrom(other);
    EXPECT_EQ(saves.count(), once);
}
