// The audio routing page as the operator uses it: opened from the setup page, a channel routed
// and a fader moved by touch (and another moved and taken back to unity by a double tap), and
// "back" keeps them in the project file; a routing the encoder's wrapper cannot record is
// refused with the reason and never stored. Beside the
// current strip's meters, the mutes of the first encoder's sides.

#include "../settings/SdiCard.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/AudioRoutingController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/EncoderAudioModel.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodes.h"
#include "utils/Syscfg.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AudioRoutingPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEnumNameTables(); }

    AudioRoutingPageTest()
    {
        channel = new ChannelUIManager(ChannelUIManager::Single, &source, nullptr, nullptr, nullptr, nullptr, 0, &ui);
        ui.addChannel(channel);
        ui.setCurrentChannelByIndex(0);
    }
    ~AudioRoutingPageTest() override { page.view.reset(); }

    AudioRoutingSettings& stored() const { return *channel->channelSettings()->audioRouting(0); }
    EncodeSettings& encoder() const { return *channel->projectSettingsObject()->encode(0); }
    // The setup page's button opens the routing of encoder 0.
    bool openPage()
    {
        if (!page.load(ui) || !ui.preferencesView()->open() || !page.showsItem("audioRoutingButton"))
            return false;
        return page.tap("audioRoutingButton") && page.showsItem("AudioRoutingView");
    }
    QString caption(int channelIndex) const
    {
        QQuickItem* button = page.item(QStringLiteral("routeButton%1").arg(channelIndex));
        return button ? button->property("text").toString() : QString();
    }
    // Routes recorded channel `channelIndex` from the chooser's button `source`.
    bool route(int channelIndex, const QString& source)
    {
        return page.tap(QStringLiteral("routeButton%1").arg(channelIndex)) && page.showsItem(source) &&
               page.tap(source) && processUntil([&] { return page.item("sourceChooser") == nullptr; });
    }
    // A touch on the fader at that fraction of its height from the top (0 is unity), or two in
    // quick succession.
    bool touchFader(int channelIndex, double fromTop, bool twice = false)
    {
        QQuickItem* fader = page.item(QStringLiteral("fader%1").arg(channelIndex));
        if (!fader || !fader->isEnabled())
            return false;
        page.view->grabWindow();
        const QPoint at = fader->mapToScene(QPointF(fader->width() / 2, fader->height() * fromTop)).toPoint();
        if (twice)
            QTest::mouseDClick(page.view.get(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(page.view.get(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    SdiCard card;
    TessaraySignalGeneratorSrc source{0, 0};
    TessaraySignalGeneratorSrc secondSource{1, 0}; // for a test's second channel
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    MainPageView page; // after the manager: its view goes first
};

} // namespace

TEST_F(AudioRoutingPageTest, ARouteAndAFaderSetByTouchAreKeptInTheProjectFileOnBack)
{
    ASSERT_TRUE(openPage());
    const int routed = int(stored().audioRoutingData().size());
    ASSERT_GE(routed, 1);
    ASSERT_LT(routed, 32);
    EXPECT_EQ(caption(0), "1");
    EXPECT_EQ(caption(routed + 1), "-");
    EXPECT_FALSE(page.item(QStringLiteral("routeButton%1").arg(routed + 1))->isEnabled()) << "only the next one adds";

    // The button after the last routed channel adds one, here fed by input channel 4.
    ASSERT_TRUE(route(routed, "inputSource3"));
    EXPECT_EQ(caption(routed), "4");
    ASSERT_TRUE(touchFader(0, 0.5));
    // The pair's other fader, moved and taken back to unity by a double tap.
    ASSERT_TRUE(touchFader(1, 0.5));
    EXPECT_NEAR(page.item("fader1")->property("value").toDouble(), -0.25, 0.02);
    ASSERT_TRUE(touchFader(1, 0.8, true));
    EXPECT_EQ(page.item("fader1")->property("value").toDouble(), 0.0);
    EXPECT_FALSE(page.item("fader2")->isEnabled()) << "only the first pair's faders move";
    // A picture of the page for whoever asks for one (under a real display server).
    if (const char* shot = std::getenv("TSY_AUDIO_ROUTING_SHOT"))
        page.view->grabWindow().save(QString::fromLocal8Bit(shot));
    EXPECT_EQ(int(stored().audioRoutingData().size()), routed) << "nothing is stored before back";

    ASSERT_TRUE(page.tap("backButton"));
    ASSERT_TRUE(processUntil([&] { return page.item("AudioRoutingView") == nullptr; }));
    const TessarayAudioRoutingData& routing = stored().audioRoutingData();
    ASSERT_EQ(int(routing.size()), routed + 1);
    EXPECT_EQ(routing.back().source, 3);
    EXPECT_EQ(routing.back().value, 3);
    EXPECT_NEAR(stored().audioChannelLevels()[0], -0.25, 0.02);
    EXPECT_EQ(stored().audioChannelLevels()[1], 0.0f);

    // The file the channel keeps its project in, as it wrote it on the change.
    const QString path = projectSettingsPath(getSyscfg(), channel->projectSettingsObject()->nameText(), false);
    const std::string seen = runTool("python3 -c \"import json,sys\n"
                                     "audio = json.load(open(sys.argv[1]))['channels'][0]['audioRouting'][0]\n"
                                     "print(len(audio['audioRoutingData']), audio['audioRoutingData'][-1], "
                                     "round(audio['audioChannelLevels'][0], 1))\" " +
                                     shellQuote(path.toStdString()));
    EXPECT_EQ(seen, std::to_string(routed + 1) + " ['digital', 3] -0.2\n");
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(AudioRoutingPageTest, OneChannelInMp4IsRefusedWithTheReasonAndNotStored)
{
    encoder().setActiveCodec(TsyCodec::H264Gpu);
    encoder().setActiveQuality(1401); // a preset the MP4 wrapper takes
    encoder().setActiveWrapper(TsyWrapper::MP4);
    ASSERT_EQ(encoder().activeWrapper(), TsyWrapper::MP4);
    stored().setAudioRoutingData({{3, 0}, {3, 1}});
    ASSERT_TRUE(openPage());
    ASSERT_TRUE(route(1, "offSource"));
    EXPECT_EQ(caption(1), "-");

    ASSERT_TRUE(page.tap("backButton"));
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(), "current wrapper doesn't support odd number of audio channels");
    EXPECT_EQ(ui.top(), ui.audioRoutingView());
    EXPECT_EQ(stored().audioRoutingData().size(), 2u);
    ui.popupNotifier()->popup()->close();

    // Two channels again, and the page closes with them.
    ASSERT_TRUE(route(1, "silentSource"));
    ASSERT_TRUE(page.tap("backButton"));
    EXPECT_NE(ui.top(), ui.audioRoutingView());
    ASSERT_EQ(stored().audioRoutingData().size(), 2u);
    EXPECT_EQ(stored().audioRoutingData()[1].source, 0);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(AudioRoutingPageTest, TheStripsMuteButtonsMuteTheFirstEncodersSides)
{
    ui.start();
    ASSERT_TRUE(page.load(ui));
    ASSERT_TRUE(page.showsItem("muteLeftButton"));
    EXPECT_EQ(page.item("muteLeftButton")->property("text").toString(), "mute\nL");
    EncoderAudioModel& first = *channel->captureManager()->unit(0)->audioModel();
    ASSERT_TRUE(page.tap("muteRightButton"));
    EXPECT_TRUE(first.muteRight());
    EXPECT_FALSE(first.muteLeft());
    EXPECT_TRUE(page.item("muteRightButton")->property("checked").toBool());
    ASSERT_TRUE(page.tap("muteRightButton"));
    EXPECT_FALSE(first.muteRight());
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(AudioRoutingPageTest, AnotherChannelChosenOnThePageShowsAndKeepsItsOwnRouting)
{
    auto* second = new ChannelUIManager(ChannelUIManager::Single, &secondSource, nullptr, nullptr, nullptr, nullptr,
                                        1, &ui);
    ui.addChannel(second);
    AudioRoutingSettings& secondStored = *second->channelSettings()->audioRouting(0);
    ASSERT_NE(&secondStored, &stored());
    const TessarayAudioRoutingData secondRouting = secondStored.audioRoutingData();
    ASSERT_FALSE(secondRouting.empty());
    ASSERT_NE(secondRouting[0].source, 1);
    ASSERT_TRUE(openPage());
    ASSERT_TRUE(route(0, "toneSource"));
    EXPECT_EQ(caption(0), "T");

    // The edit of the first channel is dropped, never written to the second.
    ui.setCurrentChannelByIndex(1);
    ASSERT_EQ(ui.currentChannel(), second);
    ASSERT_TRUE(processUntil([&] { return caption(0) != "T"; }));
    ASSERT_TRUE(page.tap("backButton"));
    EXPECT_EQ(secondStored.audioRoutingData().size(), secondRouting.size());
    EXPECT_EQ(secondStored.audioRoutingData()[0].source, secondRouting[0].source);
    EXPECT_NE(stored().audioRoutingData()[0].source, 1);
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
