// The encoder tab of a channel's setup page as the operator uses it: the codec, quality and
// wrapper of each encoder and its drive chosen by touch reach the encoder's settings and the
// project file, and the buttons open the encoder's own setup pages.

#include "ChannelPageRig.h"

#include "qtui/EncoderSpecificController.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/SegmentRecordMode.h"
#include "utils/MediaCodes.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr int32_t kUsbA = 16;       // "usb_a"
constexpr int32_t kLocalDiskC = 52; // "local_disk_c", the working folder's drive
constexpr int32_t kProResHQ = 103;
constexpr int32_t kH264Ipod = 1400;

class EncodeTabPageTest : public ::testing::Test, protected ChannelPageRig {
protected:
    EncodeTabPageTest()
    {
        bays.bays[kLocalDiskC] = bay('c', "Work", 400ull << 30);
        bays.bays[kUsbA] = bay('f', "Media", 900ull << 30);
    }

    // The tab page alone, as the setup page shows it for a tab of that encoder index (a tab
    // without an index when there is none).
    bool openPage(std::optional<int> encoderIndex)
    {
        page.view = std::make_unique<QQuickView>();
        page.view->rootContext()->setContextProperty("ui", &ui);
        QObject* tab = nullptr;
        if (encoderIndex) {
            QQmlComponent component(page.view->engine());
            component.setData(QStringLiteral("import QtQml 2.15\nQtObject { property int index: %1 }")
                                  .arg(*encoderIndex)
                                  .toUtf8(),
                              QUrl());
            tab = component.create();
            if (!tab)
                return false;
            tab->setParent(page.view.get());
        }
        page.view->setResizeMode(QQuickView::SizeRootObjectToView);
        page.view->setInitialProperties({{"tab", QVariant::fromValue(tab)}});
        page.view->setSource(QUrl("qrc:/qml/Preferences/Encode.qml"));
        if (page.view->status() != QQuickView::Ready)
            return false;
        page.view->resize(1009, 526); // as the setup page leaves it on the 1025 by 600 screen
        page.view->show();
        return QTest::qWaitForWindowExposed(page.view.get(), int(kMustSucceedMs)) && page.showsItem("Encode");
    }
    // A tap on the row of that name once it is shown (a choice rebuilds the lists after it).
    bool choose(const QString& row) const { return page.showsItem(row) && page.tap(row); }
};

} // namespace

TEST_F(EncodeTabPageTest, ChoicesByTouchReachTheEncodersAndTheProjectFile)
{
    addChannel();
    ProjectSettings& project = *channel->projectSettingsObject();
    ASSERT_EQ(project.numEncoders(), 2u);
    ASSERT_FALSE(project.nameText().empty());
    const struct {
        int encoder;
        const char* codecRow;
        const char* qualityRow; // none: the quality the codec brings
        const char* wrapperRow;
        const char* driveRow;
        int32_t codec;
        int32_t quality;
        int32_t wrapper;
        int32_t drive;
    } cases[] = {
        {0, "encodeCodec_ProRes", "encodeQuality_HQ", "encodeWrapper_MOV      stereo pairs", "encodePrimaryDrive_usb_a",
         TsyCodec::ProRes, kProResHQ, TsyWrapper::MOV, kUsbA},
        // The H.264 this machine offers above standard definition; its iPod quality takes the
        // first wrapper that carries it.
        {1, "encodeCodec_H264 GPU", "encodeQuality_IPOD\n320x180\n350kbps", "encodeWrapper_MOV      stereo pairs",
         "encodePrimaryDrive_local_disk_c", TsyCodec::H264Gpu, kH264Ipod, TsyWrapper::MOV, kLocalDiskC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoder);
        ASSERT_TRUE(openPage(c.encoder));
        ASSERT_TRUE(choose(c.codecRow));
        if (c.qualityRow) {
            ASSERT_TRUE(choose(c.qualityRow));
        }
        if (c.wrapperRow) {
            ASSERT_TRUE(choose(c.wrapperRow));
        }
        // A choice that is already the current one (the proxy's wrapper and drive) stays checked;
        // the other one is taken.
        ASSERT_TRUE(choose(c.driveRow));
        ASSERT_TRUE(processUntil([&] { return page.item(c.driveRow)->property("checked").toBool(); }));
        EXPECT_TRUE(page.item(c.codecRow)->property("checked").toBool());
        if (c.wrapperRow) {
            EXPECT_TRUE(page.item(c.wrapperRow)->property("checked").toBool());
        }

        const EncodeSettings& encoder = *project.encode(size_t(c.encoder));
        EXPECT_EQ(encoder.activeCodec(), c.codec);
        if (c.quality != -1) {
            EXPECT_EQ(encoder.activeQuality(), c.quality);
        }
        if (c.wrapper != -1) {
            EXPECT_EQ(encoder.activeWrapper(), c.wrapper);
        }
        EXPECT_EQ(channel->channelSettings()->driveAssignments(size_t(c.encoder))->activePrimaryDrivePos(), c.drive);
    }

    // The project file as the channel saved it on the changes.
    ASSERT_TRUE(processUntil([&] {
        return projectFile()["encode"].toArray()[1].toObject()["activeCodec"].toString() ==
               QString::fromStdString(enumToName(TsyCodec::H264Gpu, codecNames));
    }));
    const QJsonObject file = projectFile();
    const QJsonObject master = file["encode"].toArray()[0].toObject();
    EXPECT_EQ(master["activeCodec"].toString().toStdString(), enumToName(TsyCodec::ProRes, codecNames));
    EXPECT_EQ(master["activeQuality"].toString().toStdString(), enumToName(kProResHQ, qualityNames));
    EXPECT_EQ(master["activeWrapper"].toString().toStdString(), enumToName(TsyWrapper::MOV, wrapperNames));
    const QJsonArray drives = file["channels"].toArray()[0].toObject()["driveAssignments"].toArray();
    EXPECT_EQ(drives[0].toObject()["activePrimaryDrivePos"].toString(), "usb_a");
    EXPECT_EQ(drives[1].toObject()["activePrimaryDrivePos"].toString(), "local_disk_c");
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The setup buttons open the pages of the tab's own encoder; a switch writes the encoder.
TEST_F(EncodeTabPageTest, ButtonsOpenTheEncodersOwnPagesAndSwitchesWriteIt)
{
    addChannel();
    EncodeSettings& proxy = *channel->projectSettingsObject()->encode(1);
    ASSERT_TRUE(openPage(1));
    const bool cbr = proxy.isCBR();
    ASSERT_TRUE(page.tap("encodeCbrSwitch"));
    EXPECT_EQ(proxy.isCBR(), !cbr);
    EXPECT_EQ(page.item("encodeCbrSwitch")->property("checked").toBool(), !cbr);

    ASSERT_TRUE(page.tap("encodeKmlSetupButton"));
    EXPECT_EQ(ui.top(), ui.writeKMLSetupView());
    EXPECT_EQ(ui.writeKMLSetupView()->encoderIndex(), 1u);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A second set of files is written only in the redundant and rollover modes, to a drive other
// than the primary one.
TEST_F(EncodeTabPageTest, TheSecondaryDriveIsChosenInARedundantModeAmongTheOtherDrives)
{
    addChannel();
    const DriveAssignmentSettings& drives = *channel->channelSettings()->driveAssignments(0);
    ASSERT_TRUE(openPage(0));
    EXPECT_EQ(page.item("encodeSecondaryDriveList"), nullptr);
    ASSERT_TRUE(choose("encodePrimaryDrive_usb_a"));
    ASSERT_TRUE(choose("encodeWriteMode_redundant"));
    ASSERT_TRUE(choose("encodeSecondaryDrive_local_disk_c"));
    EXPECT_EQ(page.item("encodeSecondaryDrive_usb_a"), nullptr);
    EXPECT_TRUE(drives.redundantDiskMode());
    EXPECT_EQ(drives.activePrimaryDrivePos(), kUsbA);
    EXPECT_EQ(drives.activeSecondaryDrivePos(), kLocalDiskC);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A value row writes the tab's own encoder; the segmenting and the record mode are chosen on the
// first encoder only, which the project copies into the others.
TEST_F(EncodeTabPageTest, ValueRowsWriteTheEncoderAndTheFirstLeadsTheSegmentsAndRecordMode)
{
    addChannel();
    const EncodeSettings& master = *channel->projectSettingsObject()->encode(0);
    const EncodeSettings& proxy = *channel->projectSettingsObject()->encode(1);
    ASSERT_TRUE(openPage(0));
    ASSERT_TRUE(page.tap("encodeXmlMode_as-11"));
    ASSERT_TRUE(page.tap("encodeSegmentMode_manual"));
    ASSERT_TRUE(page.tap("encodeRecordMode_seek_in_file"));
    EXPECT_EQ(master.generateXML(), EncodeSettings::AS11Sidecar);
    EXPECT_EQ(master.segmentModeInt(), SegmentRecordManual);
    EXPECT_EQ(proxy.segmentModeInt(), SegmentRecordManual);
    EXPECT_EQ(master.recordMode(), EncodeSettings::SeekRecord);
    EXPECT_EQ(proxy.recordMode(), EncodeSettings::SeekRecord);
    EXPECT_TRUE(page.item("encodeSegmentMode_manual")->property("checked").toBool());
    EXPECT_TRUE(page.item("encodeRecordMode_seek_in_file")->property("checked").toBool());
    EXPECT_FALSE(page.item("encodeRecordMode_normal")->property("checked").toBool());

    ASSERT_TRUE(openPage(1));
    ASSERT_TRUE(page.tap("encodeXmlMode_msg"));
    EXPECT_EQ(proxy.generateXML(), EncodeSettings::Msg);
    EXPECT_EQ(master.generateXML(), EncodeSettings::AS11Sidecar);
    EXPECT_FALSE(page.tap("encodeSegmentMode_no"));
    EXPECT_FALSE(page.tap("encodeRecordMode_normal"));
    EXPECT_EQ(proxy.segmentModeInt(), SegmentRecordManual);
    EXPECT_EQ(proxy.recordMode(), EncodeSettings::SeekRecord);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// Without a channel nothing is offered; a tab without an index shows the first encoder.
TEST_F(EncodeTabPageTest, OpensWithoutAChannelAndWithoutAnIndex)
{
    ASSERT_TRUE(openPage(std::nullopt));
    EXPECT_FALSE(page.item("encodeKmlSetupButton")->isEnabled());
    EXPECT_FALSE(page.item("encodeCbrSwitch")->isEnabled());
    page.view.reset();

    addChannel();
    channel->projectSettingsObject()->encode(0)->setCBR(true);
    ASSERT_TRUE(openPage(std::nullopt));
    EXPECT_TRUE(page.item("encodeCbrSwitch")->property("checked").toBool());
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A project of one encoder: its tab offers its lists; a tab past the project's encoders offers
// nothing.
TEST_F(EncodeTabPageTest, AOneEncoderProjectOpensAndATabPastItOffersNothing)
{
    setSyscfg(kSyscfg8Inputs);
    addChannel();
    ASSERT_EQ(channel->projectSettingsObject()->numEncoders(), 1u);
    ASSERT_TRUE(openPage(0));
    EXPECT_TRUE(page.showsItem("encodeCodec_ProRes"));
    ASSERT_TRUE(openPage(1));
    EXPECT_TRUE(page.shown([](QQuickItem* item) { return item->objectName().startsWith("encodeCodec_"); }).isEmpty());
    EXPECT_FALSE(page.item("encodeKmlSetupButton")->isEnabled());
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
