/*
 * Registers the interface's types with Qt in two stages. First the types that properties and
 * signals carry become metatypes under fixed names; then one module description, made from the
 * caller's URI and version, is passed to a series of registration calls that add the classes QML
 * can name. Some classes register themselves through a static function, while whole groups go
 * through one free function each, such as registerSettingsQmlTypes for the settings classes.
 */
#include "qtui/QmlTypes.h"

#include "qtui/ChannelController.h"
#include "qtui/CharOutController.h"
#include "qtui/AudioRoutingController.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/EditAssetController.h"
#include "qtui/EditPlaylistController.h"
#include "qtui/PlaylistSettingsController.h"
#include "qtui/EnumProxyQmlTypes.h"
#include "qtui/PageControllers.h"
#include "qtui/QmlProjectSelector.h"
#include "qtui/EncoderSpecificController.h"
#include "qtui/SettingsQmlTypes.h"
#include "qtui/UIManager.h"
#include "qtui/WildcardsController.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/UiQmlTypes.h"
#include "qtui/ui/channel/ChannelQmlTypes.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsQmlTypes.h"
#include "qtui/ui/edl/EdlQmlTypes.h"
#include "qtui/ui/playlists/PlaylistsQmlTypes.h"
#include "qtui/ui/models/ModelsQmlTypes.h"
#include "qtui/ui/playback/PlaybackQmlTypes.h"
#include "qtui/ui/preferences/PreferencesQmlTypes.h"
#include "qtui/ui/preferences/items/ItemsQmlTypes.h"
#include "qtui/ui/preferences/preview/PreviewQmlTypes.h"
#include "qtui/ui/record/RecordQmlTypes.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/AudioValueJson.h"
#include "settings/AutomationSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/OverlaySettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "settings/SegmentRecordMode.h"
#include "settings/TransportMode.h"
#include "settings/WildcardSettings.h"
#include "utils/AudioLabel.h"
#include "utils/MediaCodes.h"
#include "utils/TYAutorecFlag.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TessarayInOutPair.h"
#include "utils/TYInt64.h"

#include <QMetaType>

#include <cstddef>
#include <cstdint>

void registerQmlTypes(const char* uri, int versionMajor, int versionMinor)
{
    // Qt finds a metatype by the text of its name when it handles a queued signal's arguments.
    // Here size_t is an alias of a built-in integer type, so the alias gets its own registration
    // for signatures that spell it that way.
    qRegisterMetaType<size_t>("size_t");
    qRegisterMetaType<WildcardData>("WildcardData");
    qRegisterMetaType<TessarayPixelFormat_t>("TessarayPixelFormat_t");
    qRegisterMetaType<TessarayAudioRoutingData>("TessarayAudioRoutingData");
    qRegisterMetaType<TessarayAudioLevels>("TessarayAudioLevels");
    qRegisterMetaType<TessarayAudioDelays>("TessarayAudioDelays");
    qRegisterMetaType<AudioLabel>("AudioLabel");
    // A list is a metatype of its own; registering its element type does not make the list known
    // by name.
    qRegisterMetaType<AudioLabelList>("AudioLabelList");
    // The record triggers, timecode sources and modes with their lists and parameter records.
    registerAutomationMetaTypes();
    qRegisterMetaType<TYInt64>("TYInt64");
    qRegisterMetaType<TYAutorecFlag>("TYAutorecFlag");
    qRegisterMetaType<TessarayInOutPair>("TessarayInOutPair");
    qRegisterMetaType<TransportMode>("TransportMode");
    qRegisterMetaType<SegmentRecordMode>("SegmentRecordMode");
    // The string leaves out the enclosing class, so it matches signatures that write plain
    // "RemoteMode". A signature spelled with the class name in front would be a different name to
    // a lookup by text.
    qRegisterMetaType<RemoteCtrlSettings::RemoteMode>("RemoteMode");
    // As with RemoteMode, the nested enum is registered under its short name.
    qRegisterMetaType<ClipManager::ProcessMode>("ProcessMode");
    qRegisterMetaType<TYDbPlaylistInfo>("TYDbPlaylistInfo");
    qRegisterMetaType<TYDbTakeInfo>("TYDbTakeInfo");
    qRegisterMetaType<TYDbPathInfo>("TYDbPathInfo");
    // For this type and the five after it the metatype is the pointer, star included, because a
    // QObject cannot be copied: a property or signal hands over the address, and the object stays
    // where it is. The classes themselves are registered as QML types separately, in
    // registerSettingsQmlTypes.
    qRegisterMetaType<OverlaySettings*>("OverlaySettings*");
    qRegisterMetaType<CharacterOutputSettings*>("CharacterOutputSettings*");
    qRegisterMetaType<AspectOverlayData*>("AspectOverlayData*");
    qRegisterMetaType<LetterboxOverlayData*>("LetterboxOverlayData*");
    qRegisterMetaType<SafeOverlayData*>("SafeOverlayData*");
    qRegisterMetaType<GridOverlayData*>("GridOverlayData*");

    // The one place where URI and version are put together. Each call below receives this same
    // description, so the types end up in one module under one version.
    const QmlModule module{uri, versionMajor, versionMinor};
    UIManager::registerQmlType(module);
    // This class has no registerQmlType of its own, unlike the classes around it, so its QML name
    // is given here.
    module.creatable<QmlProjectSelector>("QmlProjectSelector");
    Controller::registerQmlType(module);
    ChannelController::registerQmlType(module);
    TabController::registerQmlType(module);
    ClipManagerController::registerQmlType(module);
    AloneClipManagerViewController::registerQmlType(module);
    EditPlaylistController::registerQmlType(module);
    PlaylistSettingsController::registerQmlType(module);
    AddAssetController::registerQmlType(module);
    EditAssetController::registerQmlType(module);
    PreferencesController::registerQmlType(module);
    CharOutController::registerQmlType(module);
    DPPMetadataController::registerQmlType(module);
    AudioToneController::registerQmlType(module);
    InputAudioDelaysController::registerQmlType(module);
    EncoderSpecificController::registerQmlType(module);
    AudioRoutingController::registerQmlType(module);
    EDLController::registerQmlType(module);
    WildcardsController::registerQmlType(module);
    // From here on free functions that register a group of types are mixed with classes that
    // register themselves; a class added to such a group belongs in that group's function, not in
    // this list.
    registerUiQmlTypes(module);
    registerModelsQmlTypes(module);
    registerRecordQmlTypes(module);
    registerChannelQmlTypes(module);
    RemoteController::registerQmlType(module);
    registerClipsQmlTypes(module);
    registerPlaylistsQmlTypes(module);
    registerPlaybackQmlTypes(module);
    registerPreferencesQmlTypes(module);
    registerPreviewQmlTypes(module);
    registerItemsQmlTypes(module);
    // Makes the settings classes known, among them ProjectSettings, the type of the object that
    // QmlProjectSelector hands to QML in its settings property.
    registerSettingsQmlTypes(module);
    registerEnumProxyQmlTypes(module);
    registerEdlQmlTypes(module);
}
