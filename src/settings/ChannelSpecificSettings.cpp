/*
 * Creates the channel's children, connects them and stores the channel's own values. A setter
 * stores its value and emits that value's own signal; the connections made in the constructor turn
 * this into settingsChanged alone or, through saveAndUpdateRecording(), into settingsChanged and
 * recordParamsNeedUpdate. A new setting therefore needs its signal connected there, or its changes
 * are not saved. Audio routing changes also flow on to the level meters of the character output.
 */
#include "settings/ChannelSpecificSettings.h"

#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/LoadChecks.h"
#include "settings/StoreAndNotify.h"
#include "utils/Prefs.h"

#include <utility>

namespace {

constexpr const char* kBFCharOutKey = "bf_char_out";

// The meters show one channel per routing entry, from the entry's source.
void feedMeterBlock(AudioLevelsBlockSettings& block, const TessarayAudioRoutingData& routing)
{
    // Both values come from the same list, so the channel count matches the entries: 8 entries
    // give 8 channels.
    block.setChannelCount(int(routing.size()));
    block.setRoutingData(routing);
}

} // namespace

// Index 0 gives the default names "input1" and "label1". They are set directly in the initialiser
// list, so no change signal is raised for them.
ChannelSpecificSettings::ChannelSpecificSettings(int channelIndex, InputSettings* input,
                                                 const std::vector<EncodeSettings*>& encoders, QObject* parent,
                                                 DriveList* drives)
    : QObject(parent), m_channelIndex(channelIndex),
      m_inputName("input" + std::to_string(channelIndex + 1)),
      m_inputLabel("label" + std::to_string(channelIndex + 1)), m_overlay(new OverlaySettings(this)),
      m_charOut(new CharacterOutputSettings(this)), m_remoteCtrl(new RemoteCtrlSettings(this)),
      m_playbackAudioRouting(new PlaybackAudioRoutingModel(input, this)),
      m_playthroughAudioRouting(new PlaybackAudioRoutingModel(input, this)),
      m_imageCapture(new ImageCaptureSettings(this, drives))
{
    // Each pass appends one object to each of the four lists. This keeps them equally long, which
    // encoderCount() relies on, as it reads only the size of the routing list.
    for (EncodeSettings* encoder : encoders) {
        auto* routing = new AudioRoutingSettings(this);
        auto* driveChoice = new DriveAssignmentSettings(this, drives);
        auto* burnIn = new BurnInSettings(this);
        auto* lut = new LutBurnSettings(this);
        // This runs before the routing's signals are connected below, so taking the first input
        // and format does not ask for a save from a channel still being built.
        followInputAndEncoder(routing, input, encoder);
        m_audioRouting.push_back(routing);
        m_driveAssignments.push_back(driveChoice);
        m_burnIn.push_back(burnIn);
        m_lutBurn.push_back(lut);
        // The routing's signal is passed on under the same name first, and the next connection
        // then refreshes the meters; Qt calls the receivers in the order they were connected.
        connect(routing, &AudioRoutingSettings::audioRoutingDataChanged, this,
                &ChannelSpecificSettings::audioRoutingDataChanged);
        connect(routing, &AudioRoutingSettings::audioRoutingDataChanged, this,
                &ChannelSpecificSettings::onAudioRoutingDataChanged);
        connect(routing, &AudioRoutingSettings::settingsChanged, this,
                &ChannelSpecificSettings::saveAndUpdateRecording);
        connect(driveChoice, &DriveAssignmentSettings::settingsChanged, this,
                &ChannelSpecificSettings::saveAndUpdateRecording);
        relayDriveStatus(driveChoice);
        connect(burnIn, &BurnInSettings::settingsChanged, this, &ChannelSpecificSettings::saveAndUpdateRecording);
        connect(lut, &LutBurnSettings::settingsChanged, this, &ChannelSpecificSettings::saveAndUpdateRecording);
    }
    // These four children need only the save, so their signal is forwarded straight to
    // settingsChanged and no new record parameters are requested.
    connect(m_overlay, &OverlaySettings::settingsChanged, this, &ChannelSpecificSettings::settingsChanged);
    connect(m_charOut, &CharacterOutputSettings::settingsChanged, this, &ChannelSpecificSettings::settingsChanged);
    connect(m_remoteCtrl, &RemoteCtrlSettings::settingsChanged, this, &ChannelSpecificSettings::settingsChanged);
    connect(m_imageCapture, &ImageCaptureSettings::settingsChanged, this, &ChannelSpecificSettings::settingsChanged);
    // Each output routing's changes save the project and announce that routing's new list.
    for (auto [routing, routingChanged] :
         {std::pair{m_playbackAudioRouting, &ChannelSpecificSettings::playbackAudioRoutingDataChanged},
          std::pair{m_playthroughAudioRouting, &ChannelSpecificSettings::playthroughAudioRoutingDataChanged}}) {
        connect(routing, &PlaybackAudioRoutingModel::settingsChanged, this, &ChannelSpecificSettings::settingsChanged);
        connect(routing, &PlaybackAudioRoutingModel::settingsChanged, this, routingChanged);
    }
    // Only the playout routing has a meter here; a playthrough change ends with the save and its
    // own signal.
    connect(this, &ChannelSpecificSettings::playbackAudioRoutingDataChanged, this,
            &ChannelSpecificSettings::onPlaybackAudioRoutingDataChanged);

    // recTCOffsetChanged stands for three values: the offset, its sign and its switch.
    // BFCharOutChanged is in neither this list nor the next, because that value is written to the
    // preferences at once and is not part of the project.
    for (auto recordingChange :
         {&ChannelSpecificSettings::inputNameChanged, &ChannelSpecificSettings::inputLabelChanged,
          &ChannelSpecificSettings::_444outputChanged, &ChannelSpecificSettings::maxH264DurationChanged,
          &ChannelSpecificSettings::upconvertChanged, &ChannelSpecificSettings::recTCOffsetChanged,
          &ChannelSpecificSettings::inputRangeChanged, &ChannelSpecificSettings::outputRangeChanged})
        connect(this, recordingChange, this, &ChannelSpecificSettings::saveAndUpdateRecording);
    for (auto savedChange : {&ChannelSpecificSettings::comPortChanged, &ChannelSpecificSettings::prerollChanged,
                             &ChannelSpecificSettings::EEModeAfterRecordChanged})
        connect(this, savedChange, this, &ChannelSpecificSettings::settingsChanged);
    // These signals carry an argument, so their pointer types differ from those in the lists above
    // and they cannot join the loops.
    connect(this, &ChannelSpecificSettings::playlistPlayBehaviorChanged, this,
            &ChannelSpecificSettings::settingsChanged);
    connect(this, &ChannelSpecificSettings::playlistCueBehaviorChanged, this,
            &ChannelSpecificSettings::settingsChanged);
    connect(this, &ChannelSpecificSettings::useGOPTimecodeChanged, this, &ChannelSpecificSettings::settingsChanged);

    // The routings took their first values before the connections existed, so the meters are
    // filled once by hand.
    onAudioRoutingDataChanged();
    onPlaybackAudioRoutingDataChanged();
}

// Deleting a child by hand also takes it out of this object's list of children, so the QObject
// destructor that runs afterwards does not delete it again.
ChannelSpecificSettings::~ChannelSpecificSettings()
{
    // The burn settings go before the lists that name them; the other children go with the
    // QObject tree.
    for (BurnInSettings* burnIn : m_burnIn)
        delete burnIn;
    for (LutBurnSettings* lut : m_lutBurn)
        delete lut;
}

void ChannelSpecificSettings::followInputAndEncoder(AudioRoutingSettings* routing, InputSettings* input,
                                                    EncodeSettings* encoder)
{
    // The routing is the context object of the connections using these two lambdas, so Qt drops
    // them when the routing is destroyed and the captured pointer is not used after that.
    const auto hearInput = [routing, input] { routing->setAudioInput(input->activeAudioInput()); };
    const auto fitEncoder = [routing, encoder] {
        routing->setEncoderFormat(encoder->activeWrapper(), encoder->activeCodec());
    };
    hearInput();
    fitEncoder();
    connect(input, &InputSettings::activeAudioInputChanged, routing, hearInput);
    // Connected after hearInput, so for one signal the routing already has the new audio input
    // when reinit() runs.
    connect(input, &InputSettings::activeAudioInputChanged, routing->audioFrequencyModel(),
            &AudioFrequencyModel::reinit);
    connect(encoder, &EncodeSettings::activeWrapperChanged, routing, fitEncoder);
    connect(encoder, &EncodeSettings::activeCodecChanged, routing, fitEncoder);
}

void ChannelSpecificSettings::relayDriveStatus(DriveAssignmentSettings* drives)
{
    if (!drives->primaryDrive())
        return; // no drive list, no status to relay
    // These connections are matched by signature text at run time: a renamed signal still
    // compiles, but the connection fails with a warning. The string that lowSpace carries is
    // dropped, as the receiving signals take no argument; the role is told by which signal is
    // raised.
    connect(drives->primaryDrive(), SIGNAL(infoChanged()), this, SIGNAL(driveInfoChanged()));
    connect(drives->secondaryDrive(), SIGNAL(infoChanged()), this, SIGNAL(driveInfoChanged()));
    connect(drives->primaryDrive(), SIGNAL(lowSpace(std::string)), this, SIGNAL(lowPrimaryDiskSpace()));
    connect(drives->secondaryDrive(), SIGNAL(lowSpace(std::string)), this, SIGNAL(lowSecondaryDiskSpace()));
}

void ChannelSpecificSettings::saveAndUpdateRecording()
{
    // Listeners to the save signal are called before those that refresh the record parameters.
    emit settingsChanged();
    emit recordParamsNeedUpdate();
}

void ChannelSpecificSettings::setDefaultableName(std::string& field, const std::string& text, const char* stem,
                                                 void (ChannelSpecificSettings::*changed)())
{
    if (field == text)
        return;
    // With channel index 1, an empty text stores "input2" or "label2", depending on the stem. The
    // number comes from channelNumber(), which counts from 1.
    field = text.empty() ? stem + std::to_string(channelNumber()) : text;
    emit(this->*changed)();
}

void ChannelSpecificSettings::setInputName(const std::string& text)
{
    setDefaultableName(m_inputName, text, "input", &ChannelSpecificSettings::inputNameChanged);
}

void ChannelSpecificSettings::setInputLabel(const std::string& text)
{
    setDefaultableName(m_inputLabel, text, "label", &ChannelSpecificSettings::inputLabelChanged);
}

void ChannelSpecificSettings::setComPort(uint32_t port)
{
    storeAndNotify(this, m_comPort, port, &ChannelSpecificSettings::comPortChanged);
}

void ChannelSpecificSettings::setPreroll(uint32_t seconds)
{
    storeAndNotify(this, m_preroll, seconds, &ChannelSpecificSettings::prerollChanged);
}

void ChannelSpecificSettings::setMaxH264Duration(const QString& text)
{
    // The comparison is made on the text form: the initial time of 8 hours reads "08:00", so
    // setting "08:00" again does nothing. "25:00" parses to an invalid time, which then reads back
    // as an empty text.
    if (text == maxH264Duration())
        return;
    m_maxH264Duration = QTime::fromString(text, QStringLiteral("hh:mm"));
    emit maxH264DurationChanged();
}

void ChannelSpecificSettings::set444Output(_444Output mode)
{
    storeAndNotify(this, m_444output, mode, &ChannelSpecificSettings::_444outputChanged);
}

void ChannelSpecificSettings::setPlaylistPlayBehavior(int behavior)
{
    if (m_playlistPlayBehavior == behavior)
        return;
    // The value is stored before the signal goes out, so a listener that reads the property sees
    // the same value as the one passed along.
    m_playlistPlayBehavior = behavior;
    emit playlistPlayBehaviorChanged(behavior);
}

void ChannelSpecificSettings::setPlaylistCueBehavior(int behavior)
{
    if (m_playlistCueBehavior == behavior)
        return;
    m_playlistCueBehavior = behavior;
    emit playlistCueBehaviorChanged(behavior);
}

void ChannelSpecificSettings::setUpconvertMode(int mode)
{
    // One signal serves both the mode and the yes/no property derived from it. Going from
    // Anamorphic to Pillar therefore announces upconvert too, although it stays true.
    storeAndNotify(this, m_upconvertMode, mode, &ChannelSpecificSettings::upconvertChanged);
}

void ChannelSpecificSettings::setUseGOPTimecode(bool use)
{
    if (m_useGOPTimecode == use)
        return;
    m_useGOPTimecode = use;
    emit useGOPTimecodeChanged(use);
}

void ChannelSpecificSettings::setEEModeAfterRecord(bool ee)
{
    storeAndNotify(this, m_EEModeAfterRecord, ee, &ChannelSpecificSettings::EEModeAfterRecordChanged);
}

void ChannelSpecificSettings::setInputRange(int range)
{
    storeAndNotify(this, m_inputRange, range, &ChannelSpecificSettings::inputRangeChanged);
}

void ChannelSpecificSettings::setOutputRange(int range)
{
    storeAndNotify(this, m_outputRange, range, &ChannelSpecificSettings::outputRangeChanged);
}

void ChannelSpecificSettings::setRecTCOffsetEnabled(bool enabled)
{
    storeAndNotify(this, m_recTCOffsetEnabled, enabled, &ChannelSpecificSettings::recTCOffsetChanged);
}

void ChannelSpecificSettings::setRecTCOffsetNegative(bool negative)
{
    storeAndNotify(this, m_recTCOffsetNegative, negative, &ChannelSpecificSettings::recTCOffsetChanged);
}

void ChannelSpecificSettings::setRecTCOffset(const QString& text)
{
    TessarayTimecode parsed;
    (void)parsed.fromString(text.toStdString()); // a failed parse leaves 00:00:00:00
    setRecTCOffsetValue(parsed.value());
}

void ChannelSpecificSettings::loadRecTCOffset(const char* key, const QString& text)
{
    // Unlike setRecTCOffset(), which turns an unreadable text into 00:00:00:00, a refused text
    // from a file leaves the current offset alone.
    if (const std::optional<TessarayTimecodeValue> value = acceptLoadedTimecode(key, text))
        setRecTCOffsetValue(*value);
}

void ChannelSpecificSettings::setRecTCOffsetValue(const TessarayTimecodeValue& value)
{
    // This is a reference into the stored timecode, so the comparison must be finished before the
    // assignment below overwrites it.
    const TessarayTimecodeValue& stored = m_recTCOffset.value();
    bool same = false;
    // The mode flags are read from the stored value only, and time mode is tested before IRIG. For
    // a plain timecode, 01:00:00:05 against 01:00:00:06 differs in the frames and is stored.
    if (stored.timeMode)
        same = stored.timeSeconds == value.timeSeconds;
    else if (stored.irig)
        same = stored.year == value.year && stored.dayOfYear == value.dayOfYear;
    else
        same = stored.hours == value.hours && stored.minutes == value.minutes && stored.seconds == value.seconds &&
               stored.frames == value.frames;
    if (same)
        return;
    // The assignment replaces the whole value, mode flags included, so the next comparison follows
    // the mode of the new value.
    m_recTCOffset.value() = value;
    emit recTCOffsetChanged();
}

bool ChannelSpecificSettings::BFCharOut() const
{
    // No member holds this switch: each call reads the preference again, and any number other than
    // 0 counts as on.
    return readChannelPrefsInt(kBFCharOutKey, channelNumber(), 0) != 0;
}

void ChannelSpecificSettings::setBFCharOut(bool on)
{
    if (BFCharOut() == on)
        return;
    writeChannelPrefsInt(kBFCharOutKey, channelNumber(), on ? 1 : 0);
    emit BFCharOutChanged();
}

QString ChannelSpecificSettings::rangeToString(int val) const
{
    // A value such as 2 gives an empty text, which stringToRange() would turn into SMPTE, so only
    // 0 and 1 survive the trip there and back.
    switch (val) {
    case CGR:
        return QStringLiteral("CGR");
    case SMPTE:
        return QStringLiteral("SMPTE");
    default:
        return {};
    }
}

void ChannelSpecificSettings::onAudioRoutingDataChanged()
{
    // The position in this array is the encoder's index: encoder 0 feeds the master meter and
    // encoder 1 the proxy meter. The loop stops at the shorter list, so a single encoder leaves
    // the proxy meter untouched and a third one feeds no meter. The signal does not say which
    // routing changed, so both meters are fed each time.
    AudioLevelsBlockSettings* blocks[] = {m_charOut->audioLevelsMaster(), m_charOut->audioLevelsProxy()};
    for (size_t k = 0; k < m_audioRouting.size() && k < std::size(blocks); ++k)
        feedMeterBlock(*blocks[k], m_audioRouting[k]->audioRoutingData());
}

void ChannelSpecificSettings::onPlaybackAudioRoutingDataChanged()
{
    feedMeterBlock(*m_charOut->audioLevelsPlayback(), m_playbackAudioRouting->routingData());
}
