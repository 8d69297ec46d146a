/*
 * Connects a channel's playback engine to the interface and carries the operator's switches to it.
 * Engine signals come out as this object's own, and the constructor chains further updates to
 * them: a new file name refreshes the points, positions and timecode sources, and a new channel
 * count resizes the audio model and picks the headphone pair again. Most switches are passed
 * straight to the engine, which holds their value; the transport mode, touch transport and audio
 * playthrough choices are kept here. The overlay and caption switches are also written to the
 * channel's preferences.
 */
#include "qtui/ui/playback/PlaybackManager.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/playback/PlaybackChannel.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "qtui/ui/record/HeadphonesAudio.h"

#include "base/TessarayDbg.h"
#include "output/TessarayOutputMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "utils/Prefs.h"

#include <algorithm>

namespace {

// The headphones take at most this many of the file's channels.
constexpr int32_t kMaxHeadphoneChannels = 16;

// Stores the switch as 1 or 0 under the number channelPrefsNumber() gives for this key and
// channel.
void writePlayPrefs(const char* key, uint64_t channel, bool on)
{
    writeChannelPrefsInt(key, channelPrefsNumber(key, int(channel)), on ? 1 : 0);
}

} // namespace

PlaybackManager::PlaybackManager(TessarayOutputMgr* output, uint64_t channel, TessarayDriveDB* driveDb,
                                 PlaybackChannel* host, TSYThreadPool& pool, QObject* parent)
    : QObject(parent)
    , m_channel(channel)
    , m_driveDb(driveDb)
    , m_output(output)
    , m_host(host)
    , m_audioModel(new AudioChannelModel(host->audioStats(), this))
    , m_headphonesAudio(new HeadphonesAudio(HeadphonesAudio::File, m_audioModel))
{
    // The engine repeats its signals on this object's same-named ones.
    m_engine = std::make_unique<TessarayPlaybackMgr>(channel, this, pool);
    // The output may be null; then no timecode changes are forwarded from it.
    if (m_output)
        connect(m_output, &TessarayOutputMgr::currentTimecodeChanged, this, &PlaybackManager::currentTimecodeChanged);
    // The headphone pair depends on both the operator's choice and the file's channel count, so a
    // change of either one runs updateAudioData().
    connect(m_headphonesAudio, &HeadphonesAudio::audioChanged, this, &PlaybackManager::updateAudioData);
    connect(this, &PlaybackManager::numAudioChannelsChanged, this, &PlaybackManager::updateAudioData);
    connect(this, &PlaybackManager::numAudioChannelsChanged, this,
            [this] { m_audioModel->setSizeModel(numAudioChannelsInt()); });
    // One filenameChanged is passed on as twelve other signals, since a new clip can change every
    // one of these values without its own signal being raised. The braced list needs a single
    // member type, so a signal with an argument, such as playlistInTimecodeChanged(bool), cannot
    // join it.
    for (auto follows : {&PlaybackManager::clipInTimecodeChanged, &PlaybackManager::clipOutTimecodeChanged,
                         &PlaybackManager::clipStartPositionChanged, &PlaybackManager::clipEndPositionChanged,
                         &PlaybackManager::clipInPointEnabledChanged, &PlaybackManager::clipOutPointEnabledChanged,
                         &PlaybackManager::playlistPositionChanged, &PlaybackManager::playlistInOutDurationChanged,
                         &PlaybackManager::playlistInPointEnabledChanged,
                         &PlaybackManager::playlistOutPointEnabledChanged,
                         &PlaybackManager::playlistStartPositionChanged, &PlaybackManager::playlistEndPositionChanged})
        connect(this, &PlaybackManager::filenameChanged, this, follows);
    connect(this, &PlaybackManager::filenameChanged, this, &PlaybackManager::onFileNameChanged);
    connect(this, &PlaybackManager::filenameChanged, this, &PlaybackManager::reportFilenameChanged);
    // The tape ID is announced again with every play state, as its property has no other trigger
    // connected here.
    connect(this, &PlaybackManager::playStateChanged, this, &PlaybackManager::tapeIDChanged);
    connect(this, &PlaybackManager::jumpComplete, this, &PlaybackManager::onJumpComplete);
    // Queued: the unload of a reload announces states while it runs.
    connect(this, &PlaybackManager::playStateChanged, this, &PlaybackManager::onReloadUnloaded, Qt::QueuedConnection);
    // Fills the source list before anyone reads it; without clips it holds the playback and
    // playlist timecodes.
    updateTimecodeSources();
}

// Defined here, where the engine's full type is known; the header only declares it, and unique_ptr
// needs the full type to delete it.
PlaybackManager::~PlaybackManager() = default;

void PlaybackManager::setVideoOutput(CompositePreviewHandler* output)
{
    if (output == m_videoOutput)
        return;
    // Held in a QPointer, so it turns null by itself if the channel destroys the preview first.
    m_videoOutput = output;
    emit videoOutputChanged();
}

bool PlaybackManager::isPlaying() const { return m_engine->isPlaying(); }

bool PlaybackManager::isPlaylistLoaded() const { return m_engine->isLoaded(); }

void PlaybackManager::startOutputs() { m_engine->startOutputs(); }

// Stopping the engine's outputs is what gives the card output back; the playlist is not unloaded
// here.
void PlaybackManager::restartPositionTimer() { m_engine->stopOutputs(); }

bool PlaybackManager::isCharacterOverlayEnabled() const { return m_engine->isCharacterOverlayEnabled(); }

// The engine passes the switch to its open output and announces the change itself.
void PlaybackManager::setCharacterOverlayEnabled(bool on)
{
    m_engine->setCharacterOverlayEnabled(on);
    writePlayPrefs(channel_prefs::playCharOut, m_channel, on);
}

bool PlaybackManager::captionsEnabled() const { return m_engine->isCaptionsEnabled(); }

void PlaybackManager::setCaptionsEnabled(bool on)
{
    m_engine->setCaptionsEnabled(on);
    writePlayPrefs(channel_prefs::playCaptions, m_channel, on);
}

bool PlaybackManager::usePsf() const { return m_engine->getUsePsf(); }

void PlaybackManager::setUsePsf(bool on) { m_engine->setUsePsf(on); }

void PlaybackManager::setTransportMode(TransportMode mode)
{
    if (mode == m_transportMode)
        return;
    m_transportMode = mode;
    emit transportModeChanged();
}

void PlaybackManager::setTouchTransport(bool on)
{
    if (on == m_touchTransport)
        return;
    m_touchTransport = on;
    emit touchTransportChanged();
}

void PlaybackManager::setPlaylistPlayBehavior(int behavior) { m_engine->setEndOfClipMode(behavior); }

void PlaybackManager::setPlaylistCueBehavior(int behavior) { m_engine->setClipNavigationMode(behavior); }

bool PlaybackManager::usePlayScrub() const { return m_engine->isScrubAudio(); }

void PlaybackManager::setUsePlayScrub(bool on)
{
    // Compares with the engine's own value, as no copy is kept here, and signals only a real
    // change.
    if (on == m_engine->isScrubAudio())
        return;
    m_engine->setScrubAudio(on);
    emit usePlayScrubChanged();
}

// The engine keeps the choice only while it is loaded; the next load applies it again.
void PlaybackManager::setAudioPlaythrough(bool on)
{
    // Remembered before the loaded check, so a choice made without a playlist is not lost.
    m_audioPlaythrough = on;
    if (!m_engine->isLoaded())
        return;
    if (on)
        m_engine->enableAudioMonitor();
    else
        m_engine->disableAudioMonitor();
}

int PlaybackManager::numAudioChannelsInt() const { return m_engine->getNumAudioChannels(); }

// The headphones take the stereo pair the operator chose; a pair past the file's channels falls
// back to the first pair.
void PlaybackManager::updateAudioData()
{
    // Pair index 2 starts at channel 4. With 6 channels the pair is 4 and 5; with 5 channels the
    // second is -1, as channel 5 does not exist; with 4 channels the pair keeps its default
    // values.
    const int32_t channels = std::min(m_engine->getNumAudioChannels(), kMaxHeadphoneChannels);
    const int32_t first = int32_t(2 * m_headphonesAudio->index());
    TessarayChannelPair pair;
    if (first < channels) {
        pair.first = int16_t(first);
        pair.second = int16_t(first + 1 < channels ? first + 1 : -1);
    }
    if (m_engine->isLoaded())
        m_engine->setAudioMonitorPair(pair);
    // Asks for pair 0 when the chosen pair is incomplete or missing: index 2 needs 6 channels. The
    // test for index 0 leaves a mono file on its single channel and keeps the call from repeating
    // itself through audioChanged, which leads back to this method.
    if (first + 1 >= channels && m_headphonesAudio->index() != 0)
        m_headphonesAudio->update(m_headphonesAudio->source(), 0);
}

void PlaybackManager::updateTimecodeSources()
{
    // The list is rebuilt from the two timecodes that are always offered, so a source of the
    // previous clip cannot linger.
    m_timecodeSources = {TimecodeSourcePlayback, TimecodeSourcePlaylist};
    if (hasClips()) {
        const TessarayPlaylist::TClip current = m_playlist->getClip(m_engine->getCurrentClipIndex());
        // getClip() may give a null clip, so it is tested before it is asked for its time of day.
        if (current && current->hasIrigDatabase())
            m_timecodeSources.push_back(TimecodeSourceIrigClip);
    }
    emit tcSourceChanged();
}

void PlaybackManager::onFileNameChanged()
{
    // Has to run first, because the choice below is made from the list it rebuilds.
    updateTimecodeSources();
    ChannelSpecificSettings* settings = m_host ? m_host->channelSettings() : nullptr;
    if (!settings)
        return;
    CharacterOutputSettings& charOut = *settings->charOut();
    const auto shown = [&](TimecodeSource source) {
        return std::find(m_timecodeSources.begin(), m_timecodeSources.end(), source) != m_timecodeSources.end();
    };
    const bool irig = shown(TimecodeSourceIrigClip);
    // A clip with a recorded time of day always switches the overlay to it, even if the present
    // source is still on offer. Without one, a source still in the list stays; one that is gone,
    // such as the time of day of the previous clip, gives way to the first entry,
    // TimecodeSourcePlayback.
    if (!irig && shown(charOut.tcSource()))
        return;
    charOut.setPlaybackMode(true);
    charOut.setTcSource(irig ? TimecodeSourceIrigClip : m_timecodeSources.front());
}

void PlaybackManager::reportFilenameChanged()
{
    TSY_LOG("Currently playing clip: %s", filename().toLocal8Bit().constData());
}

void PlaybackManager::registerQmlType(const QmlModule& module)
{
    // QML can use the type and its enum but cannot create one, since the constructor needs the
    // channel, its output and the thread pool.
    module.uncreatable<PlaybackManager>("PlaybackManager");
}
