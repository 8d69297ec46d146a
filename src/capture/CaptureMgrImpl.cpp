// The capture manager's construction, load and unload, and its queries and settings.

#include "capture/CaptureMgrImpl.h"

#include "capture/CaptureEncoder.h"
#include "capture/CaptureResults.h"
#include "capture/RecordSettingsCheck.h"

#include "base/TessarayDbg.h"
#include "settings/CharacterOutputSettings.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "utils/QualityTexts.h"
#include "utils/Syscfg.h"

#include <mutex>

namespace Capture {


// Keeps one channel's capture settings and encoder slots, and moves the channel between IDLE and
// LOADED. Slots are added first; load then checks the settings, stores them, enables the slots
// they name by index, prepares trigger and timecode generator, and starts the record thread.
// Unload goes to IDLE, stops that thread and disables the slots again. The state lock guards the
// settings and the timecodes the getters copy out, while the slot list has a lock of its own.
// Notices about the input stream read the atomic state without the lock and turn into stop
// requests or signals.
MgrImpl::MgrImpl(uint64_t channelIndex, TessarayOutputMgr* outputMgr)
    : m_channelIndex(channelIndex)
    , m_logPrefix("CaptureMgr[" + std::to_string(channelIndex) + "]:")
    , m_outputMgr(outputMgr)
    , m_eePlayer(*this)
    , m_recordThread(m_logPrefix, *this)
{
    // Gives the input parameters a consistent default until load replaces them: width, height and
    // interlacing are derived from the same code that is stored as the resolution, so the two must
    // change together.
    m_inputParams.resolution = 5;
    getFrameGeometry(m_inputParams.width, m_inputParams.height, m_inputParams.interlaced, 5);
    m_inputParams.frameRate = 2;
}

MgrImpl::~MgrImpl()
{
    // Frame jobs are waited for first, while the record thread and the slots still exist for them
    // to use.
    m_frameJobs.waitIdle();
    m_recordThread.stop();
    // The encoder slots go before the record thread's queues: releasing them waits for their encode
    // threads, which may still post a closed notice there.
    std::vector<std::shared_ptr<Encoder>> released;
    {
        // Only the swap happens under the lock. The slots are destroyed after it is released, so
        // their wait for encode threads cannot block anyone who needs the slot list.
        std::lock_guard<TessarayLock> hold(m_slotsLock);
        released.swap(m_encoders);
    }
    released.clear();
}

// Waits for whoever holds the state lock, so a caller does not read the state in the middle of a
// locked transition. Methods here that already hold the lock read m_state directly instead.
CaptureState MgrImpl::state()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_state.load();
}

void MgrImpl::addEncoder(void* owner, const std::string& name)
{
    std::lock_guard<TessarayLock> hold(m_slotsLock);
    // The index is the list size before the push, so slots count 0, 1, 2 in the order they are
    // added. It is also the key of the slot's settings in m_recordParams, and slot 0 is the
    // master. A slot added after load stays without settings until the next load.
    m_encoders.push_back(std::make_shared<Encoder>(owner, int64_t(m_encoders.size()), name, m_slotOwner));
}

// Returns a copy of the list: callers can loop over the slots without holding the lock, and the
// shared pointers keep each slot alive meanwhile.
std::vector<std::shared_ptr<Encoder>> MgrImpl::encoderSlots()
{
    std::lock_guard<TessarayLock> hold(m_slotsLock);
    return m_encoders;
}

// Gives null for an index past the end. The pointer carries no ownership, so it must not be used
// once the manager has released its slots.
Encoder* MgrImpl::slot(size_t index)
{
    std::lock_guard<TessarayLock> hold(m_slotsLock);
    return index < m_encoders.size() ? m_encoders[index].get() : nullptr;
}

// Accepts a first load from IDLE and a reload from LOADED; in other states, such as a running
// take, nothing is changed. The order of the steps matters, because the later ones read members
// that the earlier ones set.
TessarayResult MgrImpl::load(const CaptureLoadParams& params)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    const CaptureState state = m_state.load();
    if (state != CaptureState::IDLE && state != CaptureState::LOADED) {
        TSY_LOG("%s LOAD request received in wrong state - will not load", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    // Checked before anything is stored, so a refused reload leaves the previous settings and
    // slots as they were.
    if (const TessarayResult refused = checkRecordSettings(params.recordParams); refused < 0)
        return refused;
    TSY_LOG("%s Loading parameters...", m_logPrefix.c_str());
    m_recordParams = params.recordParams;
    m_playerOutput1 = params.playerOutput1;
    m_playerOutput2 = params.playerOutput2;
    m_inputParams = params.input;
    m_fillDroppedFrames = params.fillDroppedFrames;
    // The state lock is released inside this call. Other threads can then run while the state is
    // still the old one: IDLE on a first load, LOADED on a reload.
    reopenPlayer();
    m_timecodeBase = getTimecodeBase(m_inputParams.frameRate, m_inputParams.interlaced);
    m_playthroughRouting = params.playthroughRouting;
    m_timecodeParams = params.timecode;
    m_triggerParams = params.trigger;
    m_insertParams = params.insert;
    // Encoder 0's settings decide the seek and pause modes for the whole channel. The lookup uses
    // find because operator[] would add an entry for encoder 0, and enableEncoderSlots would then
    // enable a slot nobody configured.
    const auto first = m_recordParams.find(0);
    m_seekModeRecording = first != m_recordParams.end() && first->second.recordMode == TsyRecordMode::SeekInFile;
    m_pauseModeRecording = first != m_recordParams.end() && first->second.recordMode == TsyRecordMode::Pause;
    m_pausedInSeekMode = false;
    m_telecineTimecode = m_timecodeParams.genType == TsyGenTimecode::Telecine;
    m_avidTimecode = m_timecodeParams.genType == TsyGenTimecode::Avid;
    m_is4k = isSyscfg4k();
    chooseMatchSource();
    enableEncoderSlots();
    loadSegmentSettings();
    // Must come after enableEncoderSlots, since it adds an entry for encoder 0 if there is none;
    // done earlier, that would enable slot 0 with default settings.
    setChannelLabel();
    // Needs the seek mode flag, the input format and the insert settings stored above.
    loadTimecodeGenerator();
    // The thread starts once slots, trigger and generator are ready, and LOADED is set only after
    // that, so the state never announces a channel without its record thread.
    m_recordThread.start();
    setState(CaptureState::LOADED);
    return TSY_OK;
}

// Stops at the first encoder that cannot record, raises one error signal for it and refuses the
// whole load, even if other encoders could record.
TessarayResult MgrImpl::checkRecordSettings(const std::map<int, RecordParams>& recordParams)
{
    const size_t slotCount = encoderSlots().size();
    for (const auto& [index, record] : recordParams) {
        // Settings without a slot are ignored here, as they are when slots are enabled: with two
        // slots, keys 0 and 1 are checked and key 5 is skipped. The negative test comes first
        // because the cast would turn -1 into a huge number.
        if (index < 0 || size_t(index) >= slotCount)
            continue;
        // An empty text means the settings can be recorded; otherwise it is the reason for the
        // log.
        const std::string why = whyCannotRecord(record);
        if (why.empty())
            continue;
        TSY_LOG("%s LOAD refused: encoder %d cannot record: %s", m_logPrefix.c_str(), index, why.c_str());
        raise(&TessarayCaptureMgr::encoderError, TsyCaptureError::EncoderStopped, index == 0);
        return TSY_E_CANNOT_RECORD;
    }
    return TSY_OK;
}

void MgrImpl::loadTimecodeGenerator()
{
    TimecodeSettings settings;
    settings.recordSource = m_timecodeParams.recordSource;
    settings.type = GenTimecodeType(m_timecodeParams.genType);
    settings.source = GenTimecodeSource(m_timecodeParams.genSource);
    settings.dropFrame = m_timecodeParams.genDropFrame;
    settings.preset = m_timecodeParams.genPreset;
    settings.sdiOffset = m_timecodeParams.sdiOffset;
    settings.rs422Offset = m_timecodeParams.rs422Offset;
    settings.extLtcOffset = m_timecodeParams.extLtcOffset;
    settings.masterLtcOffset = m_timecodeParams.masterLtcOffset;
    settings.irigOffset = m_timecodeParams.irigOffset;
    settings.rateCode = m_inputParams.frameRate;
    settings.interlaced = m_inputParams.interlaced;
    settings.seekModeRecording = m_seekModeRecording;
    m_timecodeGenerator.load(settings); // ends any hold, stops the trigger timer
    // Must follow the generator's load, which would end this hold again.
    if (m_insertParams.insertMode)
        m_timecodeGenerator.holdFromZero(); // the file timecode of the insert
}

void MgrImpl::chooseMatchSource()
{
    // A reload with another trigger must not keep the machine of the previous one: it would
    // still start takes.
    m_autoRecord.reset();
    // Selects the timecode source that the trigger is matched against. The device and rec-run
    // triggers use the SDI timecode and are the only ones to get an auto-record machine; for the
    // others m_autoRecord stays empty. An unlisted trigger value falls back to the generator.
    switch (m_triggerParams.trigger) {
    case TsyRecordTrigger::No: m_matchSource = m_triggerParams.noTriggerSource; break;
    case TsyRecordTrigger::Device:
    case TsyRecordTrigger::InputRecRun:
        m_matchSource = TimecodeSourceSdi;
        m_autoRecord = createAutorec(m_triggerParams.trigger, m_triggerParams.deviceSource,
                                     uint32_t(m_triggerParams.autorecWaitFrames),
                                     m_logPrefix, m_stopRequested);
        break;
    case TsyRecordTrigger::Edl: m_matchSource = m_triggerParams.editListSource; break;
    case TsyRecordTrigger::Schedule: m_matchSource = m_triggerParams.scheduleSource; break;
    case TsyRecordTrigger::Rs422: m_matchSource = m_triggerParams.rs422Source; break;
    default: m_matchSource = TimecodeSourceGen; break;
    }
}

void MgrImpl::enableEncoderSlots()
{
    const auto slotList = encoderSlots();
    for (size_t i = 0; i < slotList.size(); ++i) {
        // Slots are walked rather than settings, so that a reload with fewer encoders also turns
        // off the ones it leaves out. With three slots and keys 0 and 2, slot 1 is disabled and
        // the other two are enabled.
        const auto params = m_recordParams.find(int(i));
        if (params == m_recordParams.end()) {
            slotList[i]->disable();
            TSY_LOG("%s Disabled encoder %u", m_logPrefix.c_str(), unsigned(i));
            continue;
        }
        const TessarayEncoderParams& encoder = params->second.encoderParams;
        if (encoder.quality == -1)
            TSY_LOG("%s  encoder quality not selected, will not record channel", m_logPrefix.c_str());
        slotList[i]->enable(params->second);
        TSY_LOG("%s Enabled encoder %u [%s %s, %d ch audio]", m_logPrefix.c_str(), unsigned(i),
                codecToShortString(encoder.codec).c_str(), qualityToShortString(encoder.quality).c_str(),
                int(encoder.audioRouting.size()));
    }
}

// Expects the record thread to be stopped, because a slot refuses to be disabled while it is open.
void MgrImpl::disableEncoderSlots()
{
    const auto slotList = encoderSlots();
    for (size_t i = 0; i < slotList.size() && slotList[i]->isEnabled(); ++i) {
        slotList[i]->disable();
        slotList[i]->reset();
        TSY_LOG("%s Disabled encoder %u", m_logPrefix.c_str(), unsigned(i));
    }
}

void MgrImpl::resetEncoderSlots()
{
    for (const auto& slot : encoderSlots()) {
        // Reset comes before the signals, so that a listener that reads the queue counts in
        // response gets the cleared values. It also leaves the slot not enabled.
        slot->reset();
        raise(&TessarayCaptureMgr::numQueuedEncChanged);
        raise(&TessarayCaptureMgr::numQueuedWriteChanged);
    }
}

void MgrImpl::setChannelLabel()
{
    m_overlayTexts.clear();
    m_recordParams[0]; // encoder 0's entry exists from here on, as the label's source
    // The encoder settings carry no label of their own: the channel's number names it.
    m_channelLabel = std::to_string(m_channelNumber + 1).insert(0, 1, 'V');
}

// Call it with the state lock held. It returns with the lock held again, because the guard in load
// will release it once more at its end.
void MgrImpl::reopenPlayer()
{
    // An output may take its time to open: the frame jobs go on meanwhile (without a player
    // they send no preview), and only load and unload, on the interface's thread, touch it.
    m_stateLock.unlock();
    closePlayerOnOutput(false); // an output whose settings stay the same keeps running
    openPlayerOnOutput();
    m_stateLock.lock();
}

// Works in two locked stages with an unlocked stretch between them. Only LOADED is accepted, so a
// take has to be stopped before the channel can be unloaded.
TessarayResult MgrImpl::unload()
{
    {
        std::lock_guard<TessarayLock> hold(m_stateLock);
        if (m_state.load() != CaptureState::LOADED) {
            TSY_LOG("%s UNLOAD request incorrectly received while in state %s", m_logPrefix.c_str(),
                    captureStateName(m_state.load()));
            return TSY_E_FAIL;
        }
        TSY_LOG("%s Unloading...", m_logPrefix.c_str());
        // IDLE first: frame jobs that wait for the lock then start nothing while the record
        // thread is stopped below, without the lock (it may wait for encoders to close).
        setState(CaptureState::IDLE);
    }
    // The thread has to be stopped before the slots are disabled below, as it is the one that
    // opens and closes them.
    m_recordThread.stop();
    // Closed without the state lock, as in reopenPlayer, so that a slow output does not hold up
    // the frame jobs.
    closePlayer();
    std::lock_guard<TessarayLock> hold(m_stateLock);
    resetSegmentSettings();
    m_autoRecord.reset();
    disableEncoderSlots();
    TSY_LOG("%s Unloaded!", m_logPrefix.c_str());
    return TSY_OK;
}

// Can be called without a reload. The insert's audio routing replaces that of every encoder in the
// stored record parameters, so their individual routings are lost until the next load.
TessarayResult MgrImpl::updateInsertSettings(const InsertParams& params)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_insertParams = params;
    for (auto& [index, record] : m_recordParams)
        record.encoderParams.audioRouting = params.audioRouting;
    publishThreadSettings();
    return TSY_OK;
}

// The trigger timer may be operated while the channel is loaded without a take, or while a take is
// paused. Callers hold the state lock and pass the answer to the generator along with the request.
bool MgrImpl::triggerTimerStateAllows() const
{
    const CaptureState state = m_state.load();
    return state == CaptureState::LOADED || state == CaptureState::PAUSED;
}

bool MgrImpl::hasTriggerTimer()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.hasTriggerTimer();
}

TessarayResult MgrImpl::startTriggerTimer()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.startTriggerTimer(triggerTimerStateAllows());
}

TessarayResult MgrImpl::stopTriggerTimer()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.stopTriggerTimer(triggerTimerStateAllows());
}

int MgrImpl::getTriggerTimerDirection()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.getTriggerTimerDirection();
}

TessarayResult MgrImpl::setTriggerTimerTimecode(const TessarayTimecodeValue& value)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.setTriggerTimerTimecode(value, triggerTimerStateAllows());
}

TessarayResult MgrImpl::setTriggerTimerRate(float rate)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.setTriggerTimerRate(rate, triggerTimerStateAllows());
}

TessarayResult MgrImpl::setTriggerTimerDirection(int direction)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.setTriggerTimerDirection(direction, triggerTimerStateAllows());
}

bool MgrImpl::isTriggerTimerStopped()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.isTriggerTimerStopped();
}

bool MgrImpl::isTriggerTimerRunning()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_timecodeGenerator.isTriggerTimerRunning();
}

// True in every state but IDLE, so also during a take.
bool MgrImpl::isLoaded() { return state() != CaptureState::IDLE; }
bool MgrImpl::isIdle() { return state() == CaptureState::IDLE; }
bool MgrImpl::isWaitingForRecord() { return state() == CaptureState::REC_WAIT; }
bool MgrImpl::isInPreroll() { return state() == CaptureState::PREROLL; }
bool MgrImpl::isStoppingRecording() { return state() == CaptureState::STOP_WAIT; }
bool MgrImpl::isRecPaused() { return state() == CaptureState::PAUSED; }

// A take that is waiting to stop still counts as recording; waiting to start, preroll and pause do
// not.
bool MgrImpl::isRecording()
{
    const CaptureState now = state();
    return now == CaptureState::RECORDING || now == CaptureState::STOP_WAIT;
}

bool MgrImpl::isWaitingNextSegment()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    return m_editListActive && !m_segmentStarted;
}

// Picks by precedence: in seek mode the generator's own position, then a held timecode, then the
// record source's timecode of the frame. If the frame has none from that source, out becomes a
// default timecode, never a leftover value.
void MgrImpl::getCurrentTimecode(TessarayTimecode& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    if (m_seekModeRecording) {
        out = m_timecodeGenerator.seekModeTimecode();
    } else if (m_timecodeGenerator.isHeld()) {
        out = m_timecodeGenerator.heldTimecode();
    } else {
        const TimecodeMap& timecodes = m_timecodeGenerator.frameTimecodes();
        const auto found = timecodes.find(m_timecodeParams.recordSource);
        out = found != timecodes.end() ? found->second : TessarayTimecode();
    }
}

void MgrImpl::getStartedTimecode(TessarayTimecode& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    out = m_startedTimecode;
}

void MgrImpl::getElapsedTimecode(TessarayTimecode& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    out = m_elapsedTimecode;
}

void MgrImpl::getNextPauseTimecode(TessarayTimecode& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    out = m_nextPauseTimecode;
}

void MgrImpl::isTimecodeHeld(bool& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    out = m_timecodeGenerator.isHeld();
}

// Returns true even if the source has no timecode for the frame; out is then a default timecode,
// so the caller has to judge by its content.
bool MgrImpl::getTimecodeOfSource(TessarayTimecode& out, int source)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    const TimecodeMap& timecodes = m_timecodeGenerator.frameTimecodes();
    const auto found = timecodes.find(source);
    out = found != timecodes.end() ? found->second : TessarayTimecode();
    return true;
}

void MgrImpl::setRs422Timecode(const TessarayTimecode& timecode)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_rs422Timecode = timecode;
}

void MgrImpl::resetTimecodeGenerator()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_timecodeGenerator.reset();
}

void MgrImpl::getRecordStartTimecode(TessarayTimecode& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    out = m_recordStartTimecode;
}

void MgrImpl::getRecordStopTimecode(TessarayTimecode& out)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    out = m_recordStopTimecode;
}

void MgrImpl::setNextPauseTimecode(const TessarayTimecode& timecode)
{
    {
        std::lock_guard<TessarayLock> hold(m_stateLock);
        m_nextPauseTimecode = timecode;
    }
    // Raised after the lock is released, so that a listener can call getNextPauseTimecode, which
    // takes the same lock.
    raise(&TessarayCaptureMgr::nextPauseTimecodeChanged);
}

void MgrImpl::holdTimecode(bool hold)
{
    std::lock_guard<TessarayLock> lock(m_stateLock);
    m_timecodeGenerator.hold(hold, recordPosition());
}

void MgrImpl::setCharacterOverlayEnabled(bool enabled)
{
    // Setting the same value again neither reaches the output nor raises the signal.
    if (m_characterOverlayEnabled == enabled)
        return;
    m_characterOverlayEnabled = enabled;
    if (m_outputMgr->isOpen())
        m_outputMgr->setCharacterOverlayEnabled(m_player, enabled);
    raise(&TessarayCaptureMgr::characterOverlayEnabledChanged);
}

void MgrImpl::setOverlaySettings(const CharacterOutputSettings& settings, int, int)
{
    if (m_outputMgr->isOpen())
        m_outputMgr->setCharacterOutputSettings(m_player, settings);
    // Stored even while the output is closed; only the character settings above depend on it being
    // open.
    m_overlayTimecodeSource.store(settings.tcSource());
}

void MgrImpl::enableAudioPlaythrough()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    // The wish is remembered in every preview mode, but reaches the output's audio monitor only in
    // mode 0. The pair set by setAudioPlaythroughRouting is treated the same way.
    m_eePlaythroughEnabled = true;
    if (m_previewMode == 0)
        m_outputMgr->setAudioMonitorEnabled(m_player, true);
}

void MgrImpl::disableAudioPlaythrough()
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_eePlaythroughEnabled = false;
    if (m_previewMode == 0)
        m_outputMgr->setAudioMonitorEnabled(m_player, false);
}

void MgrImpl::setAudioPlaythroughRouting(TessarayChannelPair pair)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    m_eePlaythroughPair = pair;
    if (m_previewMode == 0)
        m_outputMgr->setAudioMonitorPair(m_player, pair);
}

void MgrImpl::updatePlaythroughAudioRouting(const TessarayAudioRoutingData& routing)
{
    std::lock_guard<TessarayLock> hold(m_stateLock);
    // Shares its member with load, so the next load replaces this routing with the one in its
    // parameters.
    m_playthroughRouting = routing;
}

void MgrImpl::saveFrame(const std::string& pathTemplate)
{
    m_frameGrab.request(pathTemplate);
}

void MgrImpl::streamStopped()
{
    TSY_LOG("%s Stream stopped", m_logPrefix.c_str());
    // Only a running take is asked to stop. In STOP_WAIT the stop is already under way, and a
    // paused take is left alone. The atomic read keeps the notice from waiting for the state lock.
    if (m_state.load() == CaptureState::RECORDING)
        m_recordThread.requestStop();
}

void MgrImpl::framesDropped()
{
    // Drops outside a take spoil no recording, so they are neither logged nor signalled.
    if (m_state.load() != CaptureState::RECORDING)
        return;
    TSY_LOG("%s Input frames dropped", m_logPrefix.c_str());
    raise(&TessarayCaptureMgr::captureError, TsyCaptureError::DroppedFrames);
}

// Unlike dropped frames, a lost signal is reported in every state, and as a warning rather than an
// error; it does not stop a take by itself.
void MgrImpl::streamLost()
{
    TSY_LOG("%s Stream lost", m_logPrefix.c_str());
    raise(&TessarayCaptureMgr::captureWarning, TsyCaptureError::InputSignalLost);
}

void MgrImpl::audioFrameMissed()
{
    raise(&TessarayCaptureMgr::captureError, TsyCaptureError::AudioFrameMissed);
}

} // namespace Capture

std::shared_ptr<TessarayCaptureMgr> createCaptureMgr(uint64_t channelIndex, TessarayOutputMgr* outputMgr)
{
    // The manager uses its output manager without checking for null, so it is refused here and the
    // caller gets a null pointer instead of a manager.
    if (!outputMgr) {
        TSY_LOG("CaptureMgr[%llu]: no output manager", static_cast<unsigned long long>(channelIndex));
        return nullptr;
    }
    return std::make_shared<Capture::MgrImpl>(channelIndex, outputMgr);
}
