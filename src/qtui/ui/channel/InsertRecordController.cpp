#include "qtui/ui/channel/InsertRecordController.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/channel/InsertDeck.h"
#include "qtui/ui/channel/InsertEditChannel.h"
#include "settings/InsertModeSettings.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

InsertRecordController::InsertRecordController(InsertEditChannel& channel, QObject* parent)
    : QObject(parent), m_channel(channel)
{
}

bool InsertRecordController::start(bool previewOnly)
{
    InsertDeck* deck = m_channel.deck();
    if (!m_channel.hasCapture() || !m_channel.hasPlayback() || !deck || m_started)
        return false;
    m_deck = deck;
    m_previewOnly = previewOnly;
    if (m_channel.showRemoteRecorder() || !m_channel.pbPreview()) {
        m_channel.setShowRemoteRecorder(false);
        m_channel.setPbPreview(true);
    }
    m_started = true;
    emit stateChanged();

    if (m_channel.playbackSpeed() != 1.0f)
        m_channel.setPlaybackSpeed(1.0f);
    if (m_channel.playDirection() != 1)
        m_channel.setPlayDirection(1);
    const InsertModeSettings& insert = *m_channel.insertModeSettings();
    const int64_t inFrame = insert.inVideoFrames();
    const unsigned prerollSeconds = deck->prerollSeconds();
    const int64_t prerollFrame = std::max<int64_t>(0, inFrame - int64_t(insert.timebase()) * prerollSeconds);
    m_channel.jumpToPlaylistFrame(int32_t(prerollFrame));
    TSY_LOG("%s: local preroll %d seconds, in point frame = %d, preroll to frame = %d\n",
            "InsertRecordController::start", int(prerollSeconds), int(inFrame), int(prerollFrame));

    // Every status change until the deck has cued for the preroll.
    m_waitForPlay = connect(deck, &InsertDeck::statusChanged, this, &InsertRecordController::play);
    deck->preroll();
    return true;
}

void InsertRecordController::play()
{
    // Only a run still waiting for its preroll goes on; a stopped run never plays again.
    if (!m_started || !m_deck) {
        disconnect(m_waitForPlay);
        return;
    }
    InsertDeck& deck = *m_deck;
    if (deck.hasMaster() && deck.cueing() && deck.pendingCue() == InsertDeck::PrerollCue)
        return;
    disconnect(m_waitForPlay);
    if (!m_previewOnly) {
        m_playbackStarted =
            connect(&deck, &InsertDeck::playbackStarted, this, &InsertRecordController::onRemotePlaybackStarted);
        m_inPoint = connect(&deck, &InsertDeck::inPointReached, this, &InsertRecordController::onInPointReached);
    }
    m_run.push_back(connect(&deck, &InsertDeck::inPointReached, this, &InsertRecordController::switchToEE));
    m_run.push_back(connect(&deck, &InsertDeck::outPointReached, this, &InsertRecordController::onOutPointReached));
    TSY_LOG("%s: start remote and local playback\n", "InsertRecordController::play");
    m_channel.play();
    if (deck.hasMaster())
        deck.play();
    deck.setInsertRunning(true);
}

void InsertRecordController::onRemotePlaybackStarted()
{
    TSY_LOG("%s: remote playback started, current TC = %s, starting EDL record\n",
            "InsertRecordController::onRemotePlaybackStarted", m_deck->currentTimecodeText().toUtf8().constData());
    disconnect(m_playbackStarted);
    // The deck's OUT is the last frame to insert; the capture's segment ends before its out.
    const int32_t base = m_deck->timecodeBase();
    TessarayTimecode end(m_deck->outPoint(), base);
    end.addFrames(1, base);
    const TessarayEDLSegment segment(m_deck->inPoint(), end.value(), 0);
    m_channel.recordSegment(segment, TimecodeSourceRs422);
}

// The out point's frame is inserted too, and the capture's segment ends at the first frame past
// it: the run, and the deck, stop once the deck's timecode has moved on past OUT (a rehearsal,
// which records nothing, at once).
void InsertRecordController::onOutPointReached()
{
    if (m_previewOnly || deckPastOut())
        return finish();
    m_run.push_back(connect(m_deck, &InsertDeck::currentTimecodeChanged, this, [this] {
        if (deckPastOut())
            finish();
    }));
}

// The deck reported its out point reached, so a timecode other than OUT is past it.
bool InsertRecordController::deckPastOut() const
{
    const TessarayTimecodeValue current = m_deck->currentTimecode();
    const TessarayTimecodeValue out = m_deck->outPoint();
    return std::tie(current.hours, current.minutes, current.seconds, current.frames) !=
           std::tie(out.hours, out.minutes, out.seconds, out.frames);
}

void InsertRecordController::onInPointReached()
{
    disconnect(m_inPoint);
    m_channel.setPbPreview(false);
}

void InsertRecordController::switchToPB() { m_channel.setPbPreview(true); }

void InsertRecordController::switchToEE() { m_channel.setPbPreview(false); }

void InsertRecordController::dropRunConnections()
{
    for (const QMetaObject::Connection& connection : m_run)
        disconnect(connection);
    m_run.clear();
    // A stop before the preroll ended, or before the deck reported PLAY, leaves these waiting:
    // the deck's next report must neither roll the run nor arm the record.
    disconnect(m_waitForPlay);
    disconnect(m_playbackStarted);
    disconnect(m_inPoint);
}

void InsertRecordController::finish()
{
    dropRunConnections();
    if (m_channel.hasCapture() && !m_channel.pbPreview())
        switchToPB();
    if (m_channel.hasPlayback()) {
        m_channel.pause();
        cueToOutPoint();
    }
    if (!m_deck)
        m_deck = m_channel.deck();
    if (InsertDeck* deck = m_deck) {
        disconnect(m_waitForStop);
        m_waitForStop = connect(deck, &InsertDeck::statusChanged, this, &InsertRecordController::remoteRecordStopped);
        if (deck->hasMaster())
            deck->stop();
        deck->setInsertRunning(false);
        // The deck parks at the out point.
        if (deck->hasMaster())
            deck->goToTimecode(deck->outPoint());
    }
    if (m_started) {
        m_started = false;
        emit stateChanged();
    }
}

void InsertRecordController::remoteRecordStopped()
{
    if (m_deck->hasMaster() && m_deck->playing())
        return;
    disconnect(m_waitForStop);
    m_deck->clearReachedLatches();
}

void InsertRecordController::cueToOutPoint()
{
    if (!m_channel.hasPlayback() || !m_channel.hasPlaylist())
        return;
    m_channel.jumpToPlaylistFrame(int32_t(m_channel.insertModeSettings()->outVideoFrames()));
    m_channel.pause();
}
