/*
 * Passes the capture manager's questions on to the channel at the moment they are asked and keeps
 * no answers, so a change in the channel shows at the next call. What belongs to the whole
 * interface is reached through the channel's host, which can be null; the pointers that depend on
 * it are then null too, and callers have to test them.
 */
#include "qtui/ui/channel/ChannelCaptureHost.h"

#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/channel/ChannelRemoteDeck.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/EnterFilenameHelper.h"

#include "playback/TessarayPlaybackMgr.h"
#include "settings/GlobalSettings.h"

ProjectSettings* ChannelCaptureHost::projectSettings() const { return m_channel.projectSettingsObject(); }

ChannelSpecificSettings* ChannelCaptureHost::channelSettings() const { return m_channel.channelSettings(); }

InsertModeSettings* ChannelCaptureHost::insertModeSettings() const { return m_channel.insertModeSettings(); }

SeekModeSettings* ChannelCaptureHost::seekModeSettings() const { return m_channel.seekModeSettings(); }

const WildcardSettings* ChannelCaptureHost::globalWildcards() const
{
    const ChannelHost* ui = m_channel.host();
    return ui ? ui->globalSettings()->wildcards() : nullptr;
}

std::string ChannelCaptureHost::projectName() const { return m_channel.projectName(); }

int64_t ChannelCaptureHost::projectId() const { return m_channel.projectId(); }

DriveList* ChannelCaptureHost::driveList() const
{
    const ChannelHost* ui = m_channel.host();
    return ui ? ui->driveList() : nullptr;
}

ILogger* ChannelCaptureHost::logger() const { return m_channel.logger(); }

QObject* ChannelCaptureHost::channelObject() const { return &m_channel; }

void ChannelCaptureHost::askForFileName(CaptureUnit* unit)
{
    // The capture manager goes along with the unit, so the shared queue knows which channel's
    // recorder the name is for.
    if (const ChannelHost* ui = m_channel.host())
        ui->enterFilenameHelper()->addUnit(unit, m_channel.captureManager());
}

CaptureRemote* ChannelCaptureHost::remote() const
{
    ChannelRemoteDeck* remote = m_channel.remoteDeck();
    return remote ? remote->captureRemote() : nullptr;
}

std::string ChannelCaptureHost::clipStartTimecode() const
{
    const PlaybackManager* playback = m_channel.playback();
    // Both tests come before the engine is asked: without a loaded playlist there is no clip whose
    // start could be given.
    if (!playback || !playback->isPlaylistLoaded())
        return {};
    return playback->engine().getClipStartTimecode().toString();
}

TessarayAudioStats* ChannelCaptureHost::audioStats() const { return m_channel.audioStats(); }
