/*
 * Gives the settings classes their QML names and decides for each whether QML may make an object
 * of it. A creatable class can be written as an element in a QML file; an uncreatable one can be
 * named, for instance as a property type or for its enums, but its objects have to come from C++.
 * The function keeps no state and only passes types to the module it is given, which fixes the URI
 * and version.
 */
#include "qtui/SettingsQmlTypes.h"

#include "qtui/ui/QmlModule.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/AutomationSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/GlobalKeywordsModel.h"
#include "settings/GlobalSettings.h"
#include "settings/ImageCaptureSettings.h"
#include "settings/InputSettings.h"
#include "settings/InsertAudioRoutingModel.h"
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

void registerSettingsQmlTypes(const QmlModule& module)
{
    // The string is the name QML files use, and it is independent of the C++ name. Renaming the
    // class leaves QML working as long as the string stays; changing the string breaks each QML
    // file that uses it.
    module.uncreatable<WildcardSettings>("WildcardSettings");
    module.creatable<CharacterOutputSettings>("CharacterOutputSettings");
    // The base block can be made from QML, while the six specific blocks after it can only be
    // named, so a page reaches those through objects that C++ supplies.
    module.creatable<BaseBlockSettings>("BaseBlockSettings");
    module.uncreatable<TimecodeBlockSettings>("TimecodeBlockSettings");
    module.uncreatable<RemTimecodeBlockSettings>("RemTimecodeBlockSettings");
    module.uncreatable<FilenameBlockSettings>("FilenameBlockSettings");
    module.uncreatable<GpsBlockSettings>("GpsBlockSettings");
    module.uncreatable<UserTextBlockSettings>("UserTextBlockSettings");
    module.uncreatable<AudioLevelsBlockSettings>("AudioLevelsBlockSettings");
    // This class and the four overlay data classes after it are also registered by pointer in
    // registerQmlTypes. That entry lets the pointer travel by name in signals and properties; this
    // one gives QML the class name itself.
    module.creatable<OverlaySettings>("OverlaySettings");
    module.creatable<AspectOverlayData>("AspectOverlayData");
    module.creatable<LetterboxOverlayData>("LetterboxOverlayData");
    module.creatable<SafeOverlayData>("SafeOverlayData");
    module.creatable<GridOverlayData>("GridOverlayData");
    // QML cannot make this model or the two types after it; it works with instances it receives
    // from C++.
    module.uncreatable<SceneModel>("SceneModel");
    module.uncreatable<UserListModel>("UserListModel");
    module.uncreatable<GlobalSettings>("GlobalSettings");
    module.creatable<GlobalKeywordsModel>("GlobalKeywordsModel");
    // Besides allowing an element of this type, the registration gives QML a name for the object
    // it reads from QmlProjectSelector.settings.
    module.creatable<ProjectSettings>("ProjectSettings");
    module.creatable<LoggerSettings>("LoggerSettings");
    module.creatable<AudioRoutingSettings>("AudioRoutingSettings");
    module.uncreatable<AudioFrequencyModel>("AudioFrequencyModel");
    // Views declare properties of the burn-in types and take QmlPosition from TextBurnSettings;
    // the channel makes every object.
    module.creatable<BurnInSettings>("BurnInSettings");
    // QmlPosition is reached through this type's name, so the name has to stay registered even
    // where a view makes no object of the class.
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
    // The spelling "Aditional" is part of the QML name, so QML files have to write it in exactly
    // this way.
    module.creatable<DPPAditionalInfoSettings>("DPPAditionalInfoSettings");
    module.creatable<InputSettings>("InputSettings");
    // The project makes every channel's settings; QML reaches them through it.
    module.uncreatable<ChannelSpecificSettings>("ChannelSpecificSettings");
    module.creatable<NameTemplateSettings>("NameTemplateSettings");
    module.creatable<ImageCaptureSettings>("ImageCaptureSettings");
    module.creatable<DriveAssignmentSettings>("DriveAssignmentSettings");
    module.creatable<InsertModeSettings>("InsertModeSettings");
    module.creatable<SeekModeSettings>("SeekModeSettings");
    module.creatable<TapeCreatorSettings>("TapeCreatorSettings");
    module.creatable<TrimSettings>("TrimSettings");
    module.creatable<PlaybackAudioRoutingModel>("PlaybackAudioRoutingModel");
    // Class and QML name share the spelling "Inesert", while the item type on the next line is
    // spelled "Insert". QML has to follow each as written; a change to this string must be made
    // together with the QML files that use it.
    module.creatable<InesertAudioRoutingModel>("InesertAudioRoutingModel");
    module.uncreatable<InsertAudioRoutingItem>("InsertAudioRoutingItem");
    module.creatable<RemoteCtrlSettings>("RemoteCtrlSettings");
    // The project makes the deck model list over its input; QML reaches it through the project.
    module.uncreatable<DeckEmulationSettings>("DeckEmulationSettings");
    // A project makes its automation with what the machine has.
    module.uncreatable<AutomationSettings>("AutomationSettings");
    // Unlike AutomationSettings just above, this one may be made by a page directly.
    module.creatable<SharedAutomationInfo>("SharedAutomationInfo");
    // QML names the encoders' enums; the project makes every encoder.
    module.uncreatable<EncodeSettings>("EncodeSettings");
}
