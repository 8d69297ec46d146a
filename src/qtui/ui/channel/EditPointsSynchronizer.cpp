/*
 * Keeps the length between a channel's in and out points equal to the length between the remote
 * deck's points: once three of the four are known, the remaining one is computed from them.
 * Changes arrive from the deck, from the insert settings or from the playlist, pass the
 * isSyncInactive() gate, and then one of the set...Duration methods writes the dependent point.
 * Insert capture works on the insert settings, other states on the playlist. Points sent to the
 * deck are queued, so that its report of them is not taken for a new edit.
 */
#include "qtui/ui/channel/EditPointsSynchronizer.h"

#include "qtui/ui/channel/InsertDeck.h"
#include "qtui/ui/channel/InsertEditChannel.h"
#include "settings/InsertModeSettings.h"
#include "utils/TessarayTimecode.h"

#include <algorithm>

// Out minus in, counted in frames at the given base: at base 25, an in of 4 s (100 frames) and an
// out of 10 s (250 frames) give 150.
uint32_t remoteDurationFrames(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out, int32_t base)
{
    TessarayTimecode t(out, base);
    const uint32_t n = TessarayTimecode(in, base).toFrames(base);
    if (n != 0)
        t.subtractFrames(n, base);
    return t.toFrames(base);
}

namespace {

// A preset of the value the deck already holds would only echo back.
bool sameTimecode(const TessarayTimecodeValue& held, const TessarayTimecode& wanted, int32_t base)
{
    return TessarayTimecode(held, base).toFrames(base) == wanted.toFrames(base);
}

} // namespace

EditPointsSynchronizer::EditPointsSynchronizer(InsertEditChannel& channel, QObject* parent)
    : QObject(parent), m_channel(channel)
{
    if (InsertModeSettings* insert = channel.insertModeSettings()) {
        connect(insert, &InsertModeSettings::inVideoChanged, this, &EditPointsSynchronizer::onInInsertModeChanged);
        connect(insert, &InsertModeSettings::outVideoChanged, this, &EditPointsSynchronizer::onOutInsertModeChanged);
    }
}

void EditPointsSynchronizer::attachDeck(InsertDeck& deck)
{
    // A unique connection keeps a repeated attach of the same deck from running the handlers
    // twice. The handlers read m_channel.deck(), not the sender.
    connect(&deck, &InsertDeck::inPointChanged, this, &EditPointsSynchronizer::onRemoteInChanged, Qt::UniqueConnection);
    connect(&deck, &InsertDeck::outPointChanged, this, &EditPointsSynchronizer::onRemoteOutChanged,
            Qt::UniqueConnection);
}

// The deck test comes first because the others matter only with a deck, and because every handler
// dereferences deck() on the strength of this result.
bool EditPointsSynchronizer::isSyncInactive() const
{
    // While an insert runs its points stay as they were when it started.
    return !m_channel.deck() || !m_channel.hasPlayback() || m_channel.insertStarted() || !m_channel.pageOnTop() || !(m_channel.playingBack() || m_channel.insertCapture()) ||
           !m_channel.rs422Master();
}

bool EditPointsSynchronizer::localInSet() const
{
    // insertCapture() must imply that insert settings exist: they are dereferenced here without a
    // test.
    return m_channel.insertCapture() ? m_channel.insertModeSettings()->inVideoSet() : m_channel.playlistInPointEnabled();
}

bool EditPointsSynchronizer::localOutSet() const
{
    return m_channel.insertCapture() ? m_channel.insertModeSettings()->outVideoSet()
                                     : m_channel.playlistOutPointEnabled();
}

uint32_t EditPointsSynchronizer::localDuration() const
{
    if (m_channel.insertCapture())
        return m_channel.insertModeSettings()->durationTimecode().toFrames();
    const uint32_t start = m_channel.playlistStartPosition();
    const uint32_t end = m_channel.playlistEndPosition();
    // The positions are unsigned, so a reversed pair would wrap to a huge length; it counts as 0,
    // and the deck's computed point then equals its other point.
    return end > start ? end - start : 0;
}

uint32_t EditPointsSynchronizer::remoteDuration() const
{
    const InsertDeck& deck = *m_channel.deck();
    return remoteDurationFrames(deck.inPoint(), deck.outPoint(), deck.timecodeBase());
}

// Counts back from the deck's out point: out at frame 1000 and a local length of 150 put the in
// point at 850.
void EditPointsSynchronizer::setRemoteInFromLocalDuration()
{
    InsertDeck& deck = *m_channel.deck();
    const int32_t base = deck.timecodeBase();
    TessarayTimecode t(deck.outPoint(), base);
    if (const uint32_t n = localDuration())
        t.subtractFrames(n, base);
    // inSet() is tested as well because an unset point may still hold a matching timecode, and
    // then the preset is needed.
    if (deck.hasMaster() && !(deck.inSet() && sameTimecode(deck.inPoint(), t, base))) {
        deck.presetIn(t.value());
        // Queued as a frame count, the form in which isOwnPresetComingBack() compares the deck's
        // report.
        m_inPresets.push_back(t.toFrames(base));
    }
}

void EditPointsSynchronizer::setRemoteOutFromLocalDuration()
{
    InsertDeck& deck = *m_channel.deck();
    const int32_t base = deck.timecodeBase();
    TessarayTimecode t(deck.inPoint(), base);
    if (const uint32_t n = localDuration())
        t.addFrames(n, base);
    if (deck.hasMaster() && !(deck.outSet() && sameTimecode(deck.outPoint(), t, base))) {
        deck.presetOut(t.value());
        m_outPresets.push_back(t.toFrames(base));
    }
}

void EditPointsSynchronizer::setLocalInFromRemoteDuration()
{
    const int64_t span = remoteDuration();
    const int64_t length = m_channel.playlistDuration();
    const int64_t out = m_channel.playlistEndPosition();
    // Signed 64-bit arithmetic lets the result go below zero, which shows that the deck's length
    // does not fit before the out point.
    int64_t in = out - span;
    if (in < 0) {
        // The out point moves later to make room, up to the last frame. With out 50, span 80 and
        // length 200, in would be -30, so the points become 0 and 80; with length 60 they become 0
        // and 59.
        m_channel.setPlaylistOutPoint(uint32_t(std::max<int64_t>(0, std::min(span, length - 1))));
        in = 0;
    }
    m_channel.setPlaylistInPoint(uint32_t(in));
}

void EditPointsSynchronizer::setLocalOutFromRemoteDuration()
{
    const int64_t span = remoteDuration();
    const int64_t length = m_channel.playlistDuration();
    const int64_t in = m_channel.playlistStartPosition();
    int64_t out = in + span;
    // The mirror case at the clip's end: with in 150, span 80 and length 200, out would be 230, so
    // in moves to 119 and out to 199. A span as long as the clip or longer gives the whole clip.
    if (length - 1 < out) {
        m_channel.setPlaylistInPoint(uint32_t(span < length ? length - span - 1 : 0));
        out = std::max<int64_t>(0, length - 1);
    }
    m_channel.setPlaylistOutPoint(uint32_t(out));
}

void EditPointsSynchronizer::setInsertInFromRemoteDuration()
{
    InsertModeSettings& insert = *m_channel.insertModeSettings();
    // Unlike the playlist case, the out point is not moved: out 50 with a deck length of 80 gives
    // in 0, and the insert stays 50 frames long.
    const int64_t in = int64_t(insert.outVideoFrames()) - int64_t(remoteDuration());
    // Straight to this channel: a gang's members have decks of their own.
    insert.setInVideoFrames(uint32_t(std::max<int64_t>(0, in)), true, false);
}

void EditPointsSynchronizer::setInsertOutFromRemoteDuration()
{
    InsertModeSettings& insert = *m_channel.insertModeSettings();
    insert.setOutVideoFrames(insert.inVideoFrames() + remoteDuration(), true, false);
}

bool EditPointsSynchronizer::isOwnPresetComingBack(std::deque<uint32_t>& presets,
                                                   const TessarayTimecodeValue& reported, int32_t base)
{
    const auto sent = std::find(presets.begin(), presets.end(), TessarayTimecode(reported, base).toFrames(base));
    if (sent == presets.end())
        return false;
    // Older entries go with the match, since a newer preset has overtaken them. With 850, 900 and
    // 950 queued, a report of 900 leaves only 950, and a later 850 counts as an outside change.
    presets.erase(presets.begin(), sent + 1);
    return true;
}

void EditPointsSynchronizer::onRemoteInChanged()
{
    if (isSyncInactive() || !m_channel.deck()->inSet())
        return;
    if (isOwnPresetComingBack(m_inPresets, m_channel.deck()->inPoint(), m_channel.deck()->timecodeBase()))
        return;
    const bool remoteOut = m_channel.deck()->outSet();
    const bool in = localInSet();
    const bool out = localOutSet();
    const bool insert = m_channel.insertCapture();
    // Two complete local points win over the deck's old out point, which is moved to keep the
    // local length. With fewer than three known points nothing is written.
    if (in && out)
        setRemoteOutFromLocalDuration();
    else if (in && remoteOut)
        insert ? setInsertOutFromRemoteDuration() : setLocalOutFromRemoteDuration();
    else if (out && remoteOut)
        insert ? setInsertInFromRemoteDuration() : setLocalInFromRemoteDuration();
}

void EditPointsSynchronizer::onRemoteOutChanged()
{
    if (isSyncInactive() || !m_channel.deck()->outSet())
        return;
    if (isOwnPresetComingBack(m_outPresets, m_channel.deck()->outPoint(), m_channel.deck()->timecodeBase()))
        return;
    const bool remoteIn = m_channel.deck()->inSet();
    const bool in = localInSet();
    const bool out = localOutSet();
    const bool insert = m_channel.insertCapture();
    // Here the deck's length wins even when both local points are set: deck 1000 to 1200 with
    // local in 100 moves local out from 250 to 300.
    if (remoteIn && in)
        insert ? setInsertOutFromRemoteDuration() : setLocalOutFromRemoteDuration();
    else if (!(in && out)) {
        if (remoteIn && out)
            insert ? setInsertInFromRemoteDuration() : setLocalInFromRemoteDuration();
    } else {
        // Reached only while the deck has no in point, so it is derived from the local length.
        setRemoteInFromLocalDuration();
    }
}

// The operator moved one local point (`in` or out); `otherSet` tells whether the other local point
// is set, `fromDeck` writes that other point from the deck's duration. A moved in point prefers the
// deck's duration, a moved out point the local one.
void EditPointsSynchronizer::onLocalPoint(bool in, bool otherSet, void (EditPointsSynchronizer::*fromDeck)())
{
    const InsertDeck& deck = *m_channel.deck();
    if (deck.inSet()) {
        // With the deck at 1000 to 1200 and the local points at 100 and 250, moving the in point
        // to 100 sets local out to 300, while moving the out point to 250 sets the deck's out to
        // 1150.
        if (deck.outSet() && (in || !otherSet))
            (this->*fromDeck)();
        else if (otherSet)
            setRemoteOutFromLocalDuration();
    } else if (deck.outSet() && otherSet) {
        setRemoteInFromLocalDuration();
    }
}

void EditPointsSynchronizer::onLocalInChanged(bool byUser)
{
    // Changes not flagged as the user's stop here, so a point moved by the program does not set
    // off another adjustment.
    if (!isSyncInactive() && byUser && m_channel.playlistInPointEnabled())
        onLocalPoint(true, m_channel.playlistOutPointEnabled(), &EditPointsSynchronizer::setLocalOutFromRemoteDuration);
}

void EditPointsSynchronizer::onLocalOutChanged(bool byUser)
{
    if (!isSyncInactive() && byUser && m_channel.playlistOutPointEnabled())
        onLocalPoint(false, m_channel.playlistInPointEnabled(), &EditPointsSynchronizer::setLocalInFromRemoteDuration);
}

void EditPointsSynchronizer::onInInsertModeChanged(bool byUser)
{
    // Dereferenced before the gate: the constructor connects this slot only when the channel has
    // insert settings.
    const InsertModeSettings& insert = *m_channel.insertModeSettings();
    if (!isSyncInactive() && byUser && insert.inVideoSet())
        onLocalPoint(true, insert.outVideoSet(), &EditPointsSynchronizer::setInsertOutFromRemoteDuration);
}

void EditPointsSynchronizer::onOutInsertModeChanged(bool byUser)
{
    const InsertModeSettings& insert = *m_channel.insertModeSettings();
    if (!isSyncInactive() && byUser && insert.outVideoSet())
        onLocalPoint(false, insert.inVideoSet(), &EditPointsSynchronizer::setInsertInFromRemoteDuration);
}
