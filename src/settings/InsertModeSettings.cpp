/*
 * Turns writes of edit points and insert switches into stored state and Qt signals that lead to
 * needUpdate. The offsets are the stored truth; texts and timecodes are worked out on demand from
 * them, the restripe timecode and the start timecode's timebase. A mark that rises or falls runs
 * through inOutChanged into updateReady, which connects the forwards to needUpdate when the edit
 * becomes ready and cuts them when it no longer is. The in and out points share their storing and
 * clearing code, steered by a VideoPoint table for video and by references for audio.
 */
#include "settings/InsertModeSettings.h"

#include "settings/EditPointGang.h"
#include "settings/InsertAudioRoutingModel.h"

namespace {

// Drop-frame numbering belongs to the nominal bases of 29.97 and 59.94 frames per second; at a
// base such as 25 the flag has to stay off.
bool dropFrameBase(int32_t base)
{
    return base == 30 || base == 60;
}

// A frame count as a timecode of less than a day.
TessarayTimecode withinDay(uint32_t frames, bool dropFrame, int32_t base)
{
    TessarayTimecode timecode(frames, dropFrame, base);
    timecode.hours %= 24;
    return timecode;
}

} // namespace

// The initialisers are positional and must follow the field order of VideoPoint. Both tables have
// the same member types, so an out member placed in this one would compile and move the wrong
// point.
const InsertModeSettings::VideoPoint InsertModeSettings::kInVideo = {
    &InsertModeSettings::m_inVideoFrames, &InsertModeSettings::m_inVideoMark, &InsertModeSettings::inVideoSetChanged,
    &InsertModeSettings::inVideoChanged,  &EditPointGang::setInsertInPoint,  &EditPointGang::clearInsertInPoint,
};
const InsertModeSettings::VideoPoint InsertModeSettings::kOutVideo = {
    &InsertModeSettings::m_outVideoFrames, &InsertModeSettings::m_outVideoMark, &InsertModeSettings::outVideoSetChanged,
    &InsertModeSettings::outVideoChanged,  &EditPointGang::setInsertOutPoint,  &EditPointGang::clearInsertOutPoint,
};

InsertModeSettings::InsertModeSettings(QObject* parent)
    : QObject(parent), m_routing(new InesertAudioRoutingModel(this))
{
    // Queued, so that the record side takes the accepted mapping once the page's edit is over.
    connect(m_routing, &InesertAudioRoutingModel::dataChanged, this, &InsertModeSettings::needUpdate,
            Qt::QueuedConnection);
    // reset leaves the preroll alone, so this default lasts until setPreroll replaces it.
    m_preroll.seconds = 4;
    reset(-1, -1);
}

// Keeps the connection handles so that reset can cut exactly these relays and leave outside
// listeners connected. The list must be empty on entry, or each relay would run twice.
void InsertModeSettings::connectReadiness()
{
    auto relay = [this](auto signal, auto slot) { m_readinessRelays.push_back(connect(this, signal, this, slot)); };
    relay(&InsertModeSettings::inOutChanged, &InsertModeSettings::updateReady);
    for (auto markChanged : {&InsertModeSettings::inVideoSetChanged, &InsertModeSettings::outVideoSetChanged,
                             &InsertModeSettings::inAudioSetChanged, &InsertModeSettings::outAudioSetChanged})
        relay(markChanged, &InsertModeSettings::inOutChanged);
    for (auto editChanged : {&InsertModeSettings::assembleChanged, &InsertModeSettings::audioActiveChanged,
                             &InsertModeSettings::videoActiveChanged}) {
        // Slots run in the order they were connected, so readiness is already up to date when
        // needUpdate goes out. This needUpdate is sent whether or not the edit is ready.
        relay(editChanged, &InsertModeSettings::updateReady);
        relay(editChanged, &InsertModeSettings::needUpdate);
    }
}

void InsertModeSettings::disconnectAll(std::vector<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : connections)
        disconnect(connection);
    connections.clear();
}

void InsertModeSettings::reset(int, int)
{
    // Must come before the clearing: clearing an unset point raises its mark for a moment, which
    // would otherwise run through updateReady. The forwards of a ready edit are still connected
    // here, so clearing a nonzero offset still emits needUpdate.
    disconnectAll(m_readinessRelays);
    clearIn();
    clearOut();
    // From here on the members are written directly, not through their setters, so no change
    // signals fire for them.
    m_useSrcTC = false;
    m_insertTC = false;
    m_filePath.clear();
    m_fileLoaded = false;
    m_ready = false;
    disconnectAll(m_readyForwards);
    m_audioActive = true;
    m_videoActive = true;
    connectReadiness();
}

void InsertModeSettings::updateReady()
{
    // The out point is not required. The loaded flag has no signal, so a file loaded after the in
    // point was marked counts only when a mark or an active switch next changes.
    const bool ready = (m_videoActive || m_audioActive) && m_inVideoMark && m_fileLoaded;
    // Besides avoiding needless signals, this return keeps the forwards from being connected a
    // second time while the edit stays ready.
    if (ready == m_ready)
        return;
    m_ready = ready;
    if (ready) {
        auto forward = [this](auto signal) {
            m_readyForwards.push_back(connect(this, signal, this, &InsertModeSettings::needUpdate));
        };
        forward(&InsertModeSettings::inVideoChanged);
        forward(&InsertModeSettings::outVideoChanged);
        forward(&InsertModeSettings::inAudioChanged);
        forward(&InsertModeSettings::outAudioChanged);
        forward(&InsertModeSettings::useSrcTCChanged);
        forward(&InsertModeSettings::insertTCChanged);
        forward(&InsertModeSettings::insertCCChanged);
        emit needUpdate();
    } else {
        disconnectAll(m_readyForwards);
    }
    emit readyChanged();
}

bool InsertModeSettings::insertDropFrame() const
{
    return m_start.dropFrame && dropFrameBase(timebase());
}

// Reduces the offset to less than a day, then adds it to the restripe timecode. At base 25 a day
// has 2,160,000 frames, so offset 2,160,005 counts as 5 and reads 01:00:00:05 from a restripe of
// 01:00:00:00.
QString InsertModeSettings::pointText(uint32_t frames) const
{
    const uint32_t offset = withinDay(frames, insertDropFrame(), timebase()).toFrames(timebase());
    TessarayTimecode point = m_restripe;
    if (offset != 0)
        point.addFrames(offset, point.tcBase);
    return QString::fromStdString(point.toString());
}

QString InsertModeSettings::inOutDuration() const
{
    // The out frame itself is not counted: in 100 and out 350 give 250 frames, ten seconds at base
    // 25. The length reads zero until both points count as set.
    const uint32_t count = inVideoSet() && outVideoSet() ? m_outVideoFrames - m_inVideoFrames : 0;
    return QString::fromStdString(withinDay(count, insertDropFrame(), timebase()).toString());
}

QString InsertModeSettings::preroll() const
{
    TessarayTimecode text;
    text.value() = m_preroll;
    return QString::fromStdString(text.toString());
}

void InsertModeSettings::setPreroll(const TessarayTimecodeValue& preroll)
{
    m_preroll = preroll;
    emit prerollChanged();
}

QString InsertModeSettings::endTC(const QString& duration) const
{
    TessarayTimecode parsed;
    (void)parsed.fromString(duration.toStdString()); // another length counts as zero
    const int32_t base = m_restripe.tcBase;
    // Only the four parsed fields are used, recounted at the restripe base. At base 25,
    // 00:00:10:00 becomes 250 frames, which moves 01:00:00:00 to 01:00:10:00.
    const TessarayTimecode length(parsed.hours, parsed.minutes, parsed.seconds, parsed.frames,
                                  m_restripe.dropFrame && dropFrameBase(base), base);
    TessarayTimecode end = m_restripe;
    end.addFrames(length.toFrames(base), base);
    return QString::fromStdString(end.toString());
}

void InsertModeSettings::setRestripeTC(const QString& text)
{
    const std::string wanted = text.toStdString();
    // The base is compared as well, because the same digits stand for a different frame count once
    // the timebase has changed.
    if (wanted == m_restripe.toString() && m_restripe.tcBase == timebase())
        return;
    TessarayTimecode parsed;
    parsed.tcBase = timebase();
    if (parsed.fromString(wanted) != TSY_OK)
        parsed = TessarayTimecode(0, 0, 0, 0, false, timebase());
    parsed.isDropFrame(); // the drop flag only holds at bases 30 and 60
    m_restripe = parsed;
    // The offsets have not moved, but their texts are built on the restripe timecode and have to
    // be read again. In a ready edit both signals also reach needUpdate.
    emit inVideoChanged(true);
    emit outVideoChanged(true);
    emit restripeTCChanged();
}

void InsertModeSettings::setStartTimecode(const TessarayTimecode& start)
{
    // Stored first because setRestripeTC parses at timebase(), which reads m_start; the other
    // order would parse the text at the old base.
    m_start = start;
    setRestripeTC(QString::fromStdString(start.toString()));
}

void InsertModeSettings::setDropFrame(bool dropFrame)
{
    if (dropFrame == m_start.dropFrame)
        return;
    // At base 25 a written true is stored as false and still announced, so a bound control can
    // read the real value back.
    m_start.dropFrame = dropFrame && dropFrameBase(timebase());
    emit dropFrameChanged();
}

void InsertModeSettings::setVideoPoint(const VideoPoint& point, uint32_t frames, bool ignoreGang, bool byUser)
{
    // With a gang the write is only handed on: nothing is stored here and byUser is dropped. A
    // call that is to store the point in this object must pass ignoreGang as true, or it goes to
    // the gang again.
    if (m_gang && !ignoreGang)
        return (m_gang->*point.toGang)(frames);
    // An equal offset is skipped only if the point already counts as set. Offsets start at 0, so
    // marking frame 0 on an unset point must still get through.
    if (frames == this->*point.frames && pointCounts(this->*point.mark))
        return;
    storeVideoPoint(point, frames, byUser);
}

void InsertModeSettings::storeVideoPoint(const VideoPoint& point, uint32_t frames, bool byUser)
{
    // The offset is written before any signal, since a new mark can make the edit ready and emit
    // needUpdate at once. The changed signal below then reaches needUpdate again through the
    // forwards just connected.
    this->*point.frames = frames;
    if (!(this->*point.mark)) {
        this->*point.mark = true;
        emit(this->*point.markChanged)();
    }
    emit(this->*point.changed)(byUser);
}

void InsertModeSettings::setInVideoFrames(uint32_t frames, bool ignoreGang, bool byUser)
{
    setVideoPoint(kInVideo, frames, ignoreGang, byUser);
}

void InsertModeSettings::setOutVideoFrames(uint32_t frames, bool ignoreGang, bool byUser)
{
    setVideoPoint(kOutVideo, frames, ignoreGang, byUser);
}

// Converts an absolute timecode to an offset: at base 25 with a restripe of 01:00:00:00 (90,000
// frames), 01:00:02:00 is 90,050 frames and gives 50. The timecode takes the restripe's drop flag
// where its base allows it, so both sides are counted alike. Timecodes in time mode are not
// shifted, and IRIG ones give offset 0.
void InsertModeSettings::setVideoPointFromTimecode(const VideoPoint& point, const TessarayTimecode& timecode)
{
    TessarayTimecode offset = timecode;
    offset.dropFrame = dropFrameBase(offset.tcBase) && m_restripe.dropFrame;
    const bool restripeIsZero = m_restripe.hours == 0 && m_restripe.minutes == 0 && m_restripe.seconds == 0 &&
                                m_restripe.frames == 0;
    if (!offset.timeMode && !restripeIsZero)
        offset.subtractFrames(m_restripe.toFrames(offset.tcBase), offset.tcBase);
    const uint32_t frames = offset.isIrig() ? 0 : offset.toFrames(offset.tcBase);
    if (m_gang)
        return (m_gang->*point.toGang)(frames);
    setVideoPoint(point, frames, true, true);
}

void InsertModeSettings::setInVideoTimecode(const TessarayTimecode& timecode)
{
    setVideoPointFromTimecode(kInVideo, timecode);
}

void InsertModeSettings::setOutVideoTimecode(const TessarayTimecode& timecode)
{
    setVideoPointFromTimecode(kOutVideo, timecode);
}

TessarayTimecode InsertModeSettings::inVideoTimecode() const
{
    return TessarayTimecode(inVideo().toStdString(), timebase());
}

TessarayTimecode InsertModeSettings::outVideoTimecode() const
{
    return TessarayTimecode(outVideo().toStdString(), timebase());
}

TessarayTimecode InsertModeSettings::durationTimecode() const
{
    // Both timecodes include the restripe, which cancels out: offsets 10 and 60 leave 50 frames,
    // two seconds at base 25.
    TessarayTimecode duration = outVideoTimecode();
    duration.subtractFrames(inVideoTimecode().toFrames(timebase()), timebase());
    return duration;
}

void InsertModeSettings::clearVideoPoint(const VideoPoint& point, bool ignoreGang)
{
    if (m_gang && !ignoreGang)
        return (m_gang->*point.clearGang)();
    // A point that counts as set at frame 0 only loses its mark below. Otherwise 0 is stored and
    // announced first; for an unmarked point this raises the mark and the next step drops it, so
    // markChanged fires twice.
    if (this->*point.frames != 0 || !pointCounts(this->*point.mark))
        storeVideoPoint(point, 0, true);
    if (this->*point.mark) {
        this->*point.mark = false;
        emit(this->*point.markChanged)();
    }
}

void InsertModeSettings::clearInVideo(bool ignoreGang)
{
    clearVideoPoint(kInVideo, ignoreGang);
}

void InsertModeSettings::clearOutVideo(bool ignoreGang)
{
    clearVideoPoint(kOutVideo, ignoreGang);
}

// The caller passes in `set`, which follows the video mark, while `mark` is the audio point's own
// and decides whether markChanged fires. As with video, the offset is stored before any signal.
void InsertModeSettings::setAudioPoint(uint32_t& frames, bool& mark, uint32_t value, bool set,
                                       void (InsertModeSettings::*markChanged)(), void (InsertModeSettings::*changed)())
{
    if (value == frames && set)
        return;
    frames = value;
    if (!mark) {
        mark = true;
        emit(this->*markChanged)();
    }
    emit(this->*changed)();
}

void InsertModeSettings::clearAudioPoint(uint32_t& frames, bool& mark, bool set,
                                         void (InsertModeSettings::*markChanged)(), void (InsertModeSettings::*changed)())
{
    setAudioPoint(frames, mark, 0, set, markChanged, changed);
    if (!mark)
        return;
    mark = false;
    emit(this->*markChanged)();
}

void InsertModeSettings::setInAudioFrames(uint32_t frames)
{
    setAudioPoint(m_inAudioFrames, m_inAudioMark, frames, inAudioSet(), &InsertModeSettings::inAudioSetChanged,
                  &InsertModeSettings::inAudioChanged);
}

void InsertModeSettings::setOutAudioFrames(uint32_t frames)
{
    setAudioPoint(m_outAudioFrames, m_outAudioMark, frames, outAudioSet(), &InsertModeSettings::outAudioSetChanged,
                  &InsertModeSettings::outAudioChanged);
}

void InsertModeSettings::clearInAudio()
{
    clearAudioPoint(m_inAudioFrames, m_inAudioMark, inAudioSet(), &InsertModeSettings::inAudioSetChanged,
                    &InsertModeSettings::inAudioChanged);
}

void InsertModeSettings::clearOutAudio()
{
    clearAudioPoint(m_outAudioFrames, m_outAudioMark, outAudioSet(), &InsertModeSettings::outAudioSetChanged,
                    &InsertModeSettings::outAudioChanged);
}

void InsertModeSettings::clearIn()
{
    // Video goes first: without a gang its mark is down by the time clearInAudio runs, so the
    // audio point no longer counts as set and its 0 is stored and announced even if it was 0
    // before.
    clearInVideo(false);
    clearInAudio();
}

void InsertModeSettings::clearOut()
{
    clearOutVideo(false);
    clearOutAudio();
}

// The early return keeps a repeated write from emitting, which matters because several of these
// signals lead on to needUpdate.
void InsertModeSettings::setFlag(bool& flag, bool value, void (InsertModeSettings::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    emit(this->*changed)();
}

void InsertModeSettings::setUseSrcTC(bool use)
{
    setFlag(m_useSrcTC, use, &InsertModeSettings::useSrcTCChanged);
}

void InsertModeSettings::setInsertTC(bool insert)
{
    setFlag(m_insertTC, insert, &InsertModeSettings::insertTCChanged);
}

void InsertModeSettings::setAudioActive(bool active)
{
    setFlag(m_audioActive, active, &InsertModeSettings::audioActiveChanged);
}

void InsertModeSettings::setVideoActive(bool active)
{
    setFlag(m_videoActive, active, &InsertModeSettings::videoActiveChanged);
}

void InsertModeSettings::setRemoteTrackArmDisabled(bool disabled)
{
    setFlag(m_remoteTrackArmDisabled, disabled, &InsertModeSettings::remoteTrackArmDisabledChanged);
}

void InsertModeSettings::setInsertCC(bool insert)
{
    setFlag(m_insertCC, insert, &InsertModeSettings::insertCCChanged);
}

void InsertModeSettings::setPreviewOnly(bool previewOnly)
{
    setFlag(m_previewOnly, previewOnly, &InsertModeSettings::previewOnlyChanged);
}

void InsertModeSettings::setTapeID(const QString& tapeID)
{
    if (m_tapeID == tapeID)
        return;
    m_tapeID = tapeID;
    emit tapeIDChanged();
}

TessarayAudioRoutingData InsertModeSettings::routingData() const { return m_routing->routingData(); }

void InsertModeSettings::setRoutingData(const TessarayAudioRoutingData& routing)
{
    m_routing->setRoutingData(routing);
    // Loading does not announce itself, so the signal is sent here. The queued connection made in
    // the constructor turns it into needUpdate later, from the event loop, even if the edit is not
    // ready.
    emit m_routing->dataChanged();
}

std::vector<bool> InsertModeSettings::audioTrackRouting() const { return m_routing->armedTracks(); }

void InsertModeSettings::setAudioTrackRouting(const std::vector<bool>& flags)
{
    m_routing->setArmedTracks(flags);
    emit m_routing->dataChanged();
}
