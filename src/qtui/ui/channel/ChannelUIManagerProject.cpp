// The channel's project: choosing it by id, sharing one object with every channel that uses
// the same project, the connections from its settings to the channel, and saving it on every
// change while connected.

#include "qtui/ui/channel/ChannelUIManager.h"

#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/EncodersPerChannel.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/EncoderLayouts.h"
#include "settings/ProjectFile.h"
#include "utils/Prefs.h"
#include "utils/Syscfg.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every channel's own project carries the settings of all channels the machine can have.
constexpr int kProjectChannelCount = 8;

} // namespace

// Builds the project only; setProjectId() fills it from its file. Without a host the project gets
// no drive list and a default-constructed AutomationHost.
std::shared_ptr<ProjectSettings> ChannelUIManager::makeProject(const std::string& name) const
{
    // Shared by the channels that use it, so no Qt parent owns it.
    const ChannelHost* ui = host();
    const ProjectMachineFacts facts = channelMachineFacts();
    // The drive assignments offer the UI manager's drives.
    return std::make_shared<ProjectSettings>(name, nullptr, encoderLayout(unsigned(encodersPerChannel()), facts),
                                             kProjectChannelCount, ui ? ui->driveList() : nullptr,
                                             firstComPort(facts),
                                             ui ? ui->automationHost() : AutomationHost{});
}

// Without a lookup function the name is empty, and saveSettingsToXmlFile() writes nothing for a
// project with an empty name.
std::string ChannelUIManager::projectName() const
{
    return m_projectNameLookup ? m_projectNameLookup(m_projectId) : std::string();
}

void ChannelUIManager::setPrefsProjectName(const std::string& name) const
{
    // Channel 0 keeps the plain key and the others add their number, so channel 2 writes
    // project_name_2.
    const QString key = m_number == 0 ? QStringLiteral("project_name") : QStringLiteral("project_name_%1").arg(m_number);
    openPrefsIni()->setValue(prefsKey(key.toUtf8().constData()), QString::fromStdString(name));
}

// Moves the channel to another project. The old project's connections must go before
// m_projectSettings is replaced, and the new project is loaded before it is connected, so that
// loading it does not run this channel's save.
void ChannelUIManager::setProjectId(int id)
{
    m_projectId = id;
    const std::string name = projectName();
    setPrefsProjectName(name);
    disconnectProjectSettings();
    // An insert or seek-in-file take belongs to the capture state, so a channel that is playing
    // such a take's clip returns there before its project changes.
    if (m_capture && (m_capture->isInsertMode() || m_capture->isSeekInFileMode()) && m_state != CaptureState)
        setState(CaptureState);

    // The search goes by name, not by id, and includes this channel: choosing the name it already
    // holds can give back the same object, which is then connected again without being read from
    // its file. Every channel the host lists must already hold a project, as its name is read
    // here.
    std::shared_ptr<ProjectSettings> shared;
    if (const ChannelHost* ui = host()) {
        for (size_t i = 0; i < ui->count() && !shared; ++i) {
            const ChannelUIManager* channel = ui->channel(i);
            if (channel && channel->m_projectSettings->nameText() == name)
                shared = channel->m_projectSettings;
        }
    }
    if (!shared) {
        shared = makeProject(name);
        // With an empty path the project stays as makeProject() built it.
        const QString path = projectSettingsPath(getSyscfg(), name, true);
        // A project without a usable file is new: it starts with what a first take needs.
        if (!path.isEmpty())
            loadProjectOrDefaults(*shared, path);
    }
    // This gives up the channel's share of the old project, which lives on only while someone else
    // holds it. Connecting also saves, so a project created just now is written at once if it has
    // a name and a path.
    m_projectSettings = shared;
    connectProjectSettings();
    emit projectSettingsChanged();
}

// The project object stays the same, so channels sharing it see the new name too. The first of
// them to get here renames it; the others find the name already set and write only their own
// preference.
void ChannelUIManager::renameProject()
{
    const std::string name = projectName();
    setPrefsProjectName(name);
    if (m_projectSettings->nameText() != name)
        m_projectSettings->setName(name);
}

// Makes the connections and hands each handle to keep, which decides where it is stored. A
// connection added here without keep would outlive disconnectProjectSettings() and be doubled by
// the next connect. The save connection is not made here, because connectProjectSettings() has to
// make it later.
void ChannelUIManager::connectProject(const std::function<void(QMetaObject::Connection)>& keep)
{
    ProjectSettings* project = m_projectSettings.get();
    ChannelSpecificSettings* settings = channelSettings();
    InputSettings* input = project->input();
    keep(connect(project, &ProjectSettings::recordParamsNeedUpdate, this, &ChannelUIManager::recordParamsNeedUpdate));
    keep(connect(project, &ProjectSettings::encoderEnabledChanged, this, &ChannelUIManager::encoderEnabledChanged));
    keep(connect(project, &ProjectSettings::encoderNameChanged, this, &ChannelUIManager::encoderNameChanged));
    keep(connect(project, &ProjectSettings::rs422ModeChanged, this, &ChannelUIManager::rs422ModeChanged));
    // A change of the TCP/IP mode is passed on as an RS-422 mode change, so listeners follow one
    // signal for both.
    keep(connect(project, &ProjectSettings::tcpipModeChanged, this, &ChannelUIManager::rs422ModeChanged));
    keep(connect(project, &ProjectSettings::rs422AutoStatusChanged, this, &ChannelUIManager::rs422AutoStatusChanged));
    keep(connect(project->deckEmulationModeSettings(), &DeckEmulationSettings::currentChanged, this,
                 &ChannelUIManager::deckEmulationModeChanged));

    keep(connect(settings, &ChannelSpecificSettings::inputNameChanged, this, &ChannelUIManager::inputNameChanged));
    keep(connect(settings, &ChannelSpecificSettings::audioRoutingDataChanged, this,
                 &ChannelUIManager::audioRoutingDataChanged));
    // The engine takes the routing its preview plays only as it loads; the input's channel count,
    // known once the project is connected, and every later change reach it from here.
    for (const auto routingChanged : {&ChannelSpecificSettings::playthroughAudioRoutingDataChanged,
                                      &ChannelSpecificSettings::playbackAudioRoutingDataChanged})
        keep(connect(settings, routingChanged, this, &ChannelUIManager::updatePlaythroughAudioRouting));
    keep(connect(settings, &ChannelSpecificSettings::driveInfoChanged, this, &ChannelUIManager::driveInfoChanged));
    keep(connect(settings, &ChannelSpecificSettings::lowPrimaryDiskSpace, this, &ChannelUIManager::lowPrimaryDiskSpace));
    keep(connect(settings, &ChannelSpecificSettings::lowSecondaryDiskSpace, this,
                 &ChannelUIManager::lowSecondaryDiskSpace));
    keep(connect(settings, &ChannelSpecificSettings::comPortChanged, this, &ChannelUIManager::comPortChanged));
    keep(connect(settings, &ChannelSpecificSettings::prerollChanged, this, &ChannelUIManager::prerollChanged));
    // This is the second connection of the playback routing signal: the one above updates the
    // capture engine, this one the playback manager.
    keep(connect(settings, &ChannelSpecificSettings::playbackAudioRoutingDataChanged, this,
                 &ChannelUIManager::onPlaybackAudioRoutingChanged));
    keep(connect(settings->charOut(), &CharacterOutputSettings::settingsChanged, this,
                 &ChannelUIManager::onCharoutSettingsChanged));
    if (m_playbackManager) {
        // The engine starts with its own behaviours; the project's hold from now on.
        m_playbackManager->setPlaylistPlayBehavior(settings->playlistPlayBehavior());
        m_playbackManager->setPlaylistCueBehavior(settings->playlistCueBehavior());
        // The connections bring later changes only, which is why the current values are set by
        // hand first.
        keep(connect(settings, &ChannelSpecificSettings::playlistPlayBehaviorChanged, m_playbackManager,
                     &PlaybackManager::setPlaylistPlayBehavior));
        keep(connect(settings, &ChannelSpecificSettings::playlistCueBehaviorChanged, m_playbackManager,
                     &PlaybackManager::setPlaylistCueBehavior));
    }

    for (size_t i = 0; i < project->numNameTemplates(); ++i)
        keep(connect(project->nameTemplates(i), &NameTemplateSettings::settingsChanged, this,
                     &ChannelUIManager::updateInput));
    // The insert settings are the channel's own and not part of the project, yet their connections
    // are kept with the project's. This lets confirmPlaybackSettings() disconnect, reset and
    // refill them without updateInsertSettings() running for each step.
    if (m_capture) {
        keep(connect(m_insertModeSettings, &InsertModeSettings::needUpdate, this,
                     &ChannelUIManager::updateInsertSettings));
        keep(connect(m_insertModeSettings, &InsertModeSettings::remoteTrackArmDisabledChanged, this,
                     &ChannelUIManager::remoteTrackArmDisabledChanged));
    }
    keep(connect(project->automation(), &AutomationSettings::inputNeedUpdate, this, &ChannelUIManager::updateInput));
    keep(connect(input, &InputSettings::inputNeedUpdate, this, &ChannelUIManager::updateInput));
    keep(connect(input, &InputSettings::activeSyncSourceChanged, this, &ChannelUIManager::syncSourceChanged));
    keep(connect(input, &InputSettings::aspectRatioChanged, m_preview, &PreviewManager::updateAspectRatio));
    // The same signal is connected again below to size the playthrough routing. Direct connections
    // run in the order they were made, so listeners to numAudioChannelsChanged are told before
    // that routing has its new size.
    keep(connect(input, &InputSettings::activeAudioInputChanged, this, &ChannelUIManager::numAudioChannelsChanged));
    keep(connect(input, &InputSettings::activeVideoInputChanged, this, &ChannelUIManager::typeChanged));
    keep(connect(input, &InputSettings::activeAudioInputChanged, this,
                 &ChannelUIManager::onInputAudioChannelsCountChanged));
    // Record mode and closed captions are followed on the first encoder only, and a project may
    // have none.
    if (EncodeSettings* first = project->encode(0)) {
        keep(connect(first, &EncodeSettings::recordModeChanged, this, &ChannelUIManager::onRecordModeChanged));
        keep(connect(first, &EncodeSettings::closedCaptionsChanged, this, &ChannelUIManager::updateInput));
    }
    // A change on any encoder runs onWrapperChanged(), which takes the wrapper from the first one.
    for (EncodeSettings* encoder : project->encoderList())
        keep(connect(encoder, &EncodeSettings::activeWrapperChanged, this, &ChannelUIManager::onWrapperChanged));
}

// Needs the previous connections gone: the list is only appended to and the save handle is
// overwritten, so a second call without disconnectProjectSettings() would leave signals connected
// twice and a save that can no longer be disconnected.
void ChannelUIManager::connectProjectSettings()
{
    connectProject([this](QMetaObject::Connection connection) { m_projectConnections.append(connection); });
    onCharoutSettingsChanged();
    m_audioOverlayManager->ensureEncodeUnits(m_projectSettings->numEncoders());
    // Connecting reports no values by itself, so listeners are told here to read everything again.
    // The save is connected only afterwards, so whatever they change in response is written once
    // by the explicit save below.
    emitReRead();
    m_saveConnection =
        connect(m_projectSettings.get(), &ProjectSettings::settingsChanged, this, &ChannelUIManager::saveSettingsToXml);
    saveSettingsToXml();
    // The channel count and the aspect ratio are applied by hand, since their signals come only
    // with a later change.
    onInputAudioChannelsCountChanged();
    m_preview->updateAspectRatio(m_projectSettings->input()->aspectRatio());
}

// Only this channel's handles are dropped; other channels sharing the project stay connected to it
// and go on saving it. A second call in a row finds nothing left to disconnect.
void ChannelUIManager::disconnectProjectSettings()
{
    // The save goes first, so that nothing changed while disconnected is saved.
    disconnect(m_saveConnection);
    for (const QMetaObject::Connection& connection : m_projectConnections)
        disconnect(connection);
    m_projectConnections.clear();
}

// Repeats the signals that connectProject() passes on, as if each value had changed. A value newly
// passed on there needs its signal here too, or listeners keep showing the previous project's
// value after a switch.
void ChannelUIManager::emitReRead()
{
    emit recordParamsNeedUpdate();
    emit encoderEnabledChanged();
    emit encoderNameChanged();
    emit rs422ModeChanged();
    emit rs422AutoStatusChanged();
    emit audioRoutingDataChanged();
    emit inputNameChanged();
    emit syncSourceChanged();
    emit numAudioChannelsChanged();
    emit driveInfoChanged();
    emit comPortChanged();
    emit prerollChanged();
    emit typeChanged();
}

void ChannelUIManager::updatePlaythroughAudioRouting()
{
    if (m_capture)
        m_capture->updatePlaythroughAudioRouting();
}

// Sizes the playthrough routing to the input, as onPlaybackAudioChannelsChanged() sizes the
// playback routing to the played file.
void ChannelUIManager::onInputAudioChannelsCountChanged()
{
    channelSettings()->playthroughAudioRouting()->setChannelCount(m_projectSettings->input()->numAudioChannelsInt());
}

void ChannelUIManager::saveSettingsToXmlFile(const QString& file)
{
    if (m_projectSettings->nameText().empty())
        return;
    // The comparison is case-sensitive: "show" becomes "show.json" and "show.xml" stays, but
    // "show.XML" becomes "show.XML.json".
    const bool known = file.endsWith(QLatin1String(".json")) || file.endsWith(QLatin1String(".xml"));
    saveTo(*m_projectSettings, known ? file : file + QLatin1String(".json"));
}

void ChannelUIManager::saveSettingsToXml()
{
    const QString path = projectSettingsPath(getSyscfg(), m_projectSettings->nameText(), false);
    if (path.isEmpty())
        return;
    // The folder may not exist before the first save.
    QDir().mkpath(QFileInfo(path).path());
    saveSettingsToXmlFile(path);
}

// Reads into the object already held, so the connections stay and every channel sharing the
// project takes the loaded values. While the project is connected, changes made by loading can be
// saved straight away.
void ChannelUIManager::loadSettingsFromXml()
{
    const QString path = projectSettingsPath(getSyscfg(), m_projectSettings->nameText(), false);
    if (!path.isEmpty())
        loadFrom(*m_projectSettings, path);
}

// The file only supplies values; later automatic saves still go to the path derived from the
// project's name, not to this file.
void ChannelUIManager::loadSettingsFromXmlFile(const QString& file) { loadFrom(*m_projectSettings, file); }
