// The module Tessaray 1.0 as a page sees it: which types a page may declare, and the error it
// gets for those it may not. The start-up's own two (KeyboardHandler, DriveInfo) are checked
// with the start-up.

#include "DeclaredType.h"
#include "GuiTestSupport.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One name of the module and whether a page may declare it. The name is used three times: as the
// type to declare, in the error expected for a refused type, and as the name of the test.
struct TypeCase {
    const char* type;
    // False does not mean that the name is unknown to QML. The type must still be registered, so
    // that pages can use objects handed to them from C++ and its enums, but declaring one has to
    // fail with the error checked below.
    bool creatable;
};

// Holds no state of its own; it only carries the parameter. Each row of the table runs as a
// separate test, so one wrong type does not hide the results of the others, and a single type can
// be run by its name.
class QmlTypesTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(QmlTypesTest, APageMayCreateExactlyTheCreatableTypes)
{
    // Called in each case, since any one of them may be the only one run and the engine needs the
    // application.
    guiApp();
    // A new engine for each case, so nothing loaded for one type can affect the next. It is
    // declared before the object and therefore destroyed after it.
    QQmlEngine engine;
    QString errors;
    std::unique_ptr<QObject> object = declareType(engine, GetParam().type, errors);
    // A creatable type has to yield an object, and the error text is then only used to explain a
    // failure. For the others it is the other way round: no object may come back, and the error
    // text is itself what is checked.
    if (GetParam().creatable) {
        // Ends the test on null, as the next line dereferences the object.
        ASSERT_TRUE(object) << errors.toStdString();
        // Without a parent the pointer held here is the only owner. A type that gave itself a
        // parent on creation could be deleted from two sides.
        EXPECT_EQ(object->parent(), nullptr);
    } else {
        EXPECT_FALSE(object);
        // The absence of an object is not enough, because a name the engine has never heard of
        // also yields none, with an error that it is not a type. Requiring "Cannot create
        // UIManager", for example, proves that the type is registered and refused on purpose. The
        // text is searched for and not compared whole, since the engine puts the place of the
        // error around it.
        EXPECT_TRUE(errors.contains(QString("Cannot create ") + GetParam().type)) << errors.toStdString();
    }
}

// The names are the registered spellings, InesertAudioRoutingModel and DPPAditionalInfoSettings
// included; a row spelt otherwise fails, because the engine does not know the type. When a type is
// added, renamed or changes between creatable and not, its row has to change with it. A name may
// stand here only once and must consist of letters, digits and underscores, since the last
// argument turns it into the test's name and googletest accepts neither duplicates nor other
// characters there.
INSTANTIATE_TEST_SUITE_P(Types, QmlTypesTest,
                         ::testing::Values(TypeCase{"UIManager", false}, TypeCase{"ChannelUIManager", false},
                                           TypeCase{"PopupBox", false}, TypeCase{"PopupNotifier", false},
                                           TypeCase{"QmlPopupNotifier", true}, TypeCase{"AnalysisManager", false},
                                           TypeCase{"OverlaySettings", true}, TypeCase{"LoggerSettings", true},
                                           TypeCase{"AspectOverlayData", true}, TypeCase{"LetterboxOverlayData", true},
                                           TypeCase{"SafeOverlayData", true}, TypeCase{"GridOverlayData", true},
                                           TypeCase{"PreviewManager", true}, TypeCase{"StereoPreviewManager", true},
                                           TypeCase{"ClipsView", false}, TypeCase{"PlaylistsView", false},
                                           TypeCase{"PlaylistEditor", false}, TypeCase{"EDLEntry", false},
                                           TypeCase{"EDLModel", true}, TypeCase{"EDLEditor", true},
                                           TypeCase{"ProjectModel", true}, TypeCase{"LogEntry", false},
                                           TypeCase{"QAbstractItemModel", false}, TypeCase{"LogEntryModel", true},
                                           TypeCase{"LogEntryFilterModel", true}, TypeCase{"Controller", false},
                                           TypeCase{"ChannelController", false}, TypeCase{"TabController", false},
                                           TypeCase{"ClipManagerController", false},
                                           TypeCase{"PreferencesController", false},
                                           TypeCase{"EncoderSpecificController", false},
                                           TypeCase{"AudioRoutingController", false},
                                           TypeCase{"PlaylistSettingsController", false},
                                           TypeCase{"EditAssetController", false},
                                           TypeCase{"EditPlaylistController", false}, TypeCase{"EDLController", false},
                                           TypeCase{"WildcardsController", false},
                                           TypeCase{"CompositePreviewHandler", false}, TypeCase{"CaptureManager", false},
                                           TypeCase{"CaptureUnit", false}, TypeCase{"PlaybackManager", false},
                                           TypeCase{"RemoteController", false}, TypeCase{"CaptureGang", false},
                                           TypeCase{"PlaybackGang", false}, TypeCase{"AutomationSettings", false},
                                           TypeCase{"SharedAutomationInfo", true}, TypeCase{"TabManager", true},
                                           TypeCase{"PreferencesManager", false}, TypeCase{"ImageCaptureSettings", true},
                                           TypeCase{"DurationTimecodeProxy", true},
                                           TypeCase{"QmlProjectSelector", true}, TypeCase{"InterplaySettings", true},
                                           TypeCase{"VideoItem", true}, TypeCase{"AudioMeter", true},
                                           TypeCase{"MouseActivity", true}, TypeCase{"AudioChannel", false},
                                           TypeCase{"PhonesGain", false}, TypeCase{"HeadphonesAudio", false},
                                           TypeCase{"AudioRoutingModel", true}, TypeCase{"AnalogAudioModel", false},
                                           TypeCase{"JogSpeedometer", true}, TypeCase{"AudioOverlayUnit", true},
                                           TypeCase{"AudioOverlayManager", false}, TypeCase{"ProjectSettings", true},
                                           TypeCase{"WildcardSettings", false}, TypeCase{"InputSettings", true},
                                           TypeCase{"EncodeSettings", false}, TypeCase{"AudioRoutingSettings", true},
                                           TypeCase{"ChannelSpecificSettings", false},
                                           TypeCase{"NameTemplateSettings", true}, TypeCase{"RemoteCtrlSettings", true},
                                           TypeCase{"DriveAssignmentSettings", true}, TypeCase{"BurnInSettings", true},
                                           TypeCase{"TextBurnSettings", true}, TypeCase{"ImageBurnSettings", true},
                                           TypeCase{"LutBurnSettings", true}, TypeCase{"CharacterOutputSettings", true},
                                           TypeCase{"BaseBlockSettings", true}, TypeCase{"TimecodeBlockSettings", false},
                                           TypeCase{"RemTimecodeBlockSettings", false},
                                           TypeCase{"FilenameBlockSettings", false}, TypeCase{"GpsBlockSettings", false},
                                           TypeCase{"UserTextBlockSettings", false},
                                           TypeCase{"AudioLevelsBlockSettings", false}, TypeCase{"SceneModel", false},
                                           TypeCase{"RemoteAudioChannelsModel", false},
                                           TypeCase{"InsertModeSettings", true}, TypeCase{"SeekModeSettings", true},
                                           TypeCase{"EnterFilenameHelper", false}, TypeCase{"ProxyAudioLabel", true},
                                           TypeCase{"ProxyAudioLabelList", true},
                                           TypeCase{"ProxyRecordTrigger", true},
                                           TypeCase{"ProxyRecordTriggerList", true},
                                           TypeCase{"ProxyTimecodeSource", true},
                                           TypeCase{"ProxyTimecodeSourceList", true},
                                           TypeCase{"ProxyGenTimecodeType", true},
                                           TypeCase{"ProxyGenTimecodeTypeList", true},
                                           TypeCase{"ProxyGenTimecodeSource", true},
                                           TypeCase{"ProxyGenTimecodeSourceList", true},
                                           TypeCase{"ProxyMasterClockDeviceMode", true},
                                           TypeCase{"ProxyMasterClockDeviceModeList", true},
                                           TypeCase{"ProxyMasterClockGenMode", true},
                                           TypeCase{"ProxyMasterClockGenModeList", true},
                                           TypeCase{"ProxyManualTriggerParams", true}, TypeCase{"ProxyDeviceSource", true},
                                           TypeCase{"ProxyDeviceSourceList", true},
                                           TypeCase{"ProxyDeviceTriggerParams", true},
                                           TypeCase{"ProxyEDLTriggerParams", true},
                                           TypeCase{"ProxyScheduleTriggerParams", true},
                                           TypeCase{"ProxyInputRecRunTriggerParams", true},
                                           TypeCase{"ProxyRS422TriggerParams", true}, TypeCase{"ProxyTransportMode", true},
                                           TypeCase{"ProxySegmentRecordMode", true}, TypeCase{"ProxyRemoteMode", true},
                                           TypeCase{"ProxyProcessMode", true}, TypeCase{"ProxyLoadSettingsMode", true},
                                           TypeCase{"ProxySortingMode", true}, TypeCase{"UIModeModel", true},
                                           TypeCase{"InsertRecordController", false},
                                           TypeCase{"DPPMetadataSettings", true}, TypeCase{"DPPTimecodesSettings", true},
                                           TypeCase{"TimecodesModel", true}, TypeCase{"DPPDescriptiveSettings", true},
                                           TypeCase{"DPPVideoSettings", true}, TypeCase{"DPPAudioSettings", true},
                                           TypeCase{"DPPAccessServiceSettings", true},
                                           TypeCase{"DPPAditionalInfoSettings", true},
                                           TypeCase{"InesertAudioRoutingModel", true},
                                           TypeCase{"TapeCreatorSettings", true}, TypeCase{"TrimSettings", true},
                                           TypeCase{"UserListModel", false}, TypeCase{"GlobalSettings", false},
                                           TypeCase{"DeckEmulationSettings", false},
                                           TypeCase{"PlaybackAudioRoutingModel", true},
                                           TypeCase{"GlobalKeywordsModel", true}, TypeCase{"AudioFrequencyModel", false},
                                           TypeCase{"ConvTab", false}, TypeCase{"BaseConversionModel", false}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.type); });

// Qt looks up the arguments of a queued signal by the type name as the signature spells it. A
// typedef such as size_t is therefore found only if it is registered under that very name, even
// when the type behind it is known. Without the entry the connection compiles, but at run time Qt
// warns that it cannot queue the argument and the slot is not called.
TEST(QmlMetaTypesTest, TheValueTypesAreKnownUnderTheNamesTheSignaturesSpell)
{
    guiApp();
    // The lookup goes by text and needs no engine, as the registry of value types is shared by the
    // whole process. UnknownType is the answer for a name that was never registered. Each name is
    // checked without stopping at a failure, and the message carries the name, so one run lists
    // everything that is absent. A type newly used in a queued signal or a property belongs in
    // this list, spelt as it is there.
    for (const char* name : {"size_t", "WildcardData", "TessarayPixelFormat_t", "TessarayAudioRoutingData",
                             "TessarayAudioLevels", "TessarayAudioDelays", "AudioLabel", "AudioLabelList",
                             "RecordTrigger", "RecordTriggerList", "TimecodeSource", "TimecodeSourceList",
                             "GenTimecodeType", "GenTimecodeTypeList", "GenTimecodeSource",
                             "GenTimecodeSourceList", "MasterClockDeviceMode", "MasterClockDeviceModeList",
                             "MasterClockGenMode", "MasterClockGenModeList", "ManualTriggerParams",
                             "DeviceSource", "DeviceSourceList", "DeviceTriggerParams", "EDLTriggerParams",
                             "ScheduleTriggerParams", "InputRecRunTriggerParams", "RS422TriggerParams",
                             "TYInt64", "TYAutorecFlag", "TessarayInOutPair", "TransportMode",
                             "SegmentRecordMode", "RemoteMode", "ProcessMode", "TYDbPlaylistInfo",
                             "TYDbTakeInfo", "TYDbPathInfo"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

} // namespace
