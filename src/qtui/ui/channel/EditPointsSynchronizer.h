#pragma once
// Keeps a channel's in and out points and its remote deck's the same length while the channel
// works against the deck as RS-422 master: the channel's points are the playlist's while it plays
// back and the insert points while it insert-records. Whenever the operator sets one point and
// the other side already has what it needs, the missing or stale point is computed from the
// other side's duration and written: on the deck as IN or OUT PRESET, or locally.
//
// Nothing happens unless the channel's page is on top, the channel plays back or insert-records,
// and its RS-422 role is master; a change dropped then is not replayed later. Local changes count
// only when the operator made them (byUser), and every local write here is made as the program,
// so the writes never come back as changes. A preset makes the deck report its new point; that
// report is this synchronizer's own write coming back, not a change, and is passed over, even when
// the operator has set another point on the deck meanwhile. GUI thread only.

#include <QObject>

#include <cstdint>
#include <deque>

class InsertDeck;
class InsertEditChannel;
struct TessarayTimecodeValue;

// Remote out minus remote in as frames at `base`, wrapping below midnight to the end of the day
// (no +1 of an inclusive count).
uint32_t remoteDurationFrames(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out, int32_t base);

class EditPointsSynchronizer : public QObject {
    Q_OBJECT

public:
    // `channel` outlives the synchronizer; `parent` is the channel's QObject.
    EditPointsSynchronizer(InsertEditChannel& channel, QObject* parent);

    // Follows the deck's point changes; the channel calls it when its deck is attached.
    void attachDeck(InsertDeck& deck);

public slots:
    void onRemoteInChanged();
    void onRemoteOutChanged();
    void onLocalInChanged(bool byUser);
    void onLocalOutChanged(bool byUser);
    void onInInsertModeChanged(bool byUser);
    void onOutInsertModeChanged(bool byUser);

private:
    bool isSyncInactive() const;
    bool localInSet() const;
    bool localOutSet() const;
    uint32_t localDuration() const;
    uint32_t remoteDuration() const;

    void setRemoteInFromLocalDuration();
    void setRemoteOutFromLocalDuration();
    void setLocalInFromRemoteDuration();
    void setLocalOutFromRemoteDuration();
    void setInsertInFromRemoteDuration();
    void setInsertOutFromRemoteDuration();
    void onLocalPoint(bool in, bool otherSet, void (EditPointsSynchronizer::*fromDeck)());
    // True when the deck's reported point is one this synchronizer preset and the deck has not
    // reported yet; that preset and the ones before it are then done with.
    static bool isOwnPresetComingBack(std::deque<uint32_t>& presets, const TessarayTimecodeValue& reported,
                                      int32_t base);

    InsertEditChannel& m_channel;
    // The presets sent and not reported back, as frames at the deck's base.
    std::deque<uint32_t> m_inPresets;
    std::deque<uint32_t> m_outPresets;
};
