// The channel's "prefs" and signal generator tabs and the deck emulation, jog mode, asset
// service and audio tone pages: each opens without a QML warning, with a channel and with none,
// and a tap on a page reaches the setting it shows (the window's cursor and frame among them).
// The password of the asset service is taken from a masked field and kept out of the project
// file.

#include "../support/RunTool.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"
#include "SystemChannelsRig.h"

#include "qtui/Controller.h"
#include "qtui/DebugManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/InputSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/Syscfg.h"

#include <QColor>
#include <QPixmap>
#include <QQmlContext>
#include <QQuickItem>
#include <QRectF>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A page and how the operator reaches it: a tab page of the channel's setup page (`tabFile`) or
// a setup page pushed by the UI manager.
struct PrefsPageCase {
    const char* name;
    const char* tabFile;
    std::function<void(UIManager&)> open;
};

const PrefsPageCase kPrefsPages[] = {
    {"Prefs", "Preferences/Prefs.qml", nullptr},
    {"SignalGenerator", "Preferences/SignalGenerator.qml", nullptr},
    {"DeckEmulationView", nullptr, [](UIManager& ui) { ui.deckEmulationView()->open(); }},
    {"JogModeSetupView", nullptr, [](UIManager& ui) { ui.switchToJogModeSetupView(); }},
    {"InterplaySetupView", nullptr, [](UIManager& ui) { ui.switchToInterplaySetupView(); }},
    {"AudioToneSetup", nullptr, [](UIManager& ui) { ui.switchToAudioToneView(); }},
};

const PrefsPageCase& prefsPageCase(const std::string& name)
{
    for (const PrefsPageCase& page : kPrefsPages) {
        if (page.name == name)
            return page;
    }
    ADD_FAILURE() << name;
    return kPrefsPages[0];
}

// Shows the page of `page` over `ui`: a tab page alone in the window with the channel set on it
// (as the setup page sets it), a setup page on main.qml.
bool showPrefsPage(MainPageView& view, UIManager& ui, const PrefsPageCase& page, ChannelUIManager* channel)
{
    if (!page.tabFile) {
        if (!view.load(ui))
            return false;
        page.open(ui);
        return view.showsItem(page.name);
    }
    view.view = std::make_unique<QQuickView>();
    view.view->setResizeMode(QQuickView::SizeRootObjectToView);
    view.view->rootContext()->setContextProperty("translator", &view.translator);
    view.view->rootContext()->setContextProperty("ui", &ui);
    view.debug = std::make_unique<DebugManager>(view.view.get());
    view.view->rootContext()->setContextProperty("debug", view.debug.get());
    view.view->setSource(QUrl(QStringLiteral("qrc:/qml/") + page.tabFile));
    if (view.view->status() != QQuickView::Ready)
        return false;
    view.view->rootObject()->setProperty("channel", QVariant::fromValue(channel));
    view.view->setColor(QColor(0x20, 0x20, 0x20));
    // About the room the setup page leaves its tab pages.
    view.view->resize(1264, 470);
    view.view->show();
    return QTest::qWaitForWindowExposed(view.view.get(), int(kMustSucceedMs)) && view.showsItem(page.name);
}

class PrefsPagesTest : public ::testing::Test {
protected:
    PrefsPagesTest() : channel(rig.ui.channel(0)) {}
    ~PrefsPagesTest() override { page.view.reset(); }

    bool show(const char* name) { return showPrefsPage(page, rig.ui, prefsPageCase(name), channel); }
    // Keys typed into the item that has the focus.
    void type(const char* text) const
    {
        for (const char* key = text; *key; ++key)
            QTest::keyClick(page.view.get(), *key);
    }
    ChannelSpecificSettings& settings() const { return *channel->channelSettings(); }
    RemoteCtrlSettings& remote() const { return *settings().remoteCtrl(); }
    ProjectSettings& project() const { return *channel->projectSettingsObject(); }
    InputSettings& input() const { return *project().input(); }
    // The project file as the channel last wrote it.
    std::string projectFile() const
    {
        return runTool("cat " +
                       shellQuote(projectSettingsPath(getSyscfg(), project().nameText(), false).toStdString()));
    }

    // The application exists before the catcher: its start-up notes are no page's warnings.
    QGuiApplication& app = guiApp();
    WarningCatcher catcher;
    SystemChannelsRig rig{1, false};
    ChannelUIManager* channel;
    MainPageView page;
};

} // namespace

TEST(PrefsPagesOpenTest, EveryPageOpensWithoutAWarningWithAChannelAndWithNone)
{
    guiApp();
    for (const bool withChannel : {true, false}) {
        for (const PrefsPageCase& shown : kPrefsPages) {
            SCOPED_TRACE(std::string(shown.name) + (withChannel ? " with a channel" : " without a channel"));
            WarningCatcher catcher;
            SystemChannelsRig rig(withChannel ? 1 : 0, false);
            MainPageView page;
            ASSERT_TRUE(showPrefsPage(page, rig.ui, shown, withChannel ? rig.ui.channel(0) : nullptr));
            EXPECT_TRUE(page.item("backButton") != nullptr || shown.tabFile);
            page.view.reset();
            EXPECT_EQ(catcher.warnings(), QStringList());
        }
    }
}

// One tap on a page and what the setting then holds.
TEST_F(PrefsPagesTest, ATapReachesTheSettingItShows)
{
    const struct {
        const char* page;
        const char* button;
        std::function<bool()> holds;
    } cases[] = {
        {"Prefs", "prefs444OutputList_1", [&] { return settings().output444() == ChannelSpecificSettings::DualLinkA; }},
        {"Prefs", "prefsSignalLossList_1", [&] { return rig.ui.preferences()->signalLossBehavior() == 1; }},
        {"Prefs", "prefsAutoEditSwitch", [&] { return remote().autoStatus(); }},
        {"Prefs", "prefsTooltipsSwitch", [&] { return rig.ui.showTooltips(); }},
        {"Prefs", "prefsMouseSwitch", [&] { return page.debug->mouse(); }},
        // Where the frame needs no restart it is put on at once, elsewhere the restart is asked.
        {"Prefs", "prefsWindowSwitch",
         [&] { return page.debug->isVl2() ? page.item("prefsRestartQuestion") != nullptr : page.debug->windowMode(); }},
        {"Prefs", "prefsDeckEmulationButton", [&] { return rig.ui.top() == rig.ui.deckEmulationView(); }},
        {"Prefs", "prefsAssetServiceButton", [&] { return rig.ui.top() == rig.ui.interplaySetupView(); }},
        {"SignalGenerator", "signalGeneratorPictureList_1", [&] { return input().picture() == 1; }},
        {"SignalGenerator", "signalGeneratorEnabledSwitch", [&] { return input().enabledSignalGenerator(); }},
        {"SignalGenerator", "signalGeneratorStillImageButton",
         [&] { return rig.ui.top() == rig.ui.fileManagerView(); }},
        {"SignalGenerator", "signalGeneratorToneSetupButton", [&] { return rig.ui.top() == rig.ui.audioToneView(); }},
        {"DeckEmulationView", "deckEmulationTcpIpModeList_2",
         [&] { return remote().tcpIpMode() == RemoteCtrlSettings::Slave; }},
        {"DeckEmulationView", "deckEmulationDeviceList_1", [&] {
             const DeckEmulationSettings& decks = *project().deckEmulationModeSettings();
             return decks.codes().size() > 1 && decks.current() == decks.codes()[1];
         }},
        {"JogModeSetupView", "jogModeList_1", [&] { return !remote().jogModeStandard(); }},
        {"JogModeSetupView", "jogSensitivityList_2", [&] { return remote().jogSensitive() == 3; }},
        {"InterplaySetupView", "interplayMultiResProxySwitch", [&] { return project().interplaySettings()->multiResProxy(); }},
        {"AudioToneSetup", "audioToneMute_3", [&] { return input().muteSettings(3); }},
        {"AudioToneSetup", "audioToneBreak_0", [&] { return input().breakSettings(0); }},
    };
    const Controller* const first = rig.ui.top();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(show(c.page));
        EXPECT_FALSE(c.holds());
        ASSERT_TRUE(page.tap(c.button));
        EXPECT_TRUE(processUntil(c.holds));
        page.view.reset();
        // Back to the first page for the next case; the first page itself stays.
        for (int pages = 0; pages < 3 && rig.ui.top() != first; ++pages)
            rig.ui.switchBack();
        ASSERT_EQ(rig.ui.top(), first);
    }
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The RS-422 port takes the slave role from the TCP/IP port, the buttons showing both ports, and
// the project file keeps the roles.
TEST_F(PrefsPagesTest, OnePortAtATimeAnswersAsADeckAndTheProjectKeepsIt)
{
    ASSERT_TRUE(show("DeckEmulationView"));
    ASSERT_TRUE(page.tap("deckEmulationTcpIpModeList_2"));
    ASSERT_TRUE(page.tap("deckEmulationRs422ModeList_2"));
    EXPECT_EQ(remote().rs422Mode(), RemoteCtrlSettings::Slave);
    EXPECT_EQ(remote().tcpIpMode(), RemoteCtrlSettings::Off);
    EXPECT_TRUE(processUntil([&] {
        return page.item("deckEmulationTcpIpModeList_0")->property("checked").toBool() &&
               !page.item("deckEmulationTcpIpModeList_2")->property("checked").toBool();
    }));
    const std::string file = projectFile();
    EXPECT_NE(file.find(R"("rs422Mode":"slave")"), std::string::npos) << file;
    EXPECT_NE(file.find(R"("tcpIpMode":"off")"), std::string::npos) << file;
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// The typed password is stored but only its mask is shown, and the project file never holds it.
TEST_F(PrefsPagesTest, TheAssetServicePasswordIsTypedMaskedAndKeptOutOfTheProject)
{
    ASSERT_TRUE(show("InterplaySetupView"));
    QQuickItem* field = page.item("interplayPasswordField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "");
    ASSERT_TRUE(page.tap(field));
    type("s3cret");
    EXPECT_NE(project().interplaySettings()->password(), "s3cret") << "stored while typed";
    const QString shown = field->property("displayText").toString();
    EXPECT_EQ(shown.size(), 6);
    EXPECT_FALSE(shown.contains(QRegularExpression("[s3cret]")));
    // Taking the next field finishes the password; Return finishes the user and closes the page.
    ASSERT_TRUE(page.tap("interplayUsernameField"));
    EXPECT_EQ(project().interplaySettings()->password(), "s3cret");
    QTest::keyClick(page.view.get(), Qt::Key_A, Qt::ControlModifier);
    type("editor");
    QTest::keyClick(page.view.get(), Qt::Key_Return);
    EXPECT_EQ(project().interplaySettings()->username(), "editor");
    EXPECT_TRUE(processUntil([&] { return page.item("InterplaySetupView") == nullptr; }));

    // Shown again, the field is empty, and leaving it empty keeps the password.
    rig.ui.switchToInterplaySetupView();
    ASSERT_TRUE(page.showsItem("InterplaySetupView"));
    EXPECT_EQ(page.item("interplayPasswordField")->property("text").toString(), "");
    ASSERT_TRUE(page.tap("interplayPasswordField"));
    ASSERT_TRUE(page.tap("interplayUrlField"));
    EXPECT_EQ(project().interplaySettings()->password(), "s3cret");
    const std::string file = projectFile();
    EXPECT_NE(file.find(R"("username":"editor")"), std::string::npos) << file;
    EXPECT_EQ(file.find("s3cret"), std::string::npos);
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A field that takes the focus brings up the on-screen keyboard while its switch is on (as it is
// on a fresh machine), inside the window as it opens and clear of the field; "hide" hands the
// keys back to the main page, whose Alt+K turns the switch off: a field then takes the focus
// without the keyboard, which comes as soon as the switch is on again.
TEST_F(PrefsPagesTest, TheOnscreenKeyboardComesWithAFocusedFieldWhileItsSwitchIsOn)
{
    ASSERT_TRUE(show("InterplaySetupView"));
    page.view->resize(1025, 600);
    QQuickItem* field = page.item("interplayUriField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(page.item("onscreenKeyboard"), nullptr);
    ASSERT_TRUE(page.tap(field));
    ASSERT_TRUE(field->hasActiveFocus());
    QQuickItem* keyboard = page.item("onscreenKeyboard");
    ASSERT_NE(keyboard, nullptr);
    const auto place = [](const QQuickItem& item) { return item.mapRectToScene(QRectF(0, 0, item.width(), item.height())); };
    EXPECT_FALSE(place(*keyboard).intersects(place(*field)));
    const QRectF window(0, 0, 1025, 600);
    const QList<QQuickItem*> keys = page.shown([](QQuickItem* item) { return item->objectName().startsWith("onscreenKey"); });
    EXPECT_GT(keys.size(), 50);
    for (const QQuickItem* key : keys)
        EXPECT_TRUE(window.contains(place(*key))) << key->objectName().toStdString();

    ASSERT_TRUE(page.tap("onscreenKeyHide"));
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_EQ(page.item("onscreenKeyboard"), nullptr);
    QTest::keyClick(page.view.get(), Qt::Key_K, Qt::AltModifier);
    EXPECT_FALSE(rig.ui.preferences()->useOnscreenKeyboard());
    ASSERT_TRUE(page.tap(field));
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(page.item("onscreenKeyboard"), nullptr);
    rig.ui.preferences()->setUseOnscreenKeyboard(true);
    EXPECT_NE(page.item("onscreenKeyboard"), nullptr);
    EXPECT_NE(page.item("InterplaySetupView"), nullptr);
    EXPECT_EQ(catcher.warnings(), QStringList());
}

// A channel's tone is raised a step by the arrow of its box, and the box names the pitch.
TEST_F(PrefsPagesTest, TheToneOfAChannelRisesByItsArrow)
{
    ASSERT_TRUE(show("AudioToneSetup"));
    QQuickItem* box = page.item("audioTone_2");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(input().toneSettings(2), 0);
    page.view->grabWindow();
    QTest::mouseClick(page.view.get(), Qt::LeftButton, Qt::NoModifier,
                      box->mapToScene(QPointF(box->width() - 8, box->height() / 2)).toPoint());
    EXPECT_EQ(input().toneSettings(2), 1);
    EXPECT_EQ(box->property("displayText").toString(), "200 Hz");
    EXPECT_EQ(catcher.warnings(), QStringList());
}
