// The module Tessaray 1.0 as a page sees it: which types a page may declare, and the error it
// gets for those it may not.

#include "GuiTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct TypeCase {
    const char* type;
    bool creatable;
};

class QmlTypesTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(QmlTypesTest, APageMayCreateExactlyTheCreatableTypes)
{
    guiApp();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray("import Tessaray 1.0\n") + GetParam().type + " {}\n", QUrl("qrc:/test.qml"));
    std::unique_ptr<QObject> object(component.create());
    if (GetParam().creatable) {
        ASSERT_TRUE(object) << component.errorString().toStdString();
        EXPECT_EQ(object->parent(), nullptr);
    } else {
        EXPECT_FALSE(object);
        EXPECT_TRUE(component.errorString().contains(QString("Cannot create ") + GetParam().type))
            << component.errorString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, QmlTypesTest,
                         ::testing::Values(TypeCase{"UIManager", false}, TypeCase{"PopupBox", false},
                                           TypeCase{"PopupNotifier", false}, TypeCase{"QmlPopupNotifier", true},
                                           TypeCase{"LogEntry", false}, TypeCase{"QAbstractItemModel", false},
                                           TypeCase{"LogEntryModel", true}, TypeCase{"LogEntryFilterModel", true},
                                           TypeCase{"Controller", false}, TypeCase{"ChannelController", false},
                                           TypeCase{"TabController", false}, TypeCase{"PreferencesController", false},
                                           TypeCase{"PerEncoderController", false},
                                           TypeCase{"AnalysisManager", false}, TypeCase{"HeadphonesAudio", false},
                                           TypeCase{"PlaybackManager", false},
                                           TypeCase{"AudioOverlayManager", false},
                                           TypeCase{"AudioOverlayUnit", true},
                                           TypeCase{"EDLController", false}, TypeCase{"WildcardsController", false},
                                           TypeCase{"WildcardSettings", false}, TypeCase{"SceneModel", false},
                                           TypeCase{"UserListModel", false}, TypeCase{"GlobalSettings", false},
                                           TypeCase{"TabManager", true}, TypeCase{"PreferencesManager", false},
                                           TypeCase{"UIModeModel", true}, TypeCase{"ConvTab", false},
                                           TypeCase{"BaseConversionModel", false},
                                           TypeCase{"CharacterOutputSettings", true},
                                           TypeCase{"BaseBlockSettings", true},
                                           TypeCase{"TimecodeBlockSettings", false},
                                           TypeCase{"RemTimecodeBlockSettings", false},
                                           TypeCase{"FilenameBlockSettings", false},
                                           TypeCase{"GpsBlockSettings", false},
                                           TypeCase{"UserTextBlockSettings", false},
                                           TypeCase{"AudioLevelsBlockSettings", false},
                                           TypeCase{"EnterFilenameHelper", false},
                                           TypeCase{"BurnInSettings", true}, TypeCase{"TextBurnSettings", true},
                                           TypeCase{"ImageBurnSettings", true},
                                           TypeCase{"GlobalKeywordsModel", true},
                                           TypeCase{"PlaybackAudioRoutingModel", true},
                                           TypeCase{"DriveAssignmentSettings", true},
                                           TypeCase{"RemoteCtrlSettings", true},
                                           TypeCase{"DeckEmulationSettings", false},
                                           TypeCase{"SharedAutomationInfo", true},
                                           TypeCase{"ProjectModel", true},
                                           TypeCase{"DurationTimecodeProxy", true},
                                           TypeCase{"AudioChannel", false}, TypeCase{"PhonesGain", false},
                                           TypeCase{"ProxyAudioLabel", true}, TypeCase{"ProxyRecordTrigger", true},
                                           TypeCase{"ProxyTimecodeSource", true},
                                           TypeCase{"ProxyGenTimecodeType", true},
                                           TypeCase{"ProxyGenTimecodeSource", true},
                                           TypeCase{"ProxyMasterClockDeviceMode", true},
                                           TypeCase{"ProxyMasterClockGenMode", true},
                                           TypeCase{"ProxyManualTriggerParams", true},
                                           TypeCase{"ProxyDeviceSource", true},
                                           TypeCase{"ProxyDeviceTriggerParams", true},
                                           TypeCase{"ProxyEDLTriggerParams", true},
                                           TypeCase{"ProxyScheduleTriggerParams", true},
                                           TypeCase{"ProxyInputRecRunTriggerParams", true},
                                           TypeCase{"ProxyRS422TriggerParams", true},
                                           TypeCase{"ProxyTransportMode", true},
                                           TypeCase{"ProxySegmentRecordMode", true},
                                           TypeCase{"ProxyRemoteMode", true}, TypeCase{"ProxyProcessMode", true},
                                           TypeCase{"ProxyLoadSettingsMode", true},
                                           TypeCase{"ProxySortingMode", true},
                                           TypeCase{"AudioMeter", true}, TypeCase{"MouseActivity", true},
                                           TypeCase{"EDLEditor", true}, TypeCase{"EDLModel", true},
                                           TypeCase{"EDLEntry", false}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.type); });

TEST(QmlMetaTypesTest, TheValueTypesAreKnownUnderTheNamesTheSignaturesSpell)
{
    guiApp();
    for (const char* name : {"size_t", "WildcardData", "TessarayPixelFormat_t", "AudioLabel", "AudioLabelList",
                             "TYInt64", "TYDbTakeInfo", "TimecodeSource", "RecordTrigger", "RecordTriggerList",
                             "TimecodeSourceList", "EDLTriggerParams", "MasterClockDeviceModeList", "TransportMode",
                             "SegmentRecordMode", "RemoteMode", "ProcessMode"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

} // namespace
