/*
 * Builds the settings tree of one project and funnels its change signals into two:
 * settingsChanged, and recordParamsNeedUpdate for changes that bear on the recording parameters.
 * Most parts report to emitSettingsChanged or recordParamsAndSave, where a zero-length timer
 * gathers a burst of changes into one settingsChanged; a few go straight to the signal. The first
 * encoder and the first name template lead: their segment, record mode and tape ID changes are
 * copied to the others. A new active resolution of the input sets frame size types and burnt-in
 * font sizes in the same manner.
 */
#include "settings/ProjectSettings.h"

#include "settings/StoreAndNotify.h"

#include "utils/MediaCodes.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The two-character code of a system keyword such as "%P (Project Name)".
std::string keywordCode(const QString& keyword)
{
    const int start = keyword.indexOf(QLatin1Char('%'));
    // A text without a percent sign gives an empty code; mid stops at the end of the text, so a
    // sign in last place gives the sign alone.
    return start < 0 ? std::string() : keyword.mid(start, 2).toStdString();
}

// The picture lines of an input standard that the burnt-in font sizes scale with; 0 for a
// standard they do not know.
uint linesForFontSize(int32_t resolution)
{
    const struct {
        uint lines;
        std::initializer_list<int32_t> resolutions;
    } kLines[] = {
        {486, {0, 2, 12, 13}}, {576, {1, 8, 14, 15}}, {720, {3}}, {1080, {4, 5, 6}}, {2160, {7, 16}},
    };
    for (const auto& row : kLines) {
        if (std::find(row.resolutions.begin(), row.resolutions.end(), resolution) != row.resolutions.end())
            return row.lines;
    }
    // The caller's clamp turns this 0 into the smallest font size.
    return 0;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// m_input must therefore be declared before m_deckEmulation, and m_automation before m_tcSource,
// since the later ones use the earlier ones here.
ProjectSettings::ProjectSettings(const std::string& name, QObject* parent,
                                 const std::vector<EncoderDescriptor>& encoders, int channelCount,
                                 DriveList* drives, uint32_t firstComPort, const AutomationHost& automationHost)
    : QObject(parent), m_name(name), m_wildcards(new WildcardSettings(this)), m_input(new InputSettings(this)),
      m_automation(new AutomationSettings(automationHost.shared, automationHost.ltcBoardAvailable,
                                          automationHost.timecodeDevicePoolAvailable, this)),
      m_logger(new LoggerSettings(this)), m_deckEmulation(new DeckEmulationSettings(m_input, this)),
      m_interplay(new InterplaySettings(this)),
      m_userAudioLabels(defaultUserAudioLabels()), m_scenes(new SceneModel(QStringLiteral("scene1"), this)),
      m_subScenes(new SceneModel(QStringLiteral("sub1"), this)),
      m_systemKeywords(new GlobalKeywordsModel(0, this)),
      m_userKeywords(new GlobalKeywordsModel(GlobalKeywordsModel::UserListMode, this)),
      m_tcSource(m_automation->tcSource()), m_settingsChangedTimer(new QTimer(this))
{
    // With an interval of 0 the timer fires on the next pass of the event loop. Ten changes made
    // in one handler restart it ten times and give one settingsChanged.
    m_settingsChangedTimer->setSingleShot(true);
    m_settingsChangedTimer->setInterval(0);
    connect(m_settingsChangedTimer, &QTimer::timeout, this, &ProjectSettings::settingsChanged);

    connect(m_wildcards, &WildcardSettings::settingsChanged, this, &ProjectSettings::recordParamsAndSave);
    // These changes ask for a save but leave the recording parameters alone.
    for (auto changed : {&ProjectSettings::allowSpacesChanged, &ProjectSettings::userAudioLabelsChanged,
                         &ProjectSettings::metadataChanged, &ProjectSettings::tcSourceChanged})
        connect(this, changed, this, &ProjectSettings::emitSettingsChanged);
    connect(this, &ProjectSettings::sameTemplatesForAllEncodersChanged, this, &ProjectSettings::recordParamsAndSave);
    // The reverse case: a new name refreshes the recording parameters and does not itself start
    // the save timer.
    connect(this, &ProjectSettings::nameChanged, this, &ProjectSettings::recordParamsNeedUpdate);
    for (SceneModel* scenes : {m_scenes, m_subScenes}) {
        connect(scenes, &SceneModel::currentIndexChanged, this, &ProjectSettings::recordParamsAndSave);
        // Adding or removing a scene just saves; choosing another one or editing its data also
        // affects the recording. For the keyword lists below, rows that come or go count as well.
        connectListModel(scenes, false);
    }
    connectListModel(m_systemKeywords, true);
    connectListModel(m_userKeywords, true);
    connect(m_logger, &LoggerSettings::settingsChanged, this, &ProjectSettings::emitSettingsChanged);
    // A new deck model is saved at once, not with the next pass of the event loop.
    connect(m_deckEmulation, &DeckEmulationSettings::currentChanged, this, &ProjectSettings::settingsChanged);
    // Also goes past the timer, so each change of these settings is passed on at once.
    connect(m_interplay, &InterplaySettings::settingsChanged, this, &ProjectSettings::settingsChanged);
    connect(m_automation, &AutomationSettings::settingsChanged, this, &ProjectSettings::recordParamsAndSave);
    connect(m_automation, &AutomationSettings::tcSourceChanged, this, &ProjectSettings::updateTCSource);
    // The user lock and the record lock count share lockChanged, so one connection is enough to
    // follow both.
    connect(this, &ProjectSettings::userLockChanged, this, &ProjectSettings::lockChanged);
    connect(this, &ProjectSettings::userLockChanged, this, &ProjectSettings::emitSettingsChanged);
    for (int i = 0; i < UserListCount; ++i) {
        auto* list = new UserListModel(this);
        m_userLists.push_back(list);
        connect(list, &UserListModel::currentIndexChanged, this, &ProjectSettings::recordParamsAndSave);
        connectListModel(list, false);
    }
    // The encoders come first because each channel is given the list of them.
    addEncodersAndTemplates(encoders);
    addChannels(channelCount, drives, firstComPort);
    // Connected last, so a settingsChanged of the input while the encoders and channels are built
    // does not start the timer.
    connect(m_input, &InputSettings::settingsChanged, this, &ProjectSettings::emitSettingsChanged);
}

// The channels' routings and the encoders listen to the input and the channels to the encoders,
// so the listeners go first.
ProjectSettings::~ProjectSettings()
{
    // A deleted child leaves its parent's list of children, so the QObject destructor does not
    // delete it a second time.
    for (ChannelSpecificSettings* channel : m_channels)
        delete channel;
    for (EncodeSettings* encoder : m_encoders)
        delete encoder;
}

void ProjectSettings::addEncodersAndTemplates(const std::vector<EncoderDescriptor>& encoders)
{
    for (const EncoderDescriptor& descriptor : encoders) {
        m_encoders.push_back(new EncodeSettings(m_input, descriptor, this));
        // One name template goes with each encoder, so both lists have the same length and the
        // loop below can use one index for the two.
        m_nameTemplates.push_back(new NameTemplateSettings(this));
    }
    // The codec lists wait until every encoder exists; the duration then meets the encoder's
    // own minimum. Both happen before the relays, so a new project announces no change.
    for (EncodeSettings* encoder : m_encoders) {
        encoder->initCodecs();
        encoder->refreshSegmentDuration();
    }
    for (size_t k = 0; k < m_encoders.size(); ++k) {
        connect(m_encoders[k], &EncodeSettings::enabledChanged, this, &ProjectSettings::encoderEnabledChanged);
        connect(m_encoders[k], &EncodeSettings::encoderNameChanged, this, &ProjectSettings::encoderNameChanged);
        connect(m_encoders[k], &EncodeSettings::settingsChanged, this, &ProjectSettings::recordParamsAndSave);
        connect(m_nameTemplates[k], &NameTemplateSettings::settingsChanged, this,
                &ProjectSettings::recordParamsAndSave);
    }
    // The followers' handlers read front() without a check; that holds because they are connected
    // only when there is an encoder.
    if (!m_encoders.empty()) {
        connect(m_encoders.front(), &EncodeSettings::segmentChanged, this, &ProjectSettings::updateSegmentRecord);
        connect(m_encoders.front(), &EncodeSettings::recordModeChanged, this, &ProjectSettings::updateRecordMode);
        connect(m_nameTemplates.front(), &NameTemplateSettings::tapeIdChanged, this, &ProjectSettings::updateTapeIds);
    }
    // The handlers walk the encoder and channel lists when the signal comes, so channels added
    // after this point are covered too.
    connect(m_input, &InputSettings::activeResolutionChanged, this, &ProjectSettings::updateFrameSizeTypes);
    connect(m_input, &InputSettings::activeResolutionChanged, this, &ProjectSettings::updateDefaultCharOutFontSize);
}

void ProjectSettings::addChannels(int channelCount, DriveList* drives, uint32_t firstComPort)
{
    for (int i = 0; i < channelCount; ++i) {
        auto* channel = new ChannelSpecificSettings(i, m_input, m_encoders, this, drives);
        // Ports are numbered on from the first: with firstComPort 3, channel 0 gets 3 and channel
        // 2 gets 5. Set before the connections below, so it is not announced as a change.
        channel->setComPort(firstComPort + uint32_t(i));
        m_channels.push_back(channel);
        connect(channel, &ChannelSpecificSettings::settingsChanged, this, &ProjectSettings::emitSettingsChanged);
        connect(channel, &ChannelSpecificSettings::recordParamsNeedUpdate, this,
                &ProjectSettings::recordParamsNeedUpdate);
        const RemoteCtrlSettings* remote = channel->remoteCtrl();
        connect(remote, &RemoteCtrlSettings::rs422ModeChanged, this, &ProjectSettings::rs422ModeChanged);
        connect(remote, &RemoteCtrlSettings::tcpipModeChanged, this, &ProjectSettings::tcpipModeChanged);
        connect(remote, &RemoteCtrlSettings::autoStatusChanged, this, &ProjectSettings::rs422AutoStatusChanged);
    }
}

AudioLabelList ProjectSettings::defaultUserAudioLabels()
{
    AudioLabelList labels;
    makeUserAudioLabels(labels);
    return labels;
}

void ProjectSettings::connectListModel(QAbstractItemModel* model, bool insertsAffectRecording)
{
    // Changed data affects the recording for every list; the flag decides only whether added and
    // removed rows do.
    const auto onInsertOrRemove =
        insertsAffectRecording ? &ProjectSettings::recordParamsAndSave : &ProjectSettings::emitSettingsChanged;
    connect(model, &QAbstractItemModel::rowsInserted, this, onInsertOrRemove);
    connect(model, &QAbstractItemModel::rowsRemoved, this, onInsertOrRemove);
    connect(model, &QAbstractItemModel::dataChanged, this, &ProjectSettings::recordParamsAndSave);
}

void ProjectSettings::recordParamsAndSave()
{
    // This just starts the timer, while the signal below goes out at once: direct listeners of
    // recordParamsNeedUpdate run before settingsChanged is emitted.
    emitSettingsChanged();
    emit recordParamsNeedUpdate();
}

void ProjectSettings::emitSettingsChanged()
{
    m_settingsChangedTimer->start();
}

void ProjectSettings::setName(const std::string& name)
{
    storeAndNotify(this, m_name, name, &ProjectSettings::nameChanged);
}

void ProjectSettings::setAllowSpaces(bool allow)
{
    storeAndNotify(this, m_allowSpaces, allow, &ProjectSettings::allowSpacesChanged);
}

void ProjectSettings::setSameTemplatesForAllEncoders(bool same)
{
    storeAndNotify(this, m_sameTemplatesForAllEncoders, same, &ProjectSettings::sameTemplatesForAllEncodersChanged);
}

void ProjectSettings::setUserAudioLabels(const AudioLabelList& labels)
{
    storeAndNotify(this, m_userAudioLabels, labels, &ProjectSettings::userAudioLabelsChanged);
}

void ProjectSettings::setUserAudioLabel(int index, const QString& shortLabel, const QString& fullLabel)
{
    if (index < 0 || size_t(index) >= m_userAudioLabels.size())
        return;
    // The changed copy goes through the setter, since an edit of the held list in place would
    // bypass userAudioLabelsChanged.
    AudioLabelList labels = m_userAudioLabels;
    labels[size_t(index)] = AudioLabel{shortLabel.toStdString(), fullLabel.toStdString()};
    setUserAudioLabels(labels);
}

// Shared by the metadata fields: the caller passes the member to change by reference, and one
// signal stands for them all.
void ProjectSettings::setMetadata(QString& field, const QString& text)
{
    storeAndNotify(this, field, text, &ProjectSettings::metadataChanged);
}

void ProjectSettings::setTcSource(TimecodeSource source)
{
    storeAndNotify(this, m_tcSource, source, &ProjectSettings::tcSourceChanged);
}

void ProjectSettings::updateTCSource()
{
    // Copies the automation's source into the project's own field; setTcSource writes just that
    // copy, not the automation settings.
    setTcSource(m_automation->tcSource());
}

void ProjectSettings::setUserLock(bool lock)
{
    storeAndNotify(this, m_userLock, lock, &ProjectSettings::userLockChanged);
}

void ProjectSettings::raiseRecordLock()
{
    // Locks are counted, and lockChanged comes only on the steps 0 to 1 and 1 to 0. After two
    // raises and one lower the count is 1, so the lock still holds and nothing is emitted.
    if (++m_recordLockCount == 1)
        emit lockChanged();
}

void ProjectSettings::lowerRecordLock()
{
    // A lower without a matching raise is ignored, so the count cannot fall below zero and upset
    // later pairs.
    if (m_recordLockCount == 0)
        return;
    if (--m_recordLockCount == 0)
        emit lockChanged();
}

std::string ProjectSettings::selectedKeywordsString() const
{
    std::string text;
    // Each system code brings its own comma. "%P (Project Name)" with the user keywords a and b
    // gives "%P,a,b"; without user keywords the text is "%P,", with the comma left at the end.
    for (const QString& keyword : m_systemKeywords->selectedKeywords())
        text += keywordCode(keyword) + ',';
    const QStringList user = m_userKeywords->selectedKeywords();
    text += user.join(QLatin1Char(',')).toStdString();
    return text;
}

void ProjectSettings::setWildcards(WildcardSettings* other)
{
    // Copies the data into the project's own object, so the pointer that others hold and the
    // connections made in the constructor stay valid.
    if (other)
        m_wildcards->setWildcardData(other->wildcardData());
}

UserListModel* ProjectSettings::userList(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < UserListCount ? m_userLists[size_t(index)] : nullptr;
}

EncodeSettings* ProjectSettings::encode(size_t index) const
{
    return index < m_encoders.size() ? m_encoders[index] : nullptr;
}

NameTemplateSettings* ProjectSettings::nameTemplates(size_t index) const
{
    return index < m_nameTemplates.size() ? m_nameTemplates[index] : nullptr;
}

ChannelSpecificSettings* ProjectSettings::channel(size_t index) const
{
    if (m_channels.empty())
        return nullptr;
    // An index past the end falls back to the first channel, unlike encode and nameTemplates,
    // which give null: with 2 channels, index 5 gives channel 0. Null comes back only when there
    // are no channels.
    return m_channels[index < m_channels.size() ? index : 0];
}

void ProjectSettings::updateTapeIds()
{
    // Starts at 1 because the first template is the source. Only its tapeIdChanged is connected to
    // this method, so the copies do not call it again.
    for (size_t k = 1; k < m_nameTemplates.size(); ++k)
        m_nameTemplates[k]->setTapeId(m_nameTemplates.front()->tapeId());
}

void ProjectSettings::updateSegmentRecord()
{
    const EncodeSettings& first = *m_encoders.front();
    for (size_t k = 1; k < m_encoders.size(); ++k) {
        m_encoders[k]->setSegmentModeInt(first.segmentModeInt());
        m_encoders[k]->setSegmentDuration(first.segmentDuration());
    }
}

void ProjectSettings::updateRecordMode()
{
    // One way, from the first encoder to the rest: a mode set on a later encoder stays until the
    // first one changes its mode.
    for (size_t k = 1; k < m_encoders.size(); ++k)
        m_encoders[k]->setRecordMode(m_encoders.front()->recordMode());
}

void ProjectSettings::updateFrameSizeTypes()
{
    // Any other resolution leaves the types as they are, so going from UHD to a smaller one does
    // not undo Cropped here. The first encoder keeps its own type.
    if (m_input->activeResolution() != TsyResolution::UHD)
        return;
    for (size_t k = 1; k < m_encoders.size(); ++k)
        m_encoders[k]->setFrameSizeType(EncodeSettings::Cropped);
}

void ProjectSettings::updateDefaultCharOutFontSize()
{
    const uint lines = linesForFontSize(m_input->activeResolution());
    const auto clamped = [](uint size) {
        return std::clamp(size, BaseBlockSettings::MinFontSize, BaseBlockSettings::MaxFontSize);
    };
    for (ChannelSpecificSettings* channel : m_channels) {
        CharacterOutputSettings& charOut = *channel->charOut();
        // Multiplied before the division, since integer division would turn 486 / 1080 into 0;
        // this way 486 lines give 19. At 1080 lines the sizes before clamping are 43 for the
        // timecode, 45 for the remote timecode, 40 for the file name, 24 for GPS and user text and
        // 10 for the meters. Each run replaces sizes that were set by hand.
        charOut.timecode()->setFontSize(clamped(lines * 43 / 1080));
        charOut.remTimecode()->setFontSize(clamped(lines / 24));
        charOut.fileName()->setFontSize(clamped(lines / 27));
        charOut.gps()->setFontSize(clamped(lines / 45));
        charOut.userText()->setFontSize(clamped(lines / 45));
        for (AudioLevelsBlockSettings* meter :
             {charOut.audioLevelsMaster(), charOut.audioLevelsProxy(), charOut.audioLevelsPlayback()})
            meter->setFontSize(clamped(lines / 108));
    }
}
