// What the channel follows of its playback manager: the audio model the pages show, the
// playback audio routing sized to the played file, the clip start that an insert or seek-in-file
// take works against, and the character output settings when an overlay is switched.

#include "qtui/ui/channel/ChannelUIManager.h"

#include "playback/TessarayPlaybackMgr.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"

QObject* ChannelUIManager::audioModel() const
{
    if (m_state == CaptureState)
        return m_captureManager ? m_captureManager->audioModel() : nullptr;
    if (m_state == PlaybackState)
        return m_playbackManager ? m_playbackManager->audioModel() : nullptr;
    return nullptr;
}

void ChannelUIManager::connectPlaybackToCapture()
{
    connect(m_playbackManager, &PlaybackManager::usePsfChanged, this, &ChannelUIManager::updateInput);
    connect(m_playbackManager, &PlaybackManager::clipStartTimecodeChanged, this,
            &ChannelUIManager::onStartClipTimecodeChanged);
    connect(m_playbackManager, &PlaybackManager::numAudioChannelsChanged, this,
            &ChannelUIManager::onPlaybackAudioChannelsChanged);
    connect(m_playbackManager, &PlaybackManager::characterOverlayEnabledChanged, this,
            &ChannelUIManager::onCharoutSettingsChanged);
}

void ChannelUIManager::onPlaybackAudioChannelsChanged()
{
    channelSettings()->playbackAudioRouting()->setChannelCount(m_playbackManager->numAudioChannelsInt());
}

// The playback engine's overlay takes the settings when the playback manager applies them.
void ChannelUIManager::onCharoutSettingsChanged()
{
    if (m_captureManager && m_captureManager->isCharacterOverlayEnabled())
        m_captureManager->setOverlaySettings(*channelSettings()->charOut(), 0, 0);
}

// An insert or seek-in-file take counts its points from the first frame of the clip it works
// against.
void ChannelUIManager::onStartClipTimecodeChanged()
{
    if (m_state != CaptureState || !m_capture || !m_playbackManager)
        return;
    TessarayPlaybackMgr& engine = m_playbackManager->engine();
    if (m_capture->isInsertMode()) {
        m_insertModeSettings->setStartTimecode(engine.getClipStartTimecode());
    } else if (m_capture->isSeekInFileMode()) {
        m_seekModeSettings->setStartTimecode(engine.getClipStartTimecode());
        m_seekModeSettings->setClipDuration(engine.getClipDurationTimecode());
    }
}
