/*
 * Connects one channel's capture engine to QML: getters read the engine and the settings at the
 * moment they are asked, and engine signals are passed on or handled in slots here. Each
 * CaptureUnit stands for one engine encoder, and its position in m_units is the index the engine
 * is asked with, so addUnit() must extend both together. The first unit's record mode counts for
 * the whole channel. Settings are reached through the CaptureChannel. The headphone selection and
 * the routing settings meet in updateAudioData(), which tells the engine which two input channels
 * to play.
 */
#include "qtui/ui/record/CaptureManager.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/record/CaptureChannel.h"
#include "qtui/ui/record/CaptureCheckCodes.h"
#include "qtui/ui/record/RecordGang.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "qtui/ui/record/EncoderAudioModel.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "qtui/ui/record/HeadphonesAudio.h"
#include "qtui/ui/record/TakeEndTimecode.h"

#include "capture/TessarayCaptureMgr.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/AutomationSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/ProjectSettings.h"
#include "settings/SeekModeSettings.h"
#include "utils/MediaCodeTexts.h"
#include "utils/Prefs.h"

#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <map>

namespace {

// Resolution code of 720p, whose stop timecode shows frames halved.
constexpr int32_t kResolution720p = 3;
// The timecode of the E-E preview while an insert or seek-in-file channel follows its edit suite.
constexpr int32_t kTimecodeSourceProTools = 12;

QString text(const TessarayTimecode& timecode, bool halveFrames, bool forceTimecodeStyle = true)
{
    return QString::fromStdString(
        timecode.toString({.halveFrames = halveFrames, .forceTimecodeStyle = forceTimecodeStyle}));
}

} // namespace

CaptureManager::CaptureManager(TessarayInputSrc* inputSource, TessarayOutputMgr* outputManager,
                               TessarayDriveMgr* driveManager, TessarayDriveDB* clipDatabase, uint64_t channelIndex,
                               CaptureChannel* channel, QObject* parent)
    : QObject(parent)
    , m_inputSource(inputSource)
    , m_outputManager(outputManager)
    , m_driveManager(driveManager)
    , m_clipDatabase(clipDatabase)
    , m_channelIndex(channelIndex)
    , m_channel(channel)
{
    // The order matters: the headphones need the audio model, and connectEngine() and
    // updateAudioData() dereference both the headphones and the engine.
    m_audioModel = new AudioChannelModel(channel->audioStats(), this);
    m_headphonesAudio = new HeadphonesAudio(HeadphonesAudio::FirstEncoder, m_audioModel);
    m_engine = createCaptureMgr(channelIndex, outputManager);
    connectEngine();
    updateAudioData();
    const int prefsNumber = channelPrefsNumber(channel_prefs::recCharOut, int(channelIndex));
    // The stored switches go straight to the engine. Using this class's own setters would write
    // the values just read back to the preferences.
    m_engine->setCharacterOverlayEnabled(readChannelPrefsInt(channel_prefs::recCharOut, prefsNumber, 0) != 0);
    m_engine->setCaptionsEnabled(readChannelPrefsInt(channel_prefs::recCaptions, prefsNumber, 0) != 0);
    m_engine->setChannelNumber(int64_t(channelIndex));
}

CaptureManager::~CaptureManager()
{
    // Clearing the list only drops the pointers; the units themselves are still alive until the
    // QObject base deletes its children.
    m_edlSegments.clear();
    m_units.clear();
    // From load on the engine is the input's sink: the input must not deliver to it once it is
    // gone.
    if (m_inputSource && m_inputSource->isOpen()) {
        // Stopping comes before closing, and both before m_engine.reset() below, so that no frame
        // is on its way to the engine when it is destroyed.
        if (m_inputSource->isStarted())
            m_inputSource->stop();
        m_inputSource->close();
    }
    // The engine goes before the units, which the QObject base deletes afterwards.
    m_engine.reset();
}

void CaptureManager::setVideoOutput(CompositePreviewHandler* output)
{
    if (output == m_videoOutput)
        return;
    m_videoOutput = output;
    emit videoOutputChanged();
}

void CaptureManager::connectEngine()
{
    TessarayCaptureMgr* engine = m_engine.get();
    // Queued slots run later in this object's event loop, not in the thread that emits. By then
    // the engine may have moved on, so a slot that asks it for its state sees the present one, not
    // the one at the signal.
    const auto queued = Qt::QueuedConnection;
    // Queued signals arrive in the order of these connections: the end timecode is updated
    // before onRecordFinished, and QML hears of a new record state before the record lock does.
    if (m_outputManager)
        connect(m_outputManager, &TessarayOutputMgr::currentTimecodeChanged, this,
                &CaptureManager::currentTimecodeChanged, queued);
    connect(engine, &TessarayCaptureMgr::startedTimecodeChanged, this, &CaptureManager::startedTimecodeChanged,
            queued);
    connect(engine, &TessarayCaptureMgr::elapsedTimecodeChanged, this, &CaptureManager::elapsedTimecodeChanged,
            queued);
    connect(engine, &TessarayCaptureMgr::nextPauseTimecodeChanged, this, &CaptureManager::nextPauseTimecodeChanged,
            queued);
    connect(engine, &TessarayCaptureMgr::recordStartTimecodeChanged, this,
            &CaptureManager::recordStartTimecodeChanged, queued);
    // recordFinished is connected twice, here and to onRecordFinished further down. Moving this
    // line below the other would let onRecordFinished run with the end timecode of the take
    // before.
    connect(engine, &TessarayCaptureMgr::recordFinished, this, &CaptureManager::updateEndTimecode, queued);
    connect(engine, &TessarayCaptureMgr::recordStopTimecodeChanged, this, &CaptureManager::recordStopTimecodeChanged,
            queued);
    connect(engine, &TessarayCaptureMgr::characterOverlayEnabledChanged, this,
            &CaptureManager::characterOverlayEnabledChanged, queued);
    connect(engine, &TessarayCaptureMgr::captionsEnabledChanged, this, &CaptureManager::captionsEnabledChanged,
            queued);
    connect(engine, &TessarayCaptureMgr::recordStateChanged, this, &CaptureManager::recordStateChanged, queued);
    connect(engine, &TessarayCaptureMgr::recordStateChanged, this, &CaptureManager::onRecordStateChanged, queued);
    connect(engine, &TessarayCaptureMgr::isWaitingToRecordNextSegmentChanged, this,
            &CaptureManager::isWaitingToRecordNextSegmentChanged, queued);
    // This connection has Qt's default type: the slot runs at once when the signal comes from this
    // object's own thread and is queued otherwise. Its order relative to the queued ones is
    // therefore not fixed.
    connect(engine, &TessarayCaptureMgr::recordStarted, this, &CaptureManager::onRecordStarted);
    connect(engine, &TessarayCaptureMgr::recordFinished, this, &CaptureManager::onRecordFinished, queued);
    connect(engine, &TessarayCaptureMgr::recordPaused, this, &CaptureManager::onRecordPaused, queued);
    connect(engine, &TessarayCaptureMgr::takeAdded, this, &CaptureManager::takeAdded, queued);
    connect(engine, &TessarayCaptureMgr::captureError, this, &CaptureManager::onCaptureError, queued);
    connect(engine, &TessarayCaptureMgr::encoderError, this, &CaptureManager::onEncoderError, queued);
    connect(engine, &TessarayCaptureMgr::encoderWarning, this, &CaptureManager::onEncoderWarning, queued);
    connect(engine, qOverload<int, bool, bool, QString>(&TessarayCaptureMgr::writerError), this,
            &CaptureManager::onWriterError, queued);
    connect(engine, &TessarayCaptureMgr::captureWarning, this, &CaptureManager::onCaptureWarning, queued);
    connect(engine, &TessarayCaptureMgr::s_numWritesChanged, this, &CaptureManager::numWritesChanged, queued);
    connect(engine, &TessarayCaptureMgr::sentSegmentBreak, this, &CaptureManager::sentSegmentBreak, queued);
    // Choosing another headphone source or pair leads directly to new playthrough routing in the
    // engine.
    connect(m_headphonesAudio, &HeadphonesAudio::audioChanged, this, &CaptureManager::updateAudioData);
}

void CaptureManager::addUnit(size_t globalIndex, const std::string& profile)
{
    // The engine keeps the encoder's index among all the project's encoders as its owner.
    m_engine->addEncoder(reinterpret_cast<void*>(globalIndex), profile);
    // The size before the push is the new unit's index: 0 for the first, 1 for the second. It has
    // to match the order of the addEncoder() calls, because the index is later handed to the
    // engine. The global index above is a number carried in a pointer type and must not be
    // dereferenced.
    m_units.push_back(new CaptureUnit(m_engine.get(), m_units.size(), this, this, m_audioModel));
}

void CaptureManager::setGang(RecordGang* gang)
{
    // Setting the same gang again does nothing, so the preference is written and inGangChanged
    // emitted only on a real change.
    if (gang == m_gang)
        return;
    m_gang = gang;
    // The seek and insert points learn of the gang before inGangChanged goes out, so listeners
    // find them up to date. Null takes the channel out of its gang.
    if (SeekModeSettings* seek = m_channel->seekModeSettings())
        seek->setGang(gang);
    if (InsertModeSettings* insert = m_channel->insertModeSettings())
        insert->setGang(gang);
    // Only membership is stored, as 1 or 0, not which gang it was.
    writeChannelPrefsInt(channel_prefs::inCaptureGang, channelPrefsNumber(channel_prefs::inCaptureGang, channelIndex()),
                         gang ? 1 : 0);
    emit inGangChanged();
}

bool CaptureManager::canBeGanged() const
{
    // Refuses the 3D and dual SDI inputs as well as an invalid one; any other active input may
    // join a gang.
    const int32_t input = inputSettings()->activeVideoInput();
    return input != capture_check::VideoInputSdi3d && input != capture_check::VideoInputSdiDual &&
           input != capture_check::VideoInputInvalid;
}

bool CaptureManager::isLoaded() const { return m_engine->isLoaded(); }
bool CaptureManager::isIdle() const { return m_engine->isIdle(); }
bool CaptureManager::isRecording() const { return m_engine->isRecording(); }
bool CaptureManager::isRecPaused() const { return m_engine->isRecPaused(); }

uint32_t CaptureManager::memoryBacklog() const
{
    // Adds the frames waiting for encoding and for writing over all units, enabled or not. With 3
    // + 2 in one unit and 1 + 4 in another the result is 10; a picture queued in both units counts
    // twice.
    uint32_t frames = 0;
    for (const CaptureUnit* unit : m_units)
        frames += unit->numQueuedEnc() + unit->numQueuedWrite();
    return frames;
}
bool CaptureManager::isWaitingNextSegment() const { return m_engine->isWaitingNextSegment(); }
bool CaptureManager::isInPreroll() const { return m_engine->isInPreroll(); }
bool CaptureManager::isStoppingRecording() const { return m_engine->isStoppingRecording(); }
bool CaptureManager::isWaitingForRecord() const { return m_engine->isWaitingForRecord(); }
bool CaptureManager::isCharacterOverlayEnabled() const { return m_engine->isCharacterOverlayEnabled(); }
bool CaptureManager::isCaptionsEnabled() const { return m_engine->isCaptionsEnabled(); }

void CaptureManager::setCharacterOverlayEnabled(bool enabled)
{
    m_engine->setCharacterOverlayEnabled(enabled);
    // Stored under the channel's own key, from which the constructor restores it.
    writeChannelPrefsInt(channel_prefs::recCharOut, channelPrefsNumber(channel_prefs::recCharOut, channelIndex()),
                         enabled);
}

// The engine plays the live picture into the channel's output, whose table recolours it; a
// channel without an output has no picture to recolour.
void CaptureManager::setLut(bool enabled, const QString& file)
{
    if (m_outputManager)
        m_outputManager->setLut(m_engine->getPlayer(), enabled, file.toStdString());
}

void CaptureManager::setCaptionsEnabled(bool enabled)
{
    m_engine->setCaptionsEnabled(enabled);
    writeChannelPrefsInt(channel_prefs::recCaptions, channelPrefsNumber(channel_prefs::recCaptions, channelIndex()),
                         enabled);
}

void CaptureManager::enableAudioPlaythrough() { m_engine->enableAudioPlaythrough(); }

void CaptureManager::disableAudioPlaythrough() { m_engine->disableAudioPlaythrough(); }

void CaptureManager::setOverlaySettings(const CharacterOutputSettings& settings, int a, int b)
{
    m_engine->setOverlaySettings(settings, a, b);
}

bool CaptureManager::isAnyEncoderEnabled() const
{
    // One enabled encoder is enough; a channel without units has none and gives false.
    for (CaptureUnit* unit : m_units)
        if (unit->encodeSettings()->enabled())
            return true;
    return false;
}

QString CaptureManager::channelSpec() const
{
    const QString name = channelSettings()->inputName();
    // Without a name the channel is numbered from 1, so index 0 reads "ch1".
    return name.isEmpty() ? QStringLiteral("ch%1").arg(m_channelIndex + 1) : name;
}

QString CaptureManager::channelLabelSpec() const
{
    const QString label = channelSettings()->inputLabel();
    return label.isEmpty() ? QStringLiteral("label%1").arg(m_channelIndex + 1) : label;
}

QString CaptureManager::encoderSpec(size_t encoderIndex, bool primary) const
{
    // The role stays empty when a non-primary file has no drive assignment; the text then has two
    // spaces between channel and profile.
    QString role;
    if (primary)
        role = tr("primary");
    else if (const DriveAssignmentSettings* drives = channelSettings()->driveAssignments(encoderIndex))
        role = QString::fromStdString(driveModeToString(TessarayWriteMode(drives->activeWriteMode())));
    // unit() returns null past the end, which leaves the profile empty instead of failing when an
    // error names an encoder that has no unit here.
    const CaptureUnit* encoderUnit = unit(encoderIndex);
    const QString profile = encoderUnit ? encoderUnit->encodeSettings()->profileQstr() : QString();
    // Passing all three to one arg() call replaces them in a single pass, so a "%2" inside an
    // operator's channel name is left as it is.
    return QStringLiteral("%1 %2 %3").arg(channelSpec(), role, profile);
}

QString CaptureManager::sceneName() const { return projectSettings()->scenes()->currentSceneName(); }

QString CaptureManager::subSceneName() const { return projectSettings()->subScenes()->currentSceneName(); }

QString CaptureManager::timecodeText(TimecodeSource source) const
{
    if (!m_outputManager)
        return {};
    TessarayTimecode timecode;
    m_outputManager->getTimecode(int32_t(source), timecode);
    const QString shown = text(timecode, true);
    const std::string date = timecode.dateString();
    // With the option on and a date present, the text has two lines, the date above the timecode.
    // Anything that shows it must allow for the line break.
    if (automation()->showIrigDateEnabled() && !date.empty())
        return QString::fromStdString(date) + QLatin1Char('\n') + shown;
    return shown;
}

bool CaptureManager::dropTimecode() const
{
    TessarayTimecode timecode;
    m_engine->getCurrentTimecode(timecode);
    return timecode.dropFrame;
}

QString CaptureManager::currentTimecode() const { return timecodeText(currentTimecodeSource()); }

TimecodeSource CaptureManager::currentTimecodeSource() const
{
    // Insert and seek-in-file override the project's source in two cases: playback preview shows
    // the playback timecode, and otherwise a channel with proTools() on shows that source. If
    // neither applies, the project's choice below is used.
    if (isInsertMode() || isSeekInFileMode()) {
        if (m_previewMode == PBPreviewMode)
            return TimecodeSourcePlayback;
        if (automation()->proTools())
            return TimecodeSource(kTimecodeSourceProTools);
    }
    return projectSettings()->tcSource();
}

QString CaptureManager::engineTimecodeText(EngineTimecode getter, bool halveFrames) const
{
    // The getter is a pointer to a member function that fills the timecode, so the engine timecode
    // texts share this one body and differ only in getter and frame halving.
    TessarayTimecode timecode;
    (m_engine.get()->*getter)(timecode);
    return text(timecode, halveFrames);
}

QString CaptureManager::startedTimecode() const
{
    return engineTimecodeText(&TessarayCaptureMgr::getStartedTimecode, true);
}

QString CaptureManager::elapsedTimecode() const
{
    return engineTimecodeText(&TessarayCaptureMgr::getElapsedTimecode, true);
}

QString CaptureManager::nextPauseTimecode() const
{
    return engineTimecodeText(&TessarayCaptureMgr::getNextPauseTimecode, true);
}

QString CaptureManager::recordStartTimecode() const
{
    return engineTimecodeText(&TessarayCaptureMgr::getRecordStartTimecode, false);
}

QString CaptureManager::recordStopTimecode() const
{
    // The frames are halved only when the active input is 720p, whereas the start timecode above
    // is never halved.
    return engineTimecodeText(&TessarayCaptureMgr::getRecordStopTimecode,
                              inputSettings()->activeResolution() == kResolution720p);
}

// Shows the value kept by updateEndTimecode() rather than asking the engine, so it stays unchanged
// between finished takes.
QString CaptureManager::endTimecode() const { return text(m_lastEndTimecode, false, false); }

void CaptureManager::setUserTakeNum(int number)
{
    m_userTakeNum = number;
    emit userTakeNumChanged();
}

void CaptureManager::setRollNum(int number)
{
    m_rollNum = number;
    emit rollNumChanged();
}

uint CaptureManager::sumOverEnabledUnits(EngineCount count) const
{
    uint total = 0;
    for (CaptureUnit* unit : m_units)
        if (unit->encodeSettings()->enabled())
            total += (m_engine.get()->*count)(unit->index());
    return total;
}

uint CaptureManager::numWrites() const { return sumOverEnabledUnits(&TessarayCaptureMgr::getNumWrites); }

uint CaptureManager::maxNumWrites() const { return sumOverEnabledUnits(&TessarayCaptureMgr::getMaxNumWrites); }

QString CaptureManager::tapeID() const
{
    RecordParams params;
    // Only the first unit is asked; without units, or when it cannot supply its parameters, the
    // tape id is empty.
    if (m_units.empty() || !m_units.front()->recordParams(params))
        return {};
    return QString::fromStdString(params.encoderParams.tapeName);
}

void CaptureManager::onRecordStateChanged()
{
    const bool recording = m_engine->isRecording();
    // The flag pairs every raise with one lower. The signal can also arrive when isRecording()
    // gives the same answer as before, and without the flag the project's lock would then be
    // raised or lowered twice.
    if (!m_holdsRecordLock && recording) {
        projectSettings()->raiseRecordLock();
        m_holdsRecordLock = true;
    } else if (m_holdsRecordLock && !recording) {
        projectSettings()->lowerRecordLock();
        m_holdsRecordLock = false;
    }
}

void CaptureManager::onCaptureError(int code)
{
    emit captureError(channelSpec(), code, QString());
    // The error is announced first; only dropped frames, and only with the project set to stop on
    // drops, are reported back to the engine.
    if (code == TsyCaptureError::DroppedFrames && inputSettings()->frameDropBehavior() == InputSettings::DropStop)
        m_engine->onFramesDropped();
}

void CaptureManager::onEncoderError(int code, bool master)
{
    // The master is encoder 0 and the other one encoder 1. Encoder errors carry no file, so the
    // text always uses the primary role.
    emit captureError(encoderSpec(master ? 0 : 1, true), code, QString());
}

void CaptureManager::onEncoderWarning(int code, bool master)
{
    emit captureWarning(encoderSpec(master ? 0 : 1, true), code, QString());
}

void CaptureManager::onWriterError(int code, bool master, bool primary, QString file)
{
    // A writer error belongs to one file, so the role comes from the signal: "primary", or the
    // write mode of that encoder's drive assignment.
    emit captureError(encoderSpec(master ? 0 : 1, primary), code, file);
}

void CaptureManager::onCaptureWarning(int code) { emit captureWarning(channelSpec(), code, QString()); }

void CaptureManager::updateEndTimecode()
{
    TessarayTimecode started;
    m_engine->getStartedTimecode(started);
    TessarayTimecode elapsed;
    m_engine->getElapsedTimecode(elapsed);
    const TessarayTimecode end = takeEndTimecode(started, elapsed);
    // An unchanged end timecode is not announced again.
    if (sameEndTimecode(end, m_lastEndTimecode))
        return;
    m_lastEndTimecode = end;
    emit endTimecodeChanged();
}

void CaptureManager::updateTimeLefts()
{
    // Works in two passes: the rates are first summed per drive over all units, then turned into
    // times. A single pass would give the first encoder on a shared drive too long a time.
    // Encoders at 20 and 30 MB/s on one drive both show the time for 50 MB/s.
    std::map<int64_t, float> rateAt;
    for (CaptureUnit* unit : m_units) {
        const float rate = unit->dataRateBytes();
        rateAt[unit->primaryFile().drivePosition] += rate;
        // When both files of a unit are on the same drive its rate is added twice, as the data is
        // written there twice.
        rateAt[unit->secondaryFile().drivePosition] += rate;
    }
    // The drive's status object knows its usable space; encoders on one drive share it.
    const auto secondsLeft = [&](QObject* driveStatus, int64_t position) -> uint32_t {
        const float rate = rateAt[position];
        if (rate <= 0.0f)
            return UINT32_MAX;
        qint64 seconds = 0;
        // A missing status object, or one whose timeLeft cannot be invoked by name, counts as no
        // time left.
        if (!driveStatus ||
            !QMetaObject::invokeMethod(driveStatus, "timeLeft", Q_RETURN_ARG(qint64, seconds), Q_ARG(float, rate)))
            return 0;
        // The limits come before the narrowing: a negative time becomes 0 and a very long one
        // UINT32_MAX, where a bare cast would wrap around.
        return uint32_t(std::clamp<qint64>(seconds, 0, UINT32_MAX));
    };
    for (CaptureUnit* unit : m_units) {
        const DriveAssignmentSettings* drives = unit->driveAssignment();
        unit->primaryFile().secondsLeft = secondsLeft(drives->primaryDrive(), unit->primaryFile().drivePosition);
        unit->secondaryFile().secondsLeft =
            secondsLeft(drives->secondaryDrive(), unit->secondaryFile().drivePosition);
        emit unit->timeLeftChanged();
    }
}

void CaptureManager::onAudioRoutingDataChanged()
{
    updateAudioData();
    for (CaptureUnit* unit : m_units) {
        // A unit may have no audio model, so it is tested before the rebuild.
        if (EncoderAudioModel* model = unit->audioModel())
            model->rebuild();
    }
}

void CaptureManager::updateAudioData()
{
    // The headphone source doubles as the encoder index whose routing is looked up. Without
    // channel settings or a routing for it, the engine keeps its present playthrough.
    const size_t encoder = size_t(m_headphonesAudio->source());
    const uint32_t pair = m_headphonesAudio->index();
    const AudioRoutingSettings* routing = channelSettings() ? channelSettings()->audioRouting(encoder) : nullptr;
    if (!routing)
        return;
    // The cast is needed because audioRoutingDataFor() cannot be called on a const object; the
    // list is only read here.
    const TessarayAudioRoutingData& list =
        const_cast<AudioRoutingSettings*>(routing)->audioRoutingDataFor(routing->audioInput());
    const auto channelOf = [&](size_t entry) -> int16_t {
        // An entry past the end of the list, or one not fed by a digital input, gives -1 in place
        // of a channel number. One side of a pair can be -1 while the other plays.
        if (entry >= list.size() || list[entry].source != AudioRoutingSource::Digital)
            return -1;
        return int16_t(list[entry].value);
    };
    // Pair n takes list entries 2n and 2n + 1, so pair 1 plays entries 2 and 3.
    m_engine->setAudioPlaythroughRouting({channelOf(2 * size_t(pair)), channelOf(2 * size_t(pair) + 1)});
    // A shorter list can leave the chosen pair outside it: pair 3 needs entry 7, which a list of 6
    // lacks, so the headphones go back to pair 0. Since audioChanged leads back to this method,
    // the test for pair 0 keeps a list of fewer than two entries from causing endless resets.
    if (2 * size_t(pair) + 1 >= list.size() && pair != 0)
        m_headphonesAudio->update(m_headphonesAudio->source(), 0);
}

void CaptureManager::onNumAudioChannelsChanged()
{
    m_audioModel->setSizeModel(inputSettings()->numAudioChannelsInt());
}

bool CaptureManager::isInsertMode() const { return firstUnitRecordMode() == EncodeSettings::InsertRecord; }
bool CaptureManager::isPauseMode() const { return firstUnitRecordMode() == EncodeSettings::PauseRecord; }

bool CaptureManager::numbersSegments() const
{
    // Any segment mode other than 0 on the first encoder counts; without units the answer is
    // false.
    return !m_units.empty() && m_units.front()->encodeSettings()->segmentModeInt() != 0;
}

std::vector<int> CaptureManager::enabledEncoders() const
{
    std::vector<int> indexes;
    // The indexes come out in ascending order, and the list is empty when no encoder is enabled.
    for (CaptureUnit* unit : m_units)
        if (unit->encodeSettings()->enabled())
            indexes.push_back(int(unit->index()));
    return indexes;
}
bool CaptureManager::isSeekInFileMode() const { return firstUnitRecordMode() == EncodeSettings::SeekRecord; }

int32_t CaptureManager::firstUnitRecordMode() const
{
    // -1 stands for a channel without units, so the mode tests can be called before addUnit().
    return m_units.empty() ? -1 : int32_t(m_units.front()->encodeSettings()->recordMode());
}

CaptureUnit* CaptureManager::unit(size_t encodeIndex) const
{
    // Callers may pass any index and must test the result for null.
    return encodeIndex < m_units.size() ? m_units[encodeIndex] : nullptr;
}

// Taken from the project rather than from m_units, so it does not depend on units having been
// added.
EncodeSettings* CaptureManager::firstEncoder() const { return projectSettings()->encode(0); }
InputSettings* CaptureManager::inputSettings() const { return projectSettings()->input(); }
AutomationSettings* CaptureManager::automation() const { return projectSettings()->automation(); }

// This and the getters after it ask the channel on each call and keep no copy, so a pointer the
// channel replaces is picked up at the next call. Callers should not store the results for long.
ProjectSettings* CaptureManager::projectSettings() const { return m_channel->projectSettings(); }
ChannelSpecificSettings* CaptureManager::channelSettings() const { return m_channel->channelSettings(); }
const WildcardSettings* CaptureManager::globalWildcards() const { return m_channel->globalWildcards(); }
std::string CaptureManager::projectName() const { return m_channel->projectName(); }
int64_t CaptureManager::projectId() const { return m_channel->projectId(); }
DriveList* CaptureManager::driveList() const { return m_channel->driveList(); }
QObject* CaptureManager::channelObject() const { return m_channel->channelObject(); }

// An insert overwrites the file's channels as its audio mapping says.
std::optional<TessarayAudioRoutingData> CaptureManager::insertRouting() const
{
    const InsertModeSettings* insert = m_channel->insertModeSettings();
    // Both conditions are needed: the channel must be in insert mode and have insert points, which
    // may be none. Otherwise the empty optional says that no insert mapping applies, which differs
    // from a mapping with no entries.
    if (!isInsertMode() || !insert)
        return std::nullopt;
    return insert->routingData();
}

// The automation keeps no timecode device of its own: the takes name the default timecode kind.
int32_t CaptureManager::timecodeDeviceMode() const { return 0; }

void CaptureManager::registerQmlType(const QmlModule& module) { module.uncreatable<CaptureManager>("CaptureManager"); }
