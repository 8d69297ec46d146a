/*
 * Drives one channel's remote tape deck and turns the deck's reports into signals for the
 * interface and the capture side. Commands go out through the master, and the flags are read back
 * from it, so a setter does not change what its getter returns until the master does. Edit points,
 * current time and latches are kept here and updated by the on... handlers. A range recording runs
 * in a loop: armRange cues the deck, onCueComplete plays it, and the end of the capture leads to
 * finishRange, which starts the next segment or parks the deck.
 */
#include "qtui/ui/remote/RemoteController.h"

#include "base/TessarayDbg.h"
#include "capture/TessarayCaptureMgr.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/remote/DeckStatusModel.h"
#include "qtui/ui/remote/RemoteAudioChannelsModel.h"
#include "qtui/ui/remote/RemoteControllerCallbacks.h"
#include "qtui/ui/remote/RemoteInsertDeck.h"
#include "qtui/ui/remote/RemoteControllerMaster.h"
#include "qtui/ui/remote/RemoteControllerStatusBits.h"
#include "qtui/ui/remote/RemoteControllerTimecodes.h"
#include "settings/AutomationSettings.h"
#include "settings/InputSettings.h"
#include "utils/InputParamsDB.h"
#include "utils/Prefs.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace {

// 9-pin command keys the controller sends without data.
namespace key {
// Each key joins the two command bytes of the 9-pin protocol, the first in the high byte: Play is
// 20 01 in hexadecimal.
constexpr int Stop = 0x2000;
constexpr int Play = 0x2001;
constexpr int Record = 0x2002;
constexpr int StandbyOff = 0x2004;
constexpr int StandbyOn = 0x2005;
constexpr int Eject = 0x200F;
constexpr int FastForward = 0x2010;
constexpr int Rewind = 0x2020;
constexpr int Preroll = 0x2030;
constexpr int Preview = 0x2040;
constexpr int Review = 0x2041;
constexpr int AutoEdit = 0x2042;
constexpr int EeOff = 0x2060;
constexpr int EeOn = 0x2061;
// The six jog, variable and shuttle keys go through speed(), which adds a speed value, and not
// through send().
constexpr int JogForward = 0x2111;
constexpr int VarForward = 0x2112;
constexpr int ShuttleForward = 0x2113;
constexpr int JogReverse = 0x2121;
constexpr int VarReverse = 0x2122;
constexpr int ShuttleReverse = 0x2123;
constexpr int InEntry = 0x4010;
constexpr int OutEntry = 0x4011;
constexpr int AudioInEntry = 0x4012;
constexpr int AudioOutEntry = 0x4013;
constexpr int InReset = 0x4020;
constexpr int OutReset = 0x4021;
constexpr int AudioInReset = 0x4022;
constexpr int AudioOutReset = 0x4023;
constexpr int AutoModeOff = 0x4040;
constexpr int AutoModeOn = 0x4041;
constexpr int PrerollTimeSense = 0x6031;
} // namespace key

// The IN point is announced this many frames before the deck gets there, so that whatever
// follows the deck (the channel's local playback, an insert record) can start in time.
constexpr uint32_t kInLeadFrames = 15;

// Turns typed text into the plain value form that the master's calls and the stored points use.
TessarayTimecodeValue parseTimecode(const QString& text)
{
    TessarayTimecode tc;
    tc.fromString(text.toStdString());
    return tc.value();
}

// The index is a Point's number, so the names must stay in the order of the arrays in onPointSet
// and onPointChanged; it is not checked against the range.
const char* pointName(int point)
{
    static const char* const names[] = {"IN TIMECODE", "OUT TIMECODE", "AUDIO IN TIMECODE", "AUDIO OUT TIMECODE"};
    return names[point];
}

} // namespace

// Wraps the shared deck system in a lookup for this channel. No master is fetched during
// construction; bindMaster does that by calling the lookup.
RemoteController::RemoteController(std::shared_ptr<TessarayDeckCtrlSystem> deckControl, int channelIndex,
                                   ChannelUIManager* channel)
    : RemoteController(deckSystemMasterLookup(std::move(deckControl), channelIndex), channelIndex, channel)
{
}

// The channel becomes the Qt parent and may be null; the controller then has no channel
// connections and both its timebases are 0. The two models are children of the controller, which
// deletes them with itself.
RemoteController::RemoteController(MasterLookup lookup, int channelIndex, ChannelUIManager* channel)
    : QObject(channel)
    , m_lookup(std::move(lookup))
    , m_channelIndex(channelIndex)
    , m_channel(channel)
    , m_callbacks(std::make_unique<RemoteControllerCallbacks>(*this))
    , m_statusModel(new DeckStatusModel(this))
    , m_audioChannelsModel(new RemoteAudioChannelsModel(this))
{
    // The lamps hold no state, so every change of a deck flag has to end in statusChanged to
    // become visible.
    connect(this, &RemoteController::statusChanged, m_statusModel, &DeckStatusModel::updateModel);
    if (m_channel)
        connectToChannel();
}

// Reports still on their way from the master's thread are dropped from here on.
RemoteController::~RemoteController() { m_callbacks->detach(); }

void RemoteController::connectToChannel()
{
    if (CaptureManager* capture = m_channel->captureManager()) {
        // Finishing and pausing both mark the end of a range for the deck, so both lead to
        // finishRange.
        connect(capture, &CaptureManager::recordFinished, this, &RemoteController::onRecordFinished);
        connect(capture, &CaptureManager::recordPaused, this, &RemoteController::onRecordPaused);
        connect(this, &RemoteController::remoteCueCompleteSignal, capture, &CaptureManager::onRemoteCueComplete);
    }
    if (TessarayOutputMgr* output = m_channel->outputManager()) {
        // Each output frame gives the master one tick, which paces its traffic with the deck.
        connect(output, &TessarayOutputMgr::outputFrameSync, this, &RemoteController::frameSync);
        // A channel without a card output has no output frames; its captured frames pace the deck.
        if (m_channel->writeOnly())
            connect(output, &TessarayOutputMgr::currentTimecodeChanged, this, &RemoteController::frameSync);
    }
    connect(this, &RemoteController::autoEditStarted, m_channel, &ChannelUIManager::onRemoteAutoEditStarted);
    connect(this, &RemoteController::inPointReached, m_channel, &ChannelUIManager::onRemoteInPointReached);
    connect(this, &RemoteController::outPointReached, m_channel, &ChannelUIManager::onRemoteOutPointReached);
    const RemoteCtrlSettings* settings = m_channel->channelSettings()->remoteCtrl();
    // The initial state is copied straight into the field, so no autoStatusChanged goes out during
    // construction; later changes pass through setAutoOn.
    m_autoOn = settings->autoStatus();
    connect(m_channel, &ChannelUIManager::rs422AutoStatusChanged, this,
            [this] { setAutoOn(m_channel->channelSettings()->remoteCtrl()->autoStatus()); });
    attachInsertEditing(*m_channel, *this);
}

TessarayDeckCtrlMasterCallback* RemoteController::masterCallback() { return m_callbacks.get(); }

QObject* RemoteController::statusModel() const { return m_statusModel; }

void RemoteController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<RemoteController>("RemoteController");
    module.uncreatable<RemoteAudioChannelsModel>("RemoteAudioChannelsModel");
    module.uncreatable<DeckStatusModel>("DeckStatusModel");
}

// ---- The deck's flags, read from the master's mirror of the deck.

bool RemoteController::deckFlag(int byte, int bit) const
{
    // Extracts one bit of a status byte: for bit 3, a byte of 0x08 shifted right by 3 gives 1.
    // Without a master every flag reads false.
    return m_master && ((m_master->statusByte(byte) >> bit) & 1) != 0;
}

bool RemoteController::cassetteIn() const { return m_master && m_master->cassetteIn(); }
bool RemoteController::standby() const { return deckFlag(deck_bit::Standby.byte, deck_bit::Standby.bit); }
bool RemoteController::rewinding() const { return deckFlag(deck_bit::Rewind.byte, deck_bit::Rewind.bit); }
bool RemoteController::playing() const { return deckFlag(deck_bit::Play.byte, deck_bit::Play.bit); }
// Unlike the other flags this one is true without a master, so code that waits for a standing deck
// sees a missing one as stopped.
bool RemoteController::stopped() const { return !m_master || deckFlag(deck_bit::Stop.byte, deck_bit::Stop.bit); }
bool RemoteController::still() const { return deckFlag(deck_bit::Still.byte, deck_bit::Still.bit); }
bool RemoteController::fastForwarding() const
{
    return deckFlag(deck_bit::FastForward.byte, deck_bit::FastForward.bit);
}
bool RemoteController::recording() const { return deckFlag(deck_bit::Record.byte, deck_bit::Record.bit); }
// True while an auto edit plays towards its in point, before the deck's record bit rises.
bool RemoteController::recordPending() const { return autoEditOn() && playing() && !recording(); }
bool RemoteController::remoteAutoOn() const { return deckFlag(deck_bit::AutoMode.byte, deck_bit::AutoMode.bit); }
bool RemoteController::reviewing() const { return deckFlag(deck_bit::Review.byte, deck_bit::Review.bit); }
bool RemoteController::previewing() const { return deckFlag(deck_bit::Preview.byte, deck_bit::Preview.bit); }
bool RemoteController::autoEditOn() const { return deckFlag(deck_bit::AutoEdit.byte, deck_bit::AutoEdit.bit); }
bool RemoteController::cueing() const { return deckFlag(deck_bit::Cue.byte, deck_bit::Cue.bit); }
// The deck's cue bit does not tell which command started the cue, so m_pendingCue remembers it;
// onCueChanged clears it when the bit falls.
bool RemoteController::prerolling() const { return cueing() && m_pendingCue == PrerollCue; }
bool RemoteController::goingToTimecode() const { return cueing() && m_pendingCue == GoToTimecodeCue; }
bool RemoteController::eeMode() const { return deckFlag(deck_bit::Ee.byte, deck_bit::Ee.bit); }
bool RemoteController::ejecting() const { return deckFlag(deck_bit::Eject.byte, deck_bit::Eject.bit); }
bool RemoteController::connected() const { return m_master && m_master->connected(); }
bool RemoteController::assembleEditOn() const { return m_master && m_master->assembleEdit(); }
bool RemoteController::insertTcOn() const { return m_master && m_master->insertTimecode(); }
bool RemoteController::insertVideoOn() const { return m_master && m_master->insertVideo(); }
bool RemoteController::insertAudioOn() const { return !insertAudioChannels().empty(); }
int RemoteController::numAudioChannels() const { return m_master ? m_master->audioChannelCount() : 0; }

std::set<uint8_t> RemoteController::insertAudioChannels() const
{
    return m_master ? m_master->insertAudio() : std::set<uint8_t>{};
}

// ---- Properties the operator writes.

void RemoteController::setStandby(bool on)
{
    if (!m_master)
        return;
    send(on ? key::StandbyOn : key::StandbyOff);
    // The signal carries the requested state, while standby() goes on answering from the deck's
    // own bit.
    emit standbyChanged(on);
}

void RemoteController::setStep(bool step)
{
    if (step == m_step)
        return;
    // A moving deck is halted before the mode changes, and the remembered shuttle speed is zeroed
    // to match.
    if (m_master && !stopped()) {
        m_shuttleSpeed = 0.0F;
        send(key::Stop);
    }
    m_step = step;
    emit stepStatusChanged();
}

void RemoteController::setTransportMode(int mode)
{
    if (mode == m_transportMode)
        return;
    m_transportMode = mode;
    emit transportModeChanged();
}

void RemoteController::setAutoOn(bool on)
{
    // Returning early on an equal value keeps a setting that comes back unchanged from signalling
    // again. This is the channel's own auto setting; the deck's auto mode is the separate
    // remoteAutoOn.
    if (on == m_autoOn)
        return;
    m_autoOn = on;
    emit autoStatusChanged();
}

// Nothing is remembered here: the new state shows once the deck reports it in its status bits.
void RemoteController::setRemoteAutoOn(bool on) { send(on ? key::AutoModeOn : key::AutoModeOff); }
void RemoteController::setEeMode(bool on) { send(on ? key::EeOn : key::EeOff); }

void RemoteController::setAssembleEditOn(bool on)
{
    if (m_master)
        m_master->setAssembleEdit(on);
}

void RemoteController::setInsertTcOn(bool on)
{
    if (m_master)
        m_master->setInsertTimecode(on);
}

void RemoteController::setInsertVideoOn(bool on)
{
    if (m_master)
        m_master->setInsertVideo(on);
}

// ---- Texts.

QString RemoteController::placeholder() const
{
    // Only the separator before the frames follows the current drop-frame flag: "--:--:--;--" for
    // drop frame, "--:--:--:--" otherwise.
    return QStringLiteral("--:--:--%1--").arg(m_current.dropFrame ? QLatin1Char(';') : QLatin1Char(':'));
}

// The flag decides, not the value: a cleared point keeps its old timecode in the field, and this
// is what hides it.
QString RemoteController::pointText(const TessarayTimecodeValue& value, bool set) const
{
    return set ? timecodeText(value) : placeholder();
}

QString RemoteController::inTimecode() const { return pointText(m_in, m_inSet); }
QString RemoteController::outTimecode() const { return pointText(m_out, m_outSet); }
QString RemoteController::audioInTimecode() const { return pointText(m_audioIn, m_audioInSet); }
QString RemoteController::audioOutTimecode() const { return pointText(m_audioOut, m_audioOutSet); }
QString RemoteController::currentTimecode() const { return timecodeText(m_current); }
QString RemoteController::remainTimecode() const { return timecodeText(m_remain); }

QString RemoteController::durationTimecode() const
{
    // A duration needs both points and a known base; if one of them is missing the placeholder is
    // shown instead of a misleading zero.
    const int base = timebase();
    if (!m_inSet || !m_outSet || base <= 0)
        return placeholder();
    return timecodeText(frameDistance(m_in, m_out, base));
}

// Finds the base by looking up the active resolution and frame rate in the input table; 0 means no
// channel or no matching entry. Cueing, stepping, frame numbers and the duration use this one.
int RemoteController::timebase() const
{
    if (!m_channel)
        return 0;
    const InputSettings* input = m_channel->projectSettingsObject()->input();
    const std::optional<InputParams> params = findInputParams(input->activeResolution(), input->activeFrameRate());
    return params ? params->timecodeBase : 0;
}

// Takes the base from the input settings directly. onCurrentTime and detectPoints use this one, so
// the two can be known or unknown independently.
int RemoteController::timecodeBase() const
{
    return m_channel ? m_channel->projectSettingsObject()->input()->timebase() : 0;
}

// ---- Commands.

void RemoteController::send(int command)
{
    // Without a master the command is dropped silently. Methods that also change their own state
    // test the master first, so that their state does not change for a command that was never
    // sent.
    if (m_master)
        m_master->postCmd(command);
}

void RemoteController::cueTo(const TessarayTimecodeValue& tc)
{
    // Cueing also needs an open port, unlike the plain commands, which are posted whenever there
    // is a master.
    if (m_master && m_master->portOpen())
        m_master->cueUpWithData(tc);
}

void RemoteController::speed(int command, float value)
{
    if (m_master)
        m_master->speedCmd(command, value);
}

void RemoteController::frameSync()
{
    if (m_master)
        m_master->signalTick();
}

void RemoteController::preroll()
{
    if (!m_master)
        return;
    TSY_LOG("%s: starting remote PREROLL", "RemoteController::preroll");
    // Set before the command goes out, so that the cue bit is already attributed to the preroll
    // when it rises.
    m_pendingCue = PrerollCue;
    send(key::Preroll);
}

// Lets the in and out points be announced once more; without this a second edit would pass both
// points in silence.
void RemoteController::clearReachedLatches()
{
    m_inPointReached = false;
    m_outPointReached = false;
}

void RemoteController::preview()
{
    if (!m_master)
        return;
    // A preview runs through the same points as a real edit, so the latches are cleared and
    // followers are told in the same way as in record().
    send(key::Preview);
    clearReachedLatches();
    emit autoEditStarted();
}

void RemoteController::review() { send(key::Review); }

void RemoteController::setPrerollSeconds(ushort seconds)
{
    if (m_master)
        m_master->setPrerollTime(seconds);
}

void RemoteController::openPrerollSelectionEntry() { send(key::PrerollTimeSense); }
void RemoteController::eject() { send(key::Eject); }

void RemoteController::record()
{
    if (!m_master)
        return;
    // The deck's own auto mode decides. When it is off the deck records at once and no points are
    // watched; when it is on, an auto edit starts and detectPoints announces its points.
    if (!remoteAutoOn()) {
        send(key::Record);
        return;
    }
    send(key::AutoEdit);
    clearReachedLatches();
    emit autoEditStarted();
}

// Without a value the deck marks its own current position, and the point arrives later through
// onPointSet or onPointChanged. The overloads with a value go through presetPoint, which also
// remembers what was sent.
void RemoteController::setInTC() { send(key::InEntry); }
void RemoteController::setInTC(const QString& tcString) { setInTC(parseTimecode(tcString)); }
void RemoteController::setInTC(const TessarayTimecodeValue& in) { presetPoint(Point::In, in); }
void RemoteController::clearInTC() { resetPoint(Point::In, key::InReset); }
void RemoteController::setOutTC() { send(key::OutEntry); }
void RemoteController::setOutTC(const QString& tcString) { setOutTC(parseTimecode(tcString)); }
void RemoteController::setOutTC(const TessarayTimecodeValue& out) { presetPoint(Point::Out, out); }
void RemoteController::clearOutTC() { resetPoint(Point::Out, key::OutReset); }

void RemoteController::goToTC(const QString& tcString) { goToTC(parseTimecode(tcString)); }

void RemoteController::goToTC(const TessarayTimecodeValue& tc)
{
    if (!m_master)
        return;
    // Remembered so that goingToTimecode can tell this cue from a preroll.
    m_pendingCue = GoToTimecodeCue;
    cueTo(tc);
}

void RemoteController::setAudioIn() { send(key::AudioInEntry); }
void RemoteController::setAudioIn(const QString& tcString) { presetPoint(Point::AudioIn, parseTimecode(tcString)); }
void RemoteController::clearAudioIn() { resetPoint(Point::AudioIn, key::AudioInReset); }
void RemoteController::setAudioOut() { send(key::AudioOutEntry); }
void RemoteController::setAudioOut(const QString& tcString)
{
    presetPoint(Point::AudioOut, parseTimecode(tcString));
}
void RemoteController::clearAudioOut() { resetPoint(Point::AudioOut, key::AudioOutReset); }

void RemoteController::resetPoint(Point point, int command)
{
    if (!m_master)
        return;
    // The remembered preset must go first, or readPoint would go on answering with it after the
    // deck has cleared the point. The displayed flag changes only when onPointSet reports the
    // clearing.
    m_presetSent[size_t(point)] = false;
    send(command);
}

void RemoteController::resetEditPoints()
{
    clearAudioIn();
    clearAudioOut();
    clearInTC();
    clearOutTC();
}

void RemoteController::presetEditPoint(bool in, const TessarayTimecodeValue& value)
{
    presetPoint(in ? Point::In : Point::Out, value);
}

void RemoteController::resetEditPoint(bool in) { in ? clearInTC() : clearOutTC(); }

TessarayTimecodeValue RemoteController::heldEditPoint(bool in) const
{
    // A default value is returned when there is no master or the point is not held, so callers get
    // no stale timecode.
    if (!m_master || !(in ? inPointHeld() : outPointHeld()))
        return {};
    return in ? inPoint() : outPoint();
}

void RemoteController::rewind() { send(key::Rewind); }

void RemoteController::stop()
{
    if (!m_master)
        return;
    m_shuttleSpeed = 0.0F;
    send(key::Stop);
}

void RemoteController::play() { send(key::Play); }

void RemoteController::playReverse()
{
    if (!m_master)
        return;
    // The stored speed is signed, negative for reverse, while the command takes a positive value
    // because its key already gives the direction.
    m_shuttleSpeed = -1.0F;
    speed(key::ShuttleReverse, 1.0F);
}

void RemoteController::fastForward() { send(key::FastForward); }

// Moves the deck by one frame by cueing it to the neighbouring timecode, and only from a standing
// picture. At base 25, a step forward from 01:00:00:10 cues to 01:00:00:11.
void RemoteController::stepBy(bool forward)
{
    if (!m_master || !(stopped() || still()))
        return;
    const int base = timebase();
    // The 30 only serves to build the object when the base is unknown. In that case, and for an
    // IRIG time, no frame is added or taken and the cue goes to the position read.
    TessarayTimecode at(m_master->currentTime(), base > 0 ? base : 30);
    if (base > 0 && !at.isIrig()) {
        if (forward)
            at.addFrames(1, base);
        else
            at.subtractFrames(1, base);
    }
    cueTo(at.value());
}

void RemoteController::stepForward() { stepBy(true); }
void RemoteController::stepBack() { stepBy(false); }

uint RemoteController::currentTCFrame() const
{
    const int base = timebase();
    // Frame number of the current time, and 0 when the base is unknown: at base 25, 00:01:00:00 is
    // frame 1500. goToTCFrame is the way back.
    return base > 0 ? TessarayTimecode(m_current, base).toFrames(base) : 0;
}

void RemoteController::goToTCFrame(uint frame)
{
    const int base = timebase();
    if (!m_master || base <= 0)
        return;
    // The frame number is read in the drop-frame style of the deck's current time, so that it
    // matches the numbers from currentTCFrame.
    cueTo(TessarayTimecode(frame, m_current.dropFrame, base).value());
}

void RemoteController::jogForward(float value) { speed(key::JogForward, value); }
void RemoteController::jogReverse(float value) { speed(key::JogReverse, value); }
void RemoteController::variableForward(float value) { speed(key::VarForward, value); }
void RemoteController::variableReverse(float value) { speed(key::VarReverse, value); }

void RemoteController::shuttleForward(float value)
{
    if (!m_master)
        return;
    m_shuttleSpeed = value;
    speed(key::ShuttleForward, value);
}

void RemoteController::shuttleReverse(float value)
{
    if (!m_master)
        return;
    // Stored negative to mark the direction; the value sent stays as given.
    m_shuttleSpeed = -value;
    speed(key::ShuttleReverse, value);
}

void RemoteController::setInsertAudioStatus()
{
    if (!m_master)
        return;
    std::set<uint8_t> channels;
    const std::array<bool, RemoteAudioChannelsModel::kRows> active = m_audioChannelsModel->activeChannels();
    // Only channels the deck has: a mark left on a row the deck lacks is not sent.
    const int count = m_master->audioChannelCount();
    for (int i = 0; i < count && i < int(active.size()); ++i)
        if (active[size_t(i)])
            channels.insert(uint8_t(i));
    // The set is sent even when it is empty, so switching off all channels reaches the master too.
    m_master->setInsertAudio(channels);
}

// Answers false when no insert starter is attached; otherwise the starter decides. The flag
// chooses between a preview and a real insert.
bool RemoteController::startInsert(bool previewOnly) { return m_insertStarter && m_insertStarter(previewOnly); }

// ---- Edit-list recording with the deck as source.

void RemoteController::inOutRecord(const TessarayEditList& list)
{
    if (!m_master)
        return;
    // The new list replaces the segments still waiting, and its first one starts at once. An empty
    // list only clears them.
    m_editList = list;
    if (!m_editList.empty())
        recordNextEdlRange();
}

// The list holds the segments still to come, because recordNextEdlRange removes each one as it
// starts. This therefore turns false as soon as the last segment is under way.
bool RemoteController::duringInOutRecord() const { return m_master && !m_editList.empty(); }

// Drops the waiting segments only; a range already armed runs on until finishRange.
void RemoteController::stopInOutRecord() { m_editList.clear(); }

void RemoteController::logToChannel(const QString& text) const
{
    if (m_channel && m_channel->logger())
        m_channel->logger()->logError(text);
}

void RemoteController::recordRange()
{
    if (!m_master)
        return;
    // The in point is required because the cue is computed from it. A missing out point is
    // accepted, and onCueComplete then puts a late timecode in its place.
    m_inSet = readPoint(Point::In, m_in);
    if (!m_inSet) {
        logToChannel(tr("Remote in point not set"));
        TSY_LOG("%s: remote in point not set", "RemoteController::recordRange");
        return;
    }
    m_outSet = readPoint(Point::Out, m_out);
    armRange();
}

// Cues the deck ahead of the in point by the preroll time, so that it is running steadily when it
// gets there. With an in point of 01:00:10:00, 5 seconds and base 25, it goes back 125 frames to
// 01:00:05:00. With an unknown base the preroll is 0 frames and the cue is the in point itself.
void RemoteController::armRange()
{
    TessarayTimecode cue(m_in, timebase() > 0 ? timebase() : 30);
    const uint32_t prerollFrames = uint32_t(m_prerollSeconds) * uint32_t(std::max(timebase(), 0));
    if (prerollFrames > 0)
        cue.subtractFrames(prerollFrames, timebase());
    cueTo(cue.value());
    // This flag makes onCueComplete start playback; a cue that completes with no range armed
    // leaves the deck standing.
    m_rangeArmed = true;
}

void RemoteController::recordNextEdlRange()
{
    if (m_editList.empty() || !m_master)
        return;
    // Copied, not referenced, because pop_front destroys the list's element while its points are
    // still needed below.
    const TessarayEDLSegment segment = m_editList.front();
    presetPoint(Point::In, segment.in);
    presetPoint(Point::Out, segment.out);
    m_editList.pop_front();
    // The range is the segment's: the deck's status shows the new points only a poll cycle later.
    m_in = segment.in;
    m_out = segment.out;
    m_inSet = true;
    m_outSet = true;
    armRange();
}

// Ends the running range once, even if the capture reports both a pause and a finish for it: the
// second call finds the flag down and returns.
void RemoteController::finishRange()
{
    if (!m_rangeArmed)
        return;
    // Lowered before the next range starts, since armRange raises it again for that one.
    m_rangeArmed = false;
    if (!m_master)
        return;
    send(key::Stop);
    // With segments left the deck goes on to the next one; after the last it is parked at the out
    // point, if there is one.
    if (!m_editList.empty())
        recordNextEdlRange();
    else if (m_outSet)
        cueTo(m_out);
}

void RemoteController::onRecordFinished(const QString& /*tc*/) { finishRange(); }

void RemoteController::onRecordPaused(const QString& /*tc*/)
{
    CaptureManager* capture = m_channel ? m_channel->captureManager() : nullptr;
    // Pausing between segments keeps the capture open for the next one. With an empty list in
    // edit-list mode this was the last segment, so the pause becomes a full stop.
    if (m_editList.empty() && capture && m_channel->projectSettingsObject()->automation()->edlMode())
        capture->stopRecord(false);
    // Still needed after stopRecord, as the other pauses get here without it; if the stop has
    // already ended the range, this call does nothing.
    finishRange();
}

// ---- The master's reports, on the interface thread.

// The deck's flags and connection are read through the master, so they change with it.
void RemoteController::bindMaster()
{
    // The lookup may yield no master, which leaves the controller in its disconnected state. Both
    // signals follow the assignment so that listeners read the new master.
    m_master = m_lookup ? m_lookup() : nullptr;
    emit connectedChanged();
    emit statusChanged();
}

void RemoteController::releaseMaster()
{
    // Gives up this controller's hold on the master; from here the flags read as for a missing
    // deck, while stored times and points keep their last values.
    m_master.reset();
    emit connectedChanged();
    emit statusChanged();
}

void RemoteController::onConnectionChanged() { emit connectedChanged(); }

void RemoteController::onPlayChanged(bool on)
{
    if (on)
        emit playbackStarted();
}

void RemoteController::onCueChanged(bool on)
{
    // Forgetting the reason as the cue ends keeps a later cue, started on the deck itself, from
    // passing for a preroll or a jump.
    if (!on)
        m_pendingCue = NoCue;
}

void RemoteController::onCurrentTime(const TessarayTimecodeValue& current)
{
    // A report can still arrive after releaseMaster, and must not bring back the time of a deck
    // that is gone.
    if (!m_master)
        return;
    m_current = current;
    emit currentTimecodeChanged();
    // The master reports some bits only as they rise (cue complete): a bit that fell unreported
    // still reaches the lamps with the time, which comes every poll.
    if (statusMoved())
        emit statusChanged();
    // Without a base the time is still displayed, but it is neither handed to the capture engine
    // nor compared with the edit points.
    const int base = timecodeBase();
    if (base <= 0)
        return;
    if (CaptureManager* capture = m_channel ? m_channel->captureManager() : nullptr; capture && capture->engine())
        capture->engine()->setRs422Timecode(TessarayTimecode(m_current, base));
    // Runs after m_current is updated, because the comparison uses that field.
    detectPoints();
}

// Announces each edit point once as the playing deck passes it during an auto edit or an insert.
// The in point has the lead: for 01:00:10:00 at base 25, 15 frames earlier is 01:00:09:10. The out
// point has none.
void RemoteController::detectPoints()
{
    const int base = timecodeBase();
    const bool editing = autoEditOn() || m_insertRunning;
    if (!editing || !playing())
        return;
    if (!m_inPointReached && m_inSet && timecodeAtOrPast(m_current, inLeadOf(m_in, base, kInLeadFrames), base)) {
        // The latch is set before the signal, and later time reports past the same point stay
        // silent until clearReachedLatches.
        m_inPointReached = true;
        emit inPointReached();
    }
    // Tested apart from the in point, so one time report that lies past both announces both, in
    // first.
    if (!m_outPointReached && m_outSet && timecodeAtOrPast(m_current, m_out, base)) {
        m_outPointReached = true;
        emit outPointReached();
    }
}

void RemoteController::onRemainTime(const TessarayTimecodeValue& remain)
{
    if (!m_master)
        return;
    m_remain = remain;
    emit remainTimecodeChanged();
}

void RemoteController::onPointSet(Point point, bool set)
{
    if (!m_master)
        return;
    // Both arrays are indexed by the Point's number and must keep the same order as each other, as
    // m_presets and as pointName.
    TessarayTimecodeValue* values[] = {&m_in, &m_out, &m_audioIn, &m_audioOut};
    bool* flags[] = {&m_inSet, &m_outSet, &m_audioInSet, &m_audioOutSet};
    const auto i = size_t(point);
    *flags[i] = set;
    // The value is read only when the point is set; on clearing, the old value stays in its field
    // and the flag alone says it no longer counts.
    if (set) {
        readPoint(point, *values[i]);
        TSY_LOG("RemoteController %d: Remote deck %s set to %s", m_channelIndex, pointName(int(i)),
                timecodeText(*values[i]).toStdString().c_str());
    } else {
        TSY_LOG("RemoteController %d: Remote deck %s cleared", m_channelIndex, pointName(int(i)));
    }
    // The single-point signals go out only for a point that was set, while inOutChanged and
    // audioInOutChanged also report a clearing.
    if (point == Point::In && set)
        emit inPointChanged();
    if (point == Point::Out && set)
        emit outPointChanged();
    if (point == Point::In || point == Point::Out)
        emit inOutChanged();
    else
        emit audioInOutChanged();
}

void RemoteController::onPointChanged(Point point)
{
    if (!m_master)
        return;
    TessarayTimecodeValue* values[] = {&m_in, &m_out, &m_audioIn, &m_audioOut};
    const auto i = size_t(point);
    // If nothing can be read, the field keeps its previous value.
    readPoint(point, *values[i]);
    TSY_LOG("RemoteController %d: Remote deck %s changed to %s", m_channelIndex, pointName(int(i)),
            timecodeText(*values[i]).toStdString().c_str());
    if (point == Point::In) {
        // A changed in or out point counts as set, even if no onPointSet came before it. The audio
        // flags are left to onPointSet.
        m_inSet = true;
        emit inPointChanged();
        emit inOutChanged();
    } else if (point == Point::Out) {
        m_outSet = true;
        emit outPointChanged();
        emit inOutChanged();
    } else {
        emit audioInOutChanged();
    }
}

// Sends a point to the deck and remembers it, so that readPoint can answer with the new value
// before the deck confirms it.
void RemoteController::presetPoint(Point point, const TessarayTimecodeValue& value)
{
    if (!m_master)
        return;
    const auto i = size_t(point);
    m_presets[i] = value;
    m_presetSent[i] = true;
    switch (point) {
    case Point::In:
        m_master->setInPoint(value);
        break;
    case Point::Out:
        m_master->setOutPoint(value);
        break;
    case Point::AudioIn:
        m_master->setAudioInPoint(value);
        break;
    case Point::AudioOut:
        m_master->setAudioOutPoint(value);
        break;
    }
}

// Fetches a point as this controller should see it, preferring an unconfirmed preset over the
// master's copy. Callers must have checked m_master, which is used here without a test. False
// means that no value is known, and `value` is then untouched.
bool RemoteController::readPoint(Point point, TessarayTimecodeValue& value)
{
    TessarayTimecodeValue known;
    bool read = false;
    switch (point) {
    case Point::In:
        read = m_master->getInPoint(known);
        break;
    case Point::Out:
        read = m_master->getOutPoint(known);
        break;
    case Point::AudioIn:
        read = m_master->getAudioInPoint(known);
        break;
    case Point::AudioOut:
        read = m_master->getAudioOutPoint(known);
        break;
    }
    // Until the deck gives back the value this controller preset, what the master holds may be
    // the deck's previous point, read back just before the preset reached the deck.
    const auto i = size_t(point);
    // Stops a number outside the four points before it is used as an index.
    if (i >= std::size(m_presetSent))
        return false;
    // Suppose 01:00:00:00 was preset while the master still holds 00:59:00:00: the preset is
    // returned and stays in force. Once the master reads 01:00:00:00 the mark is dropped, and from
    // the next read the master's value counts. Only the four time fields are compared, so a
    // different drop-frame flag does not hold up the confirmation.
    if (m_presetSent[i]) {
        const TessarayTimecodeValue& preset = m_presets[i];
        if (read && std::tie(known.hours, known.minutes, known.seconds, known.frames) ==
                        std::tie(preset.hours, preset.minutes, preset.seconds, preset.frames))
            m_presetSent[i] = false;
        value = preset;
        // True even when the master gave no value, because the preset itself is known.
        return true;
    }
    if (read)
        value = known;
    return read;
}

void RemoteController::onCueComplete()
{
    // Cues made by goToTC or by stepping end here too, and must not start playback when no range
    // is armed.
    if (!m_master || !m_rangeArmed)
        return;
    send(key::Play);
    // The receiver expects an out point in any case; without one it gets 23:59:59:00, close to the
    // end of the timecode day.
    const QString out = m_outSet ? timecodeText(m_out) : timecodeText(TessarayTimecode(23, 59, 59, 0, false, 30).value());
    emit remoteCueCompleteSignal(timecodeText(m_in), out);
}

void RemoteController::onPrerollTime(ushort seconds)
{
    // A report of zero is replaced by 5 seconds, so armRange does not cue straight to the in point
    // because of it.
    m_prerollSeconds = seconds != 0 ? seconds : 5;
    emit prerollSecondsChanged();
    if (m_channel)
        m_channel->switchToRemotePrerollSelectView();
}

void RemoteController::onDeviceType(int type)
{
    TSY_LOG("RemoteController %d: Remote device type: %#04x", m_channelIndex, type);
    emit deviceTypeChanged();
}

void RemoteController::onEditPresetStatus() { emit editPresetStatusChanged(); }

// Compares the status bytes and the cassette flag with those seen last and stores the new ones, so
// a second call without a change gives false. Without a master the bytes count as zero.
bool RemoteController::statusMoved()
{
    std::array<uint8_t, 15> status{};
    for (size_t i = 0; i < status.size(); ++i)
        status[i] = m_master ? m_master->statusByte(int(i)) : 0;
    const bool cassette = cassetteIn();
    const bool moved = status != m_shownStatus || cassette != m_shownCassette;
    m_shownStatus = status;
    m_shownCassette = cassette;
    return moved;
}

void RemoteController::onStatus()
{
    // Called for its side effect: it records the state about to be shown, so the next time report
    // does not signal the same change again.
    statusMoved();
    if (m_master && readPrefsInt("deckctrl_log2", 0) == 1)
        TSY_LOG("RemoteController %d: Remote status = [%s]", m_channelIndex,
                statusLine().toStdString().c_str());
    emit statusChanged();
}

// Builds the log text in a fixed order: standby, the transport flags that are on, the direction,
// then the remaining flags. A deck playing forward with servo lock and standby on gives "STBY ON,
// PLAY, FWD, LOCK".
QString RemoteController::statusLine() const
{
    struct Name {
        deck_bit::Bit bit;
        const char* name;
    };
    static const Name names[] = {
        {deck_bit::Play, "PLAY"},         {deck_bit::Record, "REC"},         {deck_bit::Cue, "CUE"},
        {deck_bit::CueComplete, "CUE COMPLETE"}, {deck_bit::AutoEdit, "AUTO EDIT"}, {deck_bit::Shuttle, "SHUTTLE"},
        {deck_bit::Jog, "JOG"},           {deck_bit::Rewind, "REWIND"},      {deck_bit::FastForward, "FFWD"},
        {deck_bit::Var, "VAR"},
    };
    static const Name tail[] = {
        {deck_bit::Stop, "STOP"},         {deck_bit::Still, "STILL"},        {deck_bit::InPreset, "IN_PRESET"},
        {deck_bit::OutPreset, "OUT_PRESET"}, {deck_bit::ServoLock, "LOCK"}, {deck_bit::RecInhibit, "REC_INH"},
        {deck_bit::TapeTop, "TAPE_TOP"},  {deck_bit::TapeEnd, "TAPE_END"},   {deck_bit::NearTapeEnd, "NEAR_TAPE_END"},
        {deck_bit::Sync, "SYNC"},
    };
    QStringList set{standby() ? QStringLiteral("STBY ON") : QStringLiteral("STBY OFF")};
    const auto add = [&](const Name& entry) {
        if (deckFlag(entry.bit.byte, entry.bit.bit))
            set << QLatin1String(entry.name);
    };
    std::for_each(std::begin(names), std::end(names), add);
    // Standby and direction are written in either state; the other entries appear only while their
    // bit is on.
    set << (deckFlag(deck_bit::Reverse.byte, deck_bit::Reverse.bit) ? QStringLiteral("REV") : QStringLiteral("FWD"));
    std::for_each(std::begin(tail), std::end(tail), add);
    return set.join(QStringLiteral(", "));
}
