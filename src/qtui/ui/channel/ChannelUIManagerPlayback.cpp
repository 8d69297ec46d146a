// What the channel follows of its playback manager: the audio model the pages show, the
// playback audio routing sized to the played file, the clip start that an insert or seek-in-file
// take works against and the cue to its in point, the character output settings when an overlay
// is switched, and the routing of the played sound.

#include "qtui/ui/channel/ChannelUIManager.h"

#include "playback/TessarayPlaybackMgr.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"

#include <algorithm>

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

// Each side's overlay takes the settings while it is switched on.
void ChannelUIManager::onCharoutSettingsChanged()
{
    CharacterOutputSettings& charOut = *channelSettings()->charOut();
    if (m_captureManager && m_captureManager->isCharacterOverlayEnabled())
        m_captureManager->setOverlaySettings(charOut, 0, 0);
    if (m_playbackManager && m_playbackManager->isCharacterOverlayEnabled())
        m_playbackManager->applyCharacterOutputSettings(charOut);
}

void ChannelUIManager::onPlaybackAudioRoutingChanged()
{
    if (m_playbackManager)
        m_playbackManager->applyPlaybackAudioRouting(*channelSettings()->playbackAudioRouting());
}

// An insert or seek-in-file take counts its points from the first frame of the clip it works
// against; an insert's audio mapping takes the clip's channels.
void ChannelUIManager::onStartClipTimecodeChanged()
{
    if (m_state != CaptureState || !m_capture || !m_playbackManager)
        return;
    TessarayPlaybackMgr& engine = m_playbackManager->engine();
    if (m_capture->isInsertMode()) {
        m_insertModeSettings->setStartTimecode(engine.getClipStartTimecode());
        m_insertModeSettings->routing()->setChannelCounts(uint32_t(std::max(0, m_playbackManager->numAudioChannelsInt())),
                                                          m_projectSettings->input()->numAudioChannelsInt());
    } else if (m_capture->isSeekInFileMode()) {
        m_seekModeSettings->setStartTimecode(engine.getClipStartTimecode());
        m_seekModeSettings->setClipDuration(engine.getClipDurationTimecode());
        cueSeekInPoint();
    }
}

// A seek-in-file take starts where its in point lies in the clip; without one that the playlist
// reaches, the player waits at the end. Both go through the play gang when the channel is in one.
void ChannelUIManager::cueSeekInPoint()
{
    if (m_seekModeSettings->inSet() &&
        m_seekModeSettings->inFrames() < m_playbackManager->engine().getPlaylistEndPosition())
        m_playbackManager->goToTimecode(m_seekModeSettings->inFrames(), false, true);
    else
        m_playbackManager->goToEndButtonClicked(false);
}
