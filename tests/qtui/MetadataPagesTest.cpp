// The setup pages of a channel's metadata and side settings as the operator uses them: each
// opens from its UI manager slot without a QML warning (also without a channel), and what is
// chosen on it by touch reaches its settings, kept or dropped as the way back says.

#include "../support/RunTool.h"
#include "MainPageView.h"
#include "SystemChannelsRig.h"

#include "qtui/ChannelController.h"
#include "qtui/EncoderSpecificController.h"
#include "qtui/PageControllers.h"
#include "qtui/WildcardsController.h"
#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"
#include "settings/ColorChooser.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct MetadataPageCase {
    const char* page;
    std::function<void(UIManager&)> open;
};

const MetadataPageCase kMetadataPages[] = {
    {"CharoutSetupView", [](UIManager& ui) { ui.switchToCharoutConfig(0, 0); }},
    {"DPPMetadataView", [](UIManager& ui) { ui.switchToDPPMetadataView(); }},
    {"DefineAudioLabelsView", [](UIManager& ui) { ui.defineAudioLabelsView()->open(); }},
    {"DefineWildcardsView", [](UIManager& ui) { ui.defineWildcardsView()->open(); }},
    {"WriteKMLSetupView", [](UIManager& ui) { ui.writeKMLSetupView()->open(1); }},
    {"ImageCaptureSetupView", [](UIManager& ui) { ui.switchToImageCaptureSetupView(); }},
    {"AnalysisSetupView", [](UIManager& ui) { ui.analysisSetupView()->open(); }},
};

class MetadataPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.load(rig.ui));
        rig.ui.start();
    }
    void TearDown() override
    {
        installColorChooser({});
        page.view.reset();
        EXPECT_EQ(catcher.warnings(), QStringList()) << catcher.warnings().join('\n').toStdString();
    }
    void open(const char* name)
    {
        for (const MetadataPageCase& row : kMetadataPages) {
            if (std::string(row.page) == name) {
                row.open(rig.ui);
            }
        }
        ASSERT_TRUE(page.showsItem(name)) << name;
    }
    // Taps the field and types `text` over what it holds.
    bool type(const char* field, const QString& text) const
    {
        if (!page.tap(field))
            return false;
        QTest::keyClick(page.view.get(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text) {
            QTest::keyClick(page.view.get(), c.toLatin1());
        }
        return true;
    }
    QString textOf(const char* name) const { return page.item(name)->property("text").toString(); }
    ChannelUIManager& channel() const { return *rig.ui.channel(0); }
    ProjectSettings& project() const { return *channel().projectSettingsObject(); }

    SystemChannelsRig rig{1, false};
    MainPageView page;
    WarningCatcher catcher;
};

TEST_F(MetadataPagesTest, EveryPageOpensAndGoesBackWithoutAWarning)
{
    for (const MetadataPageCase& row : kMetadataPages) {
        SCOPED_TRACE(row.page);
        row.open(rig.ui);
        ASSERT_TRUE(page.showsItem(row.page));
        ASSERT_TRUE(page.tap("backButton"));
        EXPECT_TRUE(processUntil([&] { return rig.ui.top() == rig.ui.channelView(); }));
    }
}

// Without a channel the pages open all the same (the character output needs one and opens not).
TEST(MetadataPagesWithoutChannelTest, EveryPageOpensWithoutAWarning)
{
    guiApp();
    WarningCatcher catcher;
    UIManager ui;
    MainPageView page;
    ASSERT_TRUE(page.load(ui));
    ui.start();
    for (const MetadataPageCase& row : kMetadataPages) {
        SCOPED_TRACE(row.page);
        row.open(ui);
        if (std::string(row.page) == "CharoutSetupView") {
            EXPECT_EQ(ui.top(), ui.noCardView());
            continue;
        }
        ASSERT_TRUE(page.showsItem(row.page));
        EXPECT_TRUE(ui.switchBack());
        EXPECT_EQ(ui.top(), ui.noCardView());
    }
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList()) << catcher.warnings().join('\n').toStdString();
}

// The user text block switched on, its font made larger and its text coloured; leaving without
// saving puts the block back as it was when the page opened.
TEST_F(MetadataPagesTest, TheCharacterOutputEditsABlockAndACancelUndoesIt)
{
    installColorChooser([](const QColor&) { return QColor(Qt::red); });
    UserTextBlockSettings& text = *channel().channelSettings()->charOut()->userText();
    const bool wasOn = text.textEnabled();
    const uint size = text.fontSize();
    const QColor color = text.textColor();
    open("CharoutSetupView");
    ASSERT_TRUE(page.tap("charoutBlockList_4"));
    ASSERT_TRUE(page.showsItem("charout_textEnabled"));
    ASSERT_TRUE(page.tap("charout_textEnabled"));
    ASSERT_TRUE(page.tap("charoutFontSizeUp"));
    ASSERT_TRUE(page.tap("charoutTextColorButton"));
    EXPECT_EQ(text.textEnabled(), !wasOn);
    EXPECT_EQ(text.fontSize(), size + 1);
    EXPECT_EQ(text.textColor(), QColor(Qt::red));

    rig.ui.switchBackWithoutSaving();
    EXPECT_EQ(text.textEnabled(), wasOn);
    EXPECT_EQ(text.fontSize(), size);
    EXPECT_EQ(text.textColor(), color);
}

// A title typed on the descriptive tab and a picture ratio chosen on the video tab reach the
// first encoder's metadata, which "back" has saved.
TEST_F(MetadataPagesTest, TheProgrammeMetadataTakesATitleAndAPictureRatio)
{
    DPPMetadataSettings& dpp = *project().encode(0)->dppMetadata();
    QSignalSpy saved(&dpp, &DPPMetadataSettings::DPPMetadataChanged);
    open("DPPMetadataView");
    ASSERT_TRUE(type("dppProgrammeTitle", "News"));
    EXPECT_EQ(dpp.descriptiveSettings()->programmeTitle(), "News");
    ASSERT_TRUE(page.tap("dppTab2"));
    ASSERT_TRUE(page.showsItem("dppPictureRatioList_1"));
    ASSERT_TRUE(page.tap("dppPictureRatioList_1"));
    EXPECT_EQ(dpp.videoSettings()->pictureRatio(), 1);
    EXPECT_EQ(rig.ui.dppMetadataView()->currentIndex(), 2);
    ASSERT_TRUE(page.tap("backButton"));
    EXPECT_EQ(saved.count(), 1);
}

// A programme part added on the timecodes tab takes the duration typed for it.
TEST_F(MetadataPagesTest, TheProgrammeMetadataAddsAPartAndTakesItsDuration)
{
    const TimecodesModel& parts = *project().encode(0)->dppMetadata()->timecodesSettings()->timecodesModel();
    const int before = parts.size();
    open("DPPMetadataView");
    ASSERT_TRUE(page.tap("dppTab1"));
    ASSERT_TRUE(page.showsItem("dppAddPartButton"));
    ASSERT_TRUE(page.tap("dppAddPartButton"));
    ASSERT_EQ(parts.size(), before + 1);
    const QByteArray field = "dppPartDuration" + QByteArray::number(before);
    ASSERT_TRUE(page.showsItem(field));
    ASSERT_TRUE(type(field.constData(), "00:00:10:00"));
    EXPECT_EQ(parts.elements().back().duration, "00:00:10:00");
}

// A full name typed for the third user label lands in the project and its file.
TEST_F(MetadataPagesTest, AUserAudioLabelTypedOnThePageIsKeptInTheProjectFile)
{
    open("DefineAudioLabelsView");
    EXPECT_EQ(textOf("userAudioLabelShort2"), "user3");
    ASSERT_TRUE(type("userAudioLabelFull2", "Boom"));
    EXPECT_EQ(project().userAudioLabels().at(2), (AudioLabel{"user3", "Boom"}));
    EXPECT_TRUE(processUntil([&] {
        return runTool("grep -rl Boom " + shellQuote(rig.folder / "projects") + " 2>/dev/null") != "";
    }));
}

// The wildcards are edited in the page's copy: "back" hands it to the project, leaving without
// saving drops it.
TEST_F(MetadataPagesTest, WildcardsReachTheProjectOnlyOnTheWayBack)
{
    open("DefineWildcardsView");
    ASSERT_TRUE(type("wildcardExpansion0", "CamA"));
    EXPECT_EQ(project().wildcards()->getExpansion(0), "");
    ASSERT_TRUE(page.tap("backButton"));
    EXPECT_EQ(project().wildcards()->getExpansion(0), "CamA");

    open("DefineWildcardsView");
    EXPECT_EQ(textOf("wildcardExpansion0"), "CamA");
    ASSERT_TRUE(type("wildcardTitle1", "Roll"));
    rig.ui.switchBackWithoutSaving();
    EXPECT_TRUE(processUntil([&] { return rig.ui.top() == rig.ui.channelView(); }));
    EXPECT_EQ(project().wildcards()->data(project().wildcards()->index(1), WildcardSettings::TitleRole).toString(),
              "");
}

// The page opened for the second encoder switches its KML on and lengthens its interval; the
// first encoder keeps its own.
TEST_F(MetadataPagesTest, TheKmlPageEditsTheEncoderItWasOpenedFor)
{
    EncodeSettings& second = *project().encode(1);
    const uint interval = second.KMLInterval();
    open("WriteKMLSetupView");
    ASSERT_TRUE(page.tap("writeKMLSwitch"));
    ASSERT_TRUE(page.tap("kmlIntervalUp"));
    EXPECT_TRUE(second.writeKMLModeBool());
    EXPECT_EQ(second.KMLInterval(), interval + 100);
    EXPECT_FALSE(project().encode(0)->writeKMLModeBool());
}

// A file-name template typed on the page is kept by "back"; the next edit, left without
// saving, goes back to it.
TEST_F(MetadataPagesTest, ImageCaptureTemplatesAreKeptOrTakenBack)
{
    ImageCaptureSettings& capture = *channel().channelSettings()->imageCapture();
    open("ImageCaptureSetupView");
    ASSERT_TRUE(type("imageCaptureFilenameTemplate", "%P_still"));
    EXPECT_EQ(capture.filenameTemplate(), "%P_still");
    ASSERT_TRUE(page.tap("backButton"));

    open("ImageCaptureSetupView");
    ASSERT_TRUE(type("imageCaptureFilenameTemplate", "%C"));
    EXPECT_EQ(capture.filenameTemplate(), "%C");
    rig.ui.switchBackWithoutSaving();
    EXPECT_EQ(capture.filenameTemplate(), "%P_still");
}

// The waveform chosen and drawn over the picture.
TEST_F(MetadataPagesTest, TheAnalysisPageChoosesTheToolAndItsOverlay)
{
    AnalysisManager& analysis = *channel().analysis();
    open("AnalysisSetupView");
    EXPECT_FALSE(page.item("analysisOverlaySwitch")->isEnabled());
    ASSERT_TRUE(page.tap("analysisToolList_5"));
    EXPECT_EQ(analysis.tool(), AnalysisManager::Waveform);
    ASSERT_TRUE(page.tap("analysisOverlaySwitch"));
    EXPECT_TRUE(analysis.overlay());
    ASSERT_TRUE(page.tap("analysisWavescaleList_2"));
    EXPECT_EQ(analysis.wavescale(), AnalysisManager::_ire);
}

// The stereo view chosen for the preview the page shows; the flips toggle, and without a table
// chosen the table button opens the file chooser.
TEST_F(MetadataPagesTest, ThePreviewPageShapesThePictureItShows)
{
    StereoPreviewManager& stereo = *channel().stereoPreview();
    PreviewManager& preview = *channel().preview();
    open("AnalysisSetupView");
    QQuickItem* item = page.item("videoItem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("stereoPreviewManager").value<QObject*>(), &stereo);
    EXPECT_EQ(item->property("previewManager").value<QObject*>(), &preview);

    ASSERT_TRUE(page.tap("stereoModeList_2"));
    EXPECT_EQ(stereo.mode(), StereoPreviewManager::RightOnly);
    const int convergence = stereo.convergence();
    ASSERT_TRUE(page.tap("stereoConvergenceUp"));
    EXPECT_EQ(stereo.convergence(), convergence + 1);
    for (bool on : {true, false}) {
        ASSERT_TRUE(page.tap("previewFlipHButton"));
        ASSERT_TRUE(page.tap("previewFlipVButton"));
        EXPECT_EQ(preview.flipH(), on);
        EXPECT_EQ(preview.flipV(), on);
    }
    ASSERT_FALSE(preview.lutExists());
    ASSERT_TRUE(page.tap("previewLutButton"));
    EXPECT_TRUE(page.showsItem("FileManager"));
}

} // namespace
