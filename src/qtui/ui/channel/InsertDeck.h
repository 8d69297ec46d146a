#pragma once
// The external deck of a channel that is RS-422 master, as its insert recording and its
// edit-points synchronizer use it: the deck's in and out points, its play and cue status, the
// cue the deck is doing, and the commands they send it. The channel's remote deck controller
// stands behind it; without a deck-control master every command is ignored and the status reads
// false. The signals reach the GUI thread queued when the deck's thread emits them.

#include "utils/TessarayTimecode.h"

#include <QObject>
#include <QString>

#include <cstdint>

class InsertDeck : public QObject {
    Q_OBJECT

public:
    // What the deck is cueing for.
    enum PendingCue { NoCue = 0, PrerollCue = 1, GoToTimecodeCue = 2 };

    using QObject::QObject;
    ~InsertDeck() override;

    virtual bool hasMaster() const = 0;
    // The deck's CUE status (cueing) and PLAY status.
    virtual bool cueing() const = 0;
    virtual bool playing() const = 0;
    virtual int pendingCue() const = 0;
    // While set, the deck's in and out points are detected without its AUTO EDIT status.
    virtual void setInsertRunning(bool running) = 0;
    // The in-point-reached and out-point-reached latches, so that both fire again.
    virtual void clearReachedLatches() = 0;
    virtual unsigned prerollSeconds() const = 0;
    // PREROLL, cueing for the preroll.
    virtual void preroll() = 0;
    // PLAY; STOP, with the shuttle speed back to 0.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Cueing to go to a timecode: CUE UP WITH DATA, sent only while the master's port is open.
    virtual void goToTimecode(const TessarayTimecodeValue& timecode) = 0;
    // IN PRESET and OUT PRESET.
    virtual void presetIn(const TessarayTimecodeValue& timecode) = 0;
    virtual void presetOut(const TessarayTimecodeValue& timecode) = 0;

    virtual bool inSet() const = 0;
    virtual bool outSet() const = 0;
    virtual TessarayTimecodeValue inPoint() const = 0;
    virtual TessarayTimecodeValue outPoint() const = 0;
    // The channel's timecode base that the deck's points are counted at; 0 when unknown.
    virtual int32_t timecodeBase() const = 0;
    virtual QString currentTimecodeText() const = 0;
    virtual TessarayTimecodeValue currentTimecode() const = 0;

signals:
    void statusChanged();
    void playbackStarted();
    // 15 frames before the in point, and at the out point.
    void inPointReached();
    void outPointReached();
    void inPointChanged();
    void outPointChanged();
    void currentTimecodeChanged();
};
