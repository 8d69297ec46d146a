// The conversion tab of a channel's setup page: made only on an 8-processor machine whose first
// video device is a DeckLink card, its lists sharing the machine's values, the two output lists
// resetting each other, and the page driven by touch storing what is chosen in prefs.ini.

#include "../support/PrefsIniPython.h"
#include "../support/TempFolder.h"
#include "../videoio/VideoIOTestSupport.h"
#include "MainPageView.h"

#include "base/FourCC.h"
#include "base/SystemInfo.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/Tab.h"
#include "qtui/ui/models/TabManager.h"
#include "qtui/ui/preferences/ConvTab.h"
#include "qtui/ui/preferences/ConversionModels.h"
#include "system/TessaraySystem.h"
#include "utils/CardConversionPrefs.h"
#include "utils/Prefs.h"
#include "videoio/VideoIOManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t code(const char (&text)[5])
{
    return int32_t(fourCC(text));
}

// The four conversion keys and the switch, as Python reads them.
std::string conversionsAsPython()
{
    return prefsIniViaPython("' '.join(p.get(k, '-') for k in ('conv_mode', 'conv_mode_2', 'input_conv_mode', "
                             "'hdmi_3d_mode', 'iptoi'))");
}

BaseConversionModel* model(QObject* list)
{
    return qobject_cast<BaseConversionModel*>(list);
}

// A machine of `processors` logical processors and cards of these makers, as the system the
// channels are made in sees it.
class MachineScope {
public:
    MachineScope(int processors, const std::vector<int>& vendors)
    {
        overrideLogicalProcessorCount(processors);
        uint64_t index = 0;
        for (int vendor : vendors)
            m_devices.addDevice(std::make_unique<videoiotest::FakeDevice>(index++, true, vendor, 0));
        m_system = std::make_unique<TessaraySystem>(m_devices);
        g_system = m_system.get();
    }
    ~MachineScope()
    {
        g_system = nullptr;
        overrideLogicalProcessorCount(0);
    }
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    VideoIOManager m_devices;
    std::unique_ptr<TessaraySystem> m_system;
};

class ConvPageTest : public ::testing::Test {
protected:
    ConvPageTest() { guiApp(); }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
};

} // namespace

TEST_F(ConvPageTest, TheTabIsMadeOnlyOnEightProcessorsWithADeckLinkCardFirst)
{
    const struct {
        const char* name;
        int processors;
        std::vector<int> vendors;
        bool tab;
        bool hdmi;
    } cases[] = {
        {"one DeckLink card", 8, {kVendorDeckLink}, true, true},
        {"a DeckLink card and another", 8, {kVendorDeckLink, kVendorBluefish}, true, false},
        {"a Bluefish444 card first", 8, {kVendorBluefish, kVendorDeckLink}, false, false},
        {"16 processors", 16, {kVendorDeckLink}, false, false},
        {"no card", 8, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineScope machine(c.processors, c.vendors);
        ChannelUIManager channel(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        TabManager* tabs = channel.preferencesTabs();
        // A channel without an input has no overview, input or encode tabs: the conversions
        // come after the timecode tab.
        QStringList sources;
        for (int i = 0; i < tabs->count(); ++i)
            sources << static_cast<Tab*>(tabs->tab(i))->source();
        EXPECT_EQ(sources, c.tab ? QStringList({"TC.qml", "Conv.qml", "Prefs.qml", "SignalGenerator.qml"})
                                 : QStringList({"TC.qml", "Prefs.qml", "SignalGenerator.qml"}));
        if (!c.tab)
            continue;
        auto* conv = qobject_cast<ConvTab*>(tabs->tab(1));
        ASSERT_NE(conv, nullptr);
        EXPECT_EQ(conv->title(), "conv");
        EXPECT_EQ(conv->source(), "Conv.qml");
        EXPECT_EQ(conv->hdmiAvailable(), c.hdmi);
    }
}

// Both tabs read the one value of each list; a change is announced by the model it was made
// through, and a choice other than "none" on one output list sets the other to "none".
TEST_F(ConvPageTest, TwoTabsShareTheValuesAndTheOutputListsResetEachOther)
{
    writePrefsInt("conv_mode", code("ltbx"));
    writePrefsInt("conv_mode_2", code("HWcc"));
    loadConversionPrefs();
    ConvTab first(true, nullptr);
    ConvTab second(false, nullptr);
    BaseConversionModel* output = model(first.outputConversion());
    BaseConversionModel* simultaneous = model(first.simulOutputConversion());
    QSignalSpy otherOutput(model(second.outputConversion()), &BaseConversionModel::currentElementChanged);
    QSignalSpy otherSimultaneous(model(second.simulOutputConversion()), &BaseConversionModel::currentElementChanged);
    QSignalSpy simultaneousChanged(simultaneous, &BaseConversionModel::currentElementChanged);

    // "none" on the output list leaves the simultaneous one, which the card then gets.
    output->setCurrentElement(code("none"));
    EXPECT_EQ(simultaneous->currentElement(), code("HWcc"));
    EXPECT_EQ(outputConversionModePref(), code("HWcc"));
    EXPECT_EQ(simultaneousChanged.count(), 0);

    output->setCurrentElement(code("ltbx"));
    EXPECT_EQ(simultaneous->currentElement(), code("none"));
    EXPECT_EQ(outputConversionModePref(), code("ltbx"));
    ASSERT_EQ(simultaneousChanged.count(), 1);
    EXPECT_EQ(simultaneousChanged[0][0].toInt(), code("none"));
    EXPECT_EQ(conversionsAsPython(), "1819566712 1852796517 1852796517 1935831912 -\n");

    simultaneous->setCurrentElement(code("up1i"));
    EXPECT_EQ(output->currentElement(), code("none"));
    EXPECT_EQ(model(second.outputConversion())->currentElement(), code("none"));
    EXPECT_EQ(model(second.simulOutputConversion())->currentElement(), code("up1i"));
    EXPECT_EQ(outputConversionModePref(), code("up1i"));
    EXPECT_EQ(otherOutput.count(), 0);
    EXPECT_EQ(otherSimultaneous.count(), 0);

    BaseConversionModel* packing = model(second.hdmi3DOutputPacking());
    packing->setCurrentElement(code("tabo"));
    model(first.inputConversion())->setCurrentElement(code("amup"));
    EXPECT_EQ(inputConversionModePref(), code("amup"));
    EXPECT_EQ(conversionsAsPython(), "1852796517 1970286953 1634563440 1952539247 -\n");

    ASSERT_EQ(packing->rowCount(), 6);
    EXPECT_EQ(packing->data(packing->index(2), 0).toString(), "Top And");
    EXPECT_EQ(packing->data(packing->index(2), 1).toString(), "Bottom");
    EXPECT_EQ(packing->data(packing->index(2), 2).toInt(), 1952539247);
    EXPECT_FALSE(packing->data(packing->index(2), 3).isValid());
    EXPECT_FALSE(packing->data(packing->index(6), 0).isValid());
    EXPECT_EQ(packing->roleNames(), (QHash<int, QByteArray>{{0, "name"}, {1, "subname"}, {2, "element"}}));
}

TEST_F(ConvPageTest, TheSwitchIsWrittenOnlyWhenItChanges)
{
    loadConversionPrefs();
    ConvTab first(false, nullptr);
    ConvTab second(false, nullptr);
    QSignalSpy changed(&first, &ConvTab::ptoiChanged);
    first.setPtoi(true);
    EXPECT_EQ(readPrefsInt("iptoi", -1), 1);
    writePrefsInt("iptoi", 5); // an edit of the file after the value was read
    first.setPtoi(true);
    second.setPtoi(true);
    EXPECT_EQ(readPrefsInt("iptoi", -1), 5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(second.ptoi());
    first.setPtoi(false);
    EXPECT_EQ(readPrefsInt("iptoi", -1), 0);
    EXPECT_EQ(changed.count(), 2);
}

// The setup page's tab opens the page; a tap on a row chooses it and the page asks to restart.
TEST_F(ConvPageTest, ThePageOpensFromTheSetupPageAndATapStoresTheChoice)
{
    WarningCatcher catcher;
    loadConversionPrefs();
    const MachineScope machine(8, {kVendorDeckLink});
    UIManager ui;
    ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui));
    ui.start();
    MainPageView page;
    ASSERT_TRUE(page.load(ui));
    ASSERT_TRUE(page.tap("setupButton"));
    ASSERT_TRUE(page.showsItem("tab1"));
    ASSERT_TRUE(page.tap("tab1"));
    ASSERT_TRUE(page.showsItem("Conv"));
    EXPECT_NE(page.item("hdmi3DOutputPacking"), nullptr);

    QQuickItem* question = page.item("confirmQuestion");
    EXPECT_EQ(question, nullptr);
    ASSERT_TRUE(page.tap("simulOutputConversionRow3"));  // center cut
    ASSERT_TRUE(page.tap("confirmNoButton"));
    ASSERT_TRUE(page.tap("outputConversionRow1"));  // letterbox
    ASSERT_TRUE(page.showsItem("confirmQuestion"));
    EXPECT_EQ(page.item("confirmQuestion")->property("text").toString(), "Press OK to apply setting");
    EXPECT_EQ(page.item("confirmYesButton")->property("text").toString(), "ok");
    ASSERT_TRUE(page.tap("confirmNoButton"));
    EXPECT_TRUE(page.item("outputConversionRow1")->property("checked").toBool());
    EXPECT_FALSE(page.item("simulOutputConversionRow3")->property("checked").toBool());
    EXPECT_TRUE(page.item("simulOutputConversionRow0")->property("checked").toBool());
    ASSERT_TRUE(page.tap("inputConversionRow2"));  // 1080 to anamorphic
    ASSERT_TRUE(page.tap("confirmNoButton"));
    ASSERT_TRUE(page.tap("hdmi3DOutputPackingRow3"));  // frame packing
    ASSERT_TRUE(page.tap("confirmNoButton"));
    ASSERT_TRUE(page.tap("ptoiSwitch"));
    ASSERT_TRUE(page.tap("confirmNoButton"));
    EXPECT_TRUE(page.item("ptoiSwitch")->property("checked").toBool());
    EXPECT_EQ(conversionsAsPython(), "1819566712 1852796517 825254253 1718775915 1\n");
    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
