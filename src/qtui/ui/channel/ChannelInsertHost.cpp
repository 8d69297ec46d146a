/*
 * Translates what insert editing asks into calls on the channel, its capture manager and its
 * playback engine, storing nothing in between. Callers must ask hasCapture before they use the
 * preview mode or recordSegment, and hasPlayback before the playlist, speed, transport and in/out
 * point calls, because these go through the manager's pointer without testing it. The few answers
 * that do allow for a missing object are the page, which counts as on top without a host, and the
 * insert state, which is false without a controller.
 */
#include "qtui/ui/channel/ChannelInsertHost.h"

#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/InsertRecordController.h"

#include "playback/TessarayPlaybackMgr.h"
#include "settings/RemoteCtrlSettings.h"

InsertDeck* ChannelInsertHost::deck() const { return m_channel.insertDeck(); }

InsertModeSettings* ChannelInsertHost::insertModeSettings() const { return m_channel.insertModeSettings(); }

bool ChannelInsertHost::pageOnTop() const
{
    const ChannelHost* ui = m_channel.host();
    return !ui || ui->isChannelPageOnTop();
}

bool ChannelInsertHost::playingBack() const { return m_channel.state() == ChannelUIManager::PlaybackState; }

bool ChannelInsertHost::insertCapture() const { return m_channel.isInsertCapture(); }

bool ChannelInsertHost::rs422Master() const
{
    // Any mode other than Master answers false.
    return m_channel.channelSettings()->remoteCtrl()->rs422Mode() == RemoteCtrlSettings::Master;
}

bool ChannelInsertHost::insertStarted() const
{
    const InsertRecordController* insert = m_channel.insertRecordController();
    return insert && insert->started();
}

bool ChannelInsertHost::hasCapture() const { return m_channel.captureManager() != nullptr; }

bool ChannelInsertHost::pbPreview() const
{
    return m_channel.captureManager()->previewMode() == CaptureManager::PBPreviewMode;
}

void ChannelInsertHost::setPbPreview(bool pb)
{
    // The two directions are not mirror images: false selects EEPreviewMode, whereas pbPreview
    // answers false for every mode that is not PBPreviewMode.
    m_channel.captureManager()->setPreviewMode(pb ? CaptureManager::PBPreviewMode : CaptureManager::EEPreviewMode);
}

void ChannelInsertHost::recordSegment(const TessarayEDLSegment& segment, TimecodeSource source)
{
    // The caller gives only the segment and the source; the third argument is a
    // default-constructed timecode.
    m_channel.captureManager()->record(segment, source, TessarayTimecodeValue{});
}

bool ChannelInsertHost::showRemoteRecorder() const { return m_channel.showRemoteRecorder(); }

void ChannelInsertHost::setShowRemoteRecorder(bool show) { m_channel.setShowRemoteRecorder(show); }

bool ChannelInsertHost::hasPlayback() const { return m_channel.playback() != nullptr; }

// The common way to the engine for the calls below. It returns a reference and so cannot report a
// missing playback manager, which makes hasPlayback a precondition of each call that uses it.
TessarayPlaybackMgr& ChannelInsertHost::engine() const { return m_channel.playback()->engine(); }

bool ChannelInsertHost::hasPlaylist() const { return m_channel.playback()->hasPlaylist(); }

float ChannelInsertHost::playbackSpeed() const { return engine().getPlaybackSpeed(); }

void ChannelInsertHost::setPlaybackSpeed(float speed) { engine().setPlaybackSpeed(speed); }

int ChannelInsertHost::playDirection() const { return engine().getPlayDirection(); }

void ChannelInsertHost::setPlayDirection(int direction) { engine().setPlayDirection(direction); }

void ChannelInsertHost::jumpToPlaylistFrame(int32_t frame) { engine().jumpToFramePlaylist(frame, false); }

void ChannelInsertHost::play() { engine().play(); }

void ChannelInsertHost::pause() { engine().pause(); }

// The in and out switches and the duration are read from the playback manager, the positions from
// its engine.
bool ChannelInsertHost::playlistInPointEnabled() const { return m_channel.playback()->playlistInPointEnabled(); }

bool ChannelInsertHost::playlistOutPointEnabled() const { return m_channel.playback()->playlistOutPointEnabled(); }

uint32_t ChannelInsertHost::playlistStartPosition() const { return engine().getPlaylistStartPosition(); }

uint32_t ChannelInsertHost::playlistEndPosition() const { return engine().getPlaylistEndPosition(); }

uint32_t ChannelInsertHost::playlistDuration() const { return m_channel.playback()->playlistDurationFrames(); }

void ChannelInsertHost::setPlaylistInPoint(uint32_t frame) { engine().setPlaylistInPoint(frame, false); }

void ChannelInsertHost::setPlaylistOutPoint(uint32_t frame) { engine().setPlaylistOutPoint(frame, false); }
