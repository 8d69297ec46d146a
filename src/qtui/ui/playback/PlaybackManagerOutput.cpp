// What the channel's settings change on the played output: the look-up table, the character
// overlay's layout and timecode, and the routing of the played sound.

#include "qtui/ui/playback/PlaybackManager.h"

#include "playback/TessarayPlaybackMgr.h"
#include "settings/AudioLevelsBlockSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"

void PlaybackManager::setLut(bool enabled, const QString& file) { m_engine->setLut(enabled, file.toStdString()); }

void PlaybackManager::applyCharacterOutputSettings(CharacterOutputSettings& settings)
{
    // The meters draw as many channels as the played file has.
    AudioLevelsBlockSettings* levels =
        settings.playbackMode() ? settings.audioLevelsPlayback() : settings.audioLevelsMaster();
    levels->setChannelCount(m_audioModel->sizeModel());
    m_engine->setCharacterOutputSettings(settings);
}

void PlaybackManager::applyPlaybackAudioRouting(const PlaybackAudioRoutingModel& routing)
{
    const TessarayAudioRoutingData list = routing.routingData();
    m_engine->setAudioRouting(list);
    m_audioModel->setRouting(list);
}
