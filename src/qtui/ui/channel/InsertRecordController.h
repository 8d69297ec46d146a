#pragma once
// One insert edit of a channel against its remote deck, which feeds the channel's input while
// the clip the channel plays is overwritten in place. start() prerolls the local playback and
// the deck together; once the deck has cued, both play; when the deck reports PLAY the record
// side is armed with the deck's in-to-out range as an edit-list take triggered by the deck's
// timecode; near the in point the preview switches from the playback (PB) to the input (E-E);
// at the out point, or when the operator stops, everything stops, the local playback waits at
// the out point and the deck is cued back to it.
//
// A stop ends the whole run: whatever the deck reports afterwards (the end of the preroll cue,
// PLAY) starts nothing. The run's in and out points are the channel's insert points, as frames
// from the clip's first frame. The channel owns the controller; QML reads `started` and calls
// finish(). GUI thread only.

#include <QMetaObject>
#include <QObject>

#include <vector>

class InsertDeck;
class InsertEditChannel;

class InsertRecordController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool started READ started NOTIFY stateChanged)

public:
    // `channel` outlives the controller; `parent` is the channel's QObject.
    InsertRecordController(InsertEditChannel& channel, QObject* parent);

    // Begins a run (previewOnly: a rehearsal that records nothing); false, with nothing done,
    // when the channel lacks its record side, its playback or its deck, or a run is on.
    bool start(bool previewOnly);
    bool started() const { return m_started; }

public slots:
    void finish();

private slots:
    void play();
    void onInPointReached();
    void onRemotePlaybackStarted();
    void switchToPB();
    void switchToEE();
    void remoteRecordStopped();
    void cueToOutPoint();

signals:
    void stateChanged();

private:
    void dropRunConnections();
    // Ends the run once the out point's frame has gone by.
    void onOutPointReached();
    // Once the deck has reached its out point: its timecode has moved on past it.
    bool deckPastOut() const;

    InsertEditChannel& m_channel;
    InsertDeck* m_deck = nullptr;
    bool m_started = false;
    bool m_previewOnly = false;
    // The connections of the run, made by start() and play(), all removed by finish().
    std::vector<QMetaObject::Connection> m_run;
    QMetaObject::Connection m_waitForPlay;
    QMetaObject::Connection m_playbackStarted;
    QMetaObject::Connection m_inPoint;
    QMetaObject::Connection m_waitForStop;
};
