/*
 * Makes the interface's C++ types known to Qt in two passes. The first registers value and pointer
 * types with the meta-type system, so that they can travel in queued signals, QVariants and
 * properties. The second puts the classes into one QML module, each either creatable by a page or
 * only nameable by it. The calls have to run before a page that imports the module is loaded,
 * since QML resolves type names while loading.
 */
#include "qtui/ui/QmlTypes.h"

#include "qtui/ui/AnalysisManager.h"
#include "qtui/ui/AudioOverlayManager.h"
#include "qtui/ui/CaptureManager.h"
#include "qtui/ui/CaptureUnit.h"
#include "qtui/ui/ChannelController.h"
#include "qtui/ui/ChannelUIManager.h"
#include "qtui/ui/EnterFilenameHelper.h"
#include "qtui/ui/HeadphonesAudio.h"
#include "qtui/ui/PerEncoderController.h"
#include "qtui/ui/LogEntry.h"
#include "qtui/ui/LogEntryFilterModel.h"
#include "qtui/ui/LogEntryModel.h"
#include "qtui/ui/PageControllers.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/PreferencesManager.h"
#include "qtui/ui/QmlPopupNotifier.h"
#include "qtui/ui/TabManager.h"
#include "qtui/ui/UIManager.h"
#include "qtui/ui/WildcardsController.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/AutomationSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/GlobalKeywordsModel.h"
#include "settings/GlobalSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InputSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/LoggerSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/NameTemplateSettings.h"
#include "settings/OverlaySettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "settings/SceneModel.h"
#include "settings/SeekModeSettings.h"
#include "settings/SharedAutomationInfo.h"
#include "settings/TapeCreatorSettings.h"
#include "settings/TrimSettings.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"
#include "utils/AudioLabel.h"
#include "utils/MediaCodes.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TYInt64.h"

#include <QAbstractItemModel>
#include <QtQml>

#include <cstddef>
#include <cstdint>

namespace {

// Holds the module's name and version, so that each registration below gives only a class and its
// QML name.
struct Module {
    // Only the pointer is kept, so the caller's string must last as long as this object, which
    // here is the run of registerQmlTypes().
    const char* uri;
    int major;
    int minor;

    // T must be a QObject class with a default constructor, because QML builds the object without
    // arguments.
    template <class T>
    void creatable(const char* name) const
    {
        qmlRegisterType<T>(uri, major, minor, name);
    }
    // T needs no default constructor here. Pages can still use its enumerators, declare properties
    // of the type and work with objects that C++ hands them.
    template <class T>
    void uncreatable(const char* name) const
    {
        // The text is what QML reports when a page tries to create the type; for "LogEntry" it
        // reads "Cannot create LogEntry".
        qmlRegisterUncreatableType<T>(uri, major, minor, name, QStringLiteral("Cannot create ") + QLatin1String(name));
    }
};

} // namespace

void registerQmlTypes(const char* uri, int versionMajor, int versionMinor)
{
    // Signatures store argument types as written, so a signal or slot taking size_t is looked up
    // under that very name. Without the registration a queued call with such an argument could not
    // be delivered.
    qRegisterMetaType<size_t>("size_t");
    // These are registered by value: Qt copies them into queued calls and QVariants, so each must
    // keep a public default constructor, copy constructor and destructor.
    qRegisterMetaType<WildcardData>("WildcardData");
    qRegisterMetaType<TessarayPixelFormat_t>("TessarayPixelFormat_t");
    qRegisterMetaType<AudioLabel>("AudioLabel");
    qRegisterMetaType<AudioLabelList>("AudioLabelList");
    qRegisterMetaType<TYInt64>("TYInt64");
    qRegisterMetaType<TYDbTakeInfo>("TYDbTakeInfo");
    registerAutomationMetaTypes();
    qRegisterMetaType<TessarayAudioRoutingData>("TessarayAudioRoutingData");
    qRegisterMetaType<TessarayAudioLevels>("TessarayAudioLevels");
    qRegisterMetaType<TessarayAudioDelays>("TessarayAudioDelays");
    // From here on the pointer is the registered type, star included in the name, because QObject
    // classes cannot be copied. Passing one on does not pass ownership, so the object must outlive
    // whoever holds the pointer.
    qRegisterMetaType<OverlaySettings*>("OverlaySettings*");
    qRegisterMetaType<CharacterOutputSettings*>("CharacterOutputSettings*");
    qRegisterMetaType<AspectOverlayData*>("AspectOverlayData*");
    qRegisterMetaType<LetterboxOverlayData*>("LetterboxOverlayData*");
    qRegisterMetaType<SafeOverlayData*>("SafeOverlayData*");
    qRegisterMetaType<GridOverlayData*>("GridOverlayData*");

    // Every type below shares this name and version, so one import gives a page all of them. If
    // the version passed in were 2.1, a page importing 2.0 would not see these types.
    const Module module{uri, versionMajor, versionMinor};
    // Start-up code builds the UIManager before the QML view, so pages use that object and cannot
    // make a second one.
    module.uncreatable<UIManager>("UIManager");
    // This is the type of UIManager's currentChannel property; with it registered, pages can
    // declare properties that hold a channel.
    module.creatable<ChannelUIManager>("ChannelUIManager");
    module.creatable<CaptureManager>("CaptureManager");
    module.creatable<CaptureUnit>("CaptureUnit");
    module.creatable<AudioOverlayUnit>("AudioOverlayUnit");
    module.uncreatable<AudioOverlayManager>("AudioOverlayManager");
    module.uncreatable<AnalysisManager>("AnalysisManager");
    module.uncreatable<HeadphonesAudio>("HeadphonesAudio");
    // PopupBox has no default constructor and so could not be creatable. Pages need its name for
    // the enumerators, such as PopupBox.BTN_YES, that they pass to QmlPopupNotifier's
    // showMessage().
    module.uncreatable<PopupBox>("PopupBox");
    module.uncreatable<PopupNotifier>("PopupNotifier");
    // A page makes its own and sets popupNotifier on it, usually the one UIManager offers; until
    // that is set, its messages are not shown.
    module.creatable<QmlPopupNotifier>("QmlPopupNotifier");
    module.uncreatable<LogEntry>("LogEntry");
    // An abstract class cannot be instantiated, so it can only be named. That is enough for a page
    // to declare a property that takes any item model.
    module.uncreatable<QAbstractItemModel>("QAbstractItemModel");
    module.creatable<LogEntryModel>("LogEntryModel");
    module.creatable<LogEntryFilterModel>("LogEntryFilterModel");
    // UIManager hands out its views as Controller and ChannelController pointers, so these names
    // let pages refer to objects made in C++.
    module.uncreatable<Controller>("Controller");
    module.uncreatable<ChannelController>("ChannelController");
    module.uncreatable<TabController>("TabController");
    module.uncreatable<PreferencesController>("PreferencesController");
    module.uncreatable<PerEncoderController>("PerEncoderController");
    module.uncreatable<EDLController>("EDLController");
    module.uncreatable<WildcardsController>("WildcardsController");
    // UIManager's tab rows, such as clipManagerTabs and assetTabs, are of this type, and a page
    // may also create a row itself.
    module.creatable<TabManager>("TabManager");
    module.uncreatable<PreferencesManager>("PreferencesManager");
    module.uncreatable<WildcardSettings>("WildcardSettings");
    module.creatable<CharacterOutputSettings>("CharacterOutputSettings");
    module.creatable<BaseBlockSettings>("BaseBlockSettings");
    // Unlike BaseBlockSettings above, the six block types from here to AudioLevelsBlockSettings
    // can be named but not created by a page.
    module.uncreatable<TimecodeBlockSettings>("TimecodeBlockSettings");
    module.uncreatable<RemTimecodeBlockSettings>("RemTimecodeBlockSettings");
    module.uncreatable<FilenameBlockSettings>("FilenameBlockSettings");
    module.uncreatable<GpsBlockSettings>("GpsBlockSettings");
    module.uncreatable<UserTextBlockSettings>("UserTextBlockSettings");
    module.uncreatable<AudioLevelsBlockSettings>("AudioLevelsBlockSettings");
    module.creatable<OverlaySettings>("OverlaySettings");
    module.creatable<AspectOverlayData>("AspectOverlayData");
    module.creatable<LetterboxOverlayData>("LetterboxOverlayData");
    module.creatable<SafeOverlayData>("SafeOverlayData");
    module.creatable<GridOverlayData>("GridOverlayData");
    module.uncreatable<SceneModel>("SceneModel");
    module.uncreatable<UserListModel>("UserListModel");
    // Pages reach this object through UIManager's globalSettings property.
    module.uncreatable<GlobalSettings>("GlobalSettings");
    module.creatable<GlobalKeywordsModel>("GlobalKeywordsModel");
    module.creatable<ProjectSettings>("ProjectSettings");
    module.creatable<LoggerSettings>("LoggerSettings");
    module.creatable<AudioRoutingSettings>("AudioRoutingSettings");
    // Views declare properties of the burn-in types and take QmlPosition from TextBurnSettings;
    // the channel makes every object.
    module.creatable<BurnInSettings>("BurnInSettings");
    module.creatable<TextBurnSettings>("TextBurnSettings");
    module.creatable<ImageBurnSettings>("ImageBurnSettings");
    module.creatable<LutBurnSettings>("LutBurnSettings");
    module.creatable<InterplaySettings>("InterplaySettings");
    module.creatable<DPPMetadataSettings>("DPPMetadataSettings");
    module.creatable<DPPTimecodesSettings>("DPPTimecodesSettings");
    module.creatable<TimecodesModel>("TimecodesModel");
    module.creatable<DPPDescriptiveSettings>("DPPDescriptiveSettings");
    module.creatable<DPPVideoSettings>("DPPVideoSettings");
    module.creatable<DPPAudioSettings>("DPPAudioSettings");
    module.creatable<DPPAccessServiceSettings>("DPPAccessServiceSettings");
    // QML matches type names letter by letter, so pages must spell this one exactly as it stands
    // here; changing the string breaks pages that use it.
    module.creatable<DPPAditionalInfoSettings>("DPPAditionalInfoSettings");
    module.creatable<InputSettings>("InputSettings");
    // The project makes every channel's settings; QML reaches them through it.
    module.uncreatable<ChannelSpecificSettings>("ChannelSpecificSettings");
    module.creatable<NameTemplateSettings>("NameTemplateSettings");
    module.creatable<ImageCaptureSettings>("ImageCaptureSettings");
    module.creatable<DriveAssignmentSettings>("DriveAssignmentSettings");
    module.creatable<InsertModeSettings>("InsertModeSettings");
    module.creatable<SeekModeSettings>("SeekModeSettings");
    module.uncreatable<EnterFilenameHelper>("EnterFilenameHelper");
    module.creatable<TapeCreatorSettings>("TapeCreatorSettings");
    module.creatable<TrimSettings>("TrimSettings");
    module.creatable<PlaybackAudioRoutingModel>("PlaybackAudioRoutingModel");
    module.creatable<RemoteCtrlSettings>("RemoteCtrlSettings");
    // The project makes the deck model list over its input; QML reaches it through the project.
    module.uncreatable<DeckEmulationSettings>("DeckEmulationSettings");
    module.creatable<AutomationSettings>("AutomationSettings");
    module.creatable<SharedAutomationInfo>("SharedAutomationInfo");
    // QML names the encoders' enums; the project makes every encoder.
    module.uncreatable<EncodeSettings>("EncodeSettings");
}
