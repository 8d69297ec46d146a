/*
 * Builds one channel's record side, playback side, clip browser and preference tabs over the input
 * and output it is handed, and ties them together with signals. The constructor runs the builders
 * in order of dependence, since the later ones test or connect to members that the earlier ones
 * filled. Both sides share one output manager and one preview object. After that the code mostly
 * relays: changes in the sides come back as the channel's own signals, on which QML reads the
 * properties again. The destructor takes the parts down in an explicit order.
 */
#include "qtui/ui/channel/ChannelUIManager.h"

#include "capture/CaptureSystem.h"
#include "library/TrimThread.h"
#include "output/OutputMgrFactory.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelCaptureHost.h"
#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/ChannelInsertHost.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/channel/ChannelPlaybackHost.h"
#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/channel/EncodersPerChannel.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "system/TessarayAudio.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "utils/MediaCodeTexts.h"
#include "utils/Syscfg.h"
#include "videoio/TessarayInputSrc.h"

#include <QQmlEngine>
#include <QTimer>
#include <QtGlobal>

#include <optional>

namespace {

// The video input code of dual-link SDI.
constexpr int32_t kSdiDual = 7;

// The system's headphone engine; none before the system is up (the monitor then plays nowhere).
std::shared_ptr<TessarayAudioEngine> headphoneEngine()
{
    return g_system ? g_system->getAudio(kHeadphoneAudioEngine) : nullptr;
}

} // namespace

// Members are initialised in the order the header declares them, not the order of this list, so
// m_audioStats must stay declared above m_outputManager, which is given its address here.
ChannelUIManager::ChannelUIManager(Type type, TessarayInputSrc* inputSrc, TessarayOutputStreamer* outputStreamer,
                                   TessarayOutputStreamer* secondOutputStreamer, TessarayDriveMgr* driveMgr,
                                   TessarayDriveDB* driveDB,
                                   uint64_t number,
                                   QObject* parent)
    : QObject(parent)
    , m_type(type)
    , m_number(number)
    , m_tabs(new TabManager(this))
    , m_inputSrc(inputSrc)
    , m_outputStreamer(outputStreamer)
    , m_analysis(new AnalysisManager(this))
    , m_preview(new PreviewManager(this))
    , m_stereoPreview(new StereoPreviewManager(this))
    , m_audioOverlayManager(new AudioOverlayManager(this))
    , m_logger(new ChannelLogger(this))
    , m_outputManager(makeOutputMgr(getSyscfg(), uint32_t(number), outputStreamer, secondOutputStreamer, &m_audioStats,
                                    captureSystem().threadPool(), headphoneEngine()))
    , m_insertModeSettings(new InsertModeSettings(this))
    , m_seekModeSettings(new SeekModeSettings(this))
    , m_trim(new TrimSettings(this))
    , m_tapeCreator(new TapeCreatorSettings(this))
    , m_driveDB(driveDB)
{
    // The preview object is held by a shared pointer and has no QObject parent, so the QML engine
    // could otherwise claim it and delete it while the output manager still draws into it.
    QQmlEngine::setObjectOwnership(m_videoOutput.get(), QQmlEngine::CppOwnership);
    m_inputUpdate = new QTimer(this);
    m_inputUpdate->setSingleShot(true);
    m_inputUpdate->setInterval(0);
    connect(m_inputUpdate, &QTimer::timeout, this, [this] {
        // Tested when the timer fires, not when the reload was asked for: a recording that began
        // or was paused in between is left alone, and that request is dropped here.
        if (m_capture && !m_capture->isRecording() && !m_capture->isRecPaused())
            reloadCaptureManager();
    });
    if (m_outputManager)
        m_outputManager->setPreviewHandler(m_videoOutput);
    // The project must exist before the builders run: buildCaptureManager reads its encoder list,
    // and type() uses the pointer without a null test.
    m_projectSettings = makeProject({});
    if (m_inputSrc)
        buildCaptureManager(driveMgr, driveDB);
    if (m_outputStreamer)
        buildPlaybackManager(driveDB);
    // Runs only on a channel with both an input and an output, and after both builders, as it
    // needs the two managers.
    if (m_captureManager && m_playbackManager)
        connectPlaybackToCapture();
    buildInsertEditing();
    // Comes after both sides, because buildClipManager connects to whichever of them exists at
    // that moment and does not look again later.
    if (driveMgr && driveDB)
        buildClipManager(driveMgr, driveDB);
    buildPreferencesTabs();
    // The channel's own slots are connected last, so signals raised while the parts were being
    // built do not run them on a half-built channel.
    connect(this, &ChannelUIManager::rs422ModeChanged, this, &ChannelUIManager::onRs422ModeChanged);
    connect(this, &ChannelUIManager::stateChanged, this, &ChannelUIManager::onStateChanged);
    connect(this, &ChannelUIManager::recordParamsNeedUpdate, this, &ChannelUIManager::updateInput);
    connect(this, &ChannelUIManager::projectSettingsChanged, this, &ChannelUIManager::onWrapperChanged);
    connect(m_preview, &PreviewManager::lutChanged, this, &ChannelUIManager::onLutStateChanged);
    connect(m_preview, &PreviewManager::lutFileDontSelected, this, &ChannelUIManager::onErrorLutFileSelected);
    // The plain preview and the two eyes of the stereo preview load their tables separately, but a
    // failure in any of the three gives the same message.
    for (PreviewManager* preview : {m_preview, m_stereoPreview->leftPreview(), m_stereoPreview->rightPreview()})
        connect(preview, &PreviewManager::errorOpenLutFile, this, &ChannelUIManager::onErrorOpenLutFile);
}

// The children go before the output manager, which the record side plays into; the project
// goes last, after everything that could save it.
ChannelUIManager::~ChannelUIManager()
{
    // Cut before anything is deleted, so that a project change during the teardown no longer
    // reaches the channel.
    disconnectProjectSettings();
    endTapeCreation();
    // A trim still running ends first: a copy is cut short (its partial file deleted), an
    // in-place trim completes.
    for (TrimThread* trim : findChildren<TrimThread*>(QString(), Qt::FindDirectChildrenOnly)) {
        trim->cancel();
        // Blocks until the job has ended; the thread object is a child and would otherwise be
        // deleted below while still running.
        trim->wait();
    }
    // Direct children only, since each deletes its own children and a recursive list would hold
    // pointers already freed. It is done here because the QObject base destructor, which would
    // also delete them, runs only after this class's members, such as the hosts and the project,
    // are gone.
    qDeleteAll(findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly));
    m_outputManager.reset();
}

// The table chosen for the preview goes to the engine that feeds the preview: the engine's
// output recolours the card output, and the preview, drawn behind it, shows the same colours.
// Loading it into the preview as well would apply it twice.
void ChannelUIManager::onLutStateChanged()
{
    // A table that is switched on without a file chosen counts as off.
    const bool enabled = m_preview->lutEnabled() && !m_preview->lutFileName().isEmpty();
    // Only the side that owns the current page is told; in the other states, such as
    // AudioPopupState, neither branch runs and the engines keep what they had.
    if (m_state == CaptureState && m_capture)
        m_capture->setLut(enabled, m_preview->lutPath());
    else if (m_state == PlaybackState && m_playback)
        m_playback->setLut(enabled, m_preview->lutPath());
}

void ChannelUIManager::onErrorOpenLutFile() const { showPopupError(tr("LUT file cannot be loaded")); }

void ChannelUIManager::onErrorLutFileSelected() const { showPopupError(tr("no LUT selected")); }

const ChannelHost* ChannelUIManager::host() const { return qobject_cast<ChannelHost*>(parent()); }

// Worked out on each call and not stored, so QML notices a change only when typeChanged is
// emitted. The stereo test comes first and wins over dual-link SDI.
ChannelUIManager::Type ChannelUIManager::type() const
{
    if (m_inputSrc && m_inputSrc->isStereo3D())
        return Stereo;
    if (m_projectSettings->input()->activeVideoInput() == kSdiDual)
        return Dual;
    return m_type;
}

void ChannelUIManager::setFullscreen(bool fullscreen)
{
    // Returning on an equal value keeps a QML binding that writes back what it reads from going
    // round in circles.
    if (fullscreen == m_fullscreen)
        return;
    m_fullscreen = fullscreen;
    emit fullscreenChanged();
}

void ChannelUIManager::setPercent(bool percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    emit percentChanged();
}

void ChannelUIManager::buildClipManager(TessarayDriveMgr* driveMgr, TessarayDriveDB* driveDB)
{
    m_clipManager = new ClipManager(driveDB, driveMgr, nullptr, int(m_number), this);
    // The page's browser needs the drives of the interface that holds the channel.
    if (const ChannelHost* holder = host(); holder && holder->driveList()) {
        buildClipsView(*driveMgr, *driveDB, *holder->driveList());
        buildPlaylistManager(*driveMgr, *driveDB, *holder->driveList());
    }
    if (m_playbackManager)
        connect(m_clipManager, &ClipManager::takeListSelected, m_playbackManager, &PlaybackManager::setPlaylistTakes);
    connect(this, &ChannelUIManager::deleteLastTakes, m_clipManager, &ClipManager::deleteLastRecordedTakes);
    connect(m_clipManager, &ClipManager::deleteFinished, this, &ChannelUIManager::onDeleteFinished);
    connect(m_clipManager, &ClipManager::fileRewraped, this, &ChannelUIManager::onFileRewraped);
    // The rest follows recorded takes, so a channel that only plays is finished here.
    if (!m_captureManager)
        return;
    // The unit is looked up at each call, so the clip manager gets whichever is first at that
    // moment, not a pointer kept from now.
    m_clipManager->setRecordingUnit([this] { return m_captureManager->unit(0); });
    connect(m_captureManager, &CaptureManager::takeAdded, m_clipManager, &ClipManager::addRecordedTake);
    connect(m_captureManager, &CaptureManager::recordStarted, m_clipManager, &ClipManager::onRecordStarted);
    connect(m_captureManager, &CaptureManager::recordFinished, m_clipManager, &ClipManager::onRecordFinished);
}

void ChannelUIManager::buildPlaybackManager(TessarayDriveDB* driveDB)
{
    // The manager gets only a raw pointer to its host, so the host is made first; on the way down
    // the manager goes first, as a child deleted in the destructor's body.
    m_playbackHost = std::make_unique<ChannelPlaybackHost>(*this);
    m_playbackManager = new PlaybackManager(m_outputManager.get(), m_number, driveDB, m_playbackHost.get(),
                                            captureSystem().threadPool(), this);
    m_playbackManager->setVideoOutput(m_videoOutput.get());
    // The manager starts in two roles, the side that state changes drive and the transport for the
    // gang. Each can be replaced through its own setter, while m_playbackManager keeps pointing to
    // the channel's own.
    m_playback = m_playbackManager;
    m_playbackGangMember = m_playbackManager;
    connect(m_playbackManager, &PlaybackManager::playStateChanged, this, &ChannelUIManager::workingStateChanged);
    // The logger is the connection's context object, so the connection ends when the logger is
    // deleted.
    connect(&m_playbackManager->engine(), &TessarayPlaybackMgr::loadRefused, m_logger,
            [this](const QString& text) { m_logger->logError(text); });
}

void ChannelUIManager::buildClipsView(TessarayDriveMgr& driveMgr, TessarayDriveDB& driveDB, const DriveList& drives)
{
    // Asked afresh on each call, so it follows changes of the drive assignment. It gives the
    // primary drive of the first encoder, and nothing on a channel without a capture manager or a
    // first unit.
    const auto recordingDrive = [this]() -> std::optional<DrivePosition> {
        if (CaptureUnit* unit = m_captureManager ? m_captureManager->unit(0) : nullptr)
            return unit->driveAssignment()->activePrimaryDrive();
        return std::nullopt;
    };
    // The view is a child of the clip manager, not of the channel, and is deleted with it.
    auto* view = new ClipsView(driveDB, drives, &driveMgr, recordingDrive, m_clipManager);
    m_clipManager->setClipsView(view);
    connect(m_clipManager, &ClipManager::pathAdded, view, &ClipsView::onPathAdded);
    connect(m_clipManager, &ClipManager::pathRenamed, view, &ClipsView::onPathRenamed);
    connect(m_clipManager, &ClipManager::pathDeleted, view, &ClipsView::onPathDeleted);
    connect(m_clipManager, &ClipManager::updateRequested, view, &ClipsView::update);
}

void ChannelUIManager::buildPlaylistManager(TessarayDriveMgr& driveMgr, TessarayDriveDB& driveDB,
                                            const DriveList& drives)
{
    m_playlistManager = new PlaylistManager(driveDB, drives, &driveMgr, int(m_number), this);
    // Runs against the direction of the connections below: the chosen playlist goes to the clip
    // manager, whereas folder changes come from it. m_clipManager must therefore be set before
    // this method is called.
    connect(m_playlistManager, &PlaylistManager::playlistChosen, m_clipManager, &ClipManager::addToExistingPlaylist);
    connect(m_clipManager, &ClipManager::updateRequested, m_playlistManager, &PlaylistManager::updateView);
    connect(m_clipManager, &ClipManager::pathAdded, m_playlistManager, &PlaylistManager::onPathAdded);
    connect(m_clipManager, &ClipManager::pathRenamed, m_playlistManager, &PlaylistManager::onPathRenamed);
    connect(m_clipManager, &ClipManager::pathDeleted, m_playlistManager, &PlaylistManager::onPathDeleted);
    if (m_playbackManager)
        connect(m_playlistManager, &PlaylistManager::playlistListSelected, m_playbackManager,
                &PlaybackManager::setPlaylistList);
}

void ChannelUIManager::buildCaptureManager(TessarayDriveMgr* driveMgr, TessarayDriveDB* driveDB)
{
    m_captureHost = std::make_unique<ChannelCaptureHost>(*this);
    m_captureManager = new CaptureManager(m_inputSrc, m_outputManager.get(), driveMgr, driveDB, m_number,
                                          m_captureHost.get(), this);
    // Every encoder of the project, under its index among all the machine's encoders.
    const std::vector<EncodeSettings*>& encoders = m_projectSettings->encoderList();
    // Offsetting by the channel number keeps the channels' indexes apart: with 2 slots per
    // channel, encoders 0 and 1 of channel 1 become units 2 and 3. This holds as long as a project
    // lists no more encoders than there are slots.
    for (size_t i = 0; i < encoders.size(); ++i)
        m_captureManager->addUnit(i + m_number * encodersPerChannel(), encoders[i]->profile());
    m_captureManager->setVideoOutput(m_videoOutput.get());
    m_capture = m_captureManager;
    connect(m_captureManager, &CaptureManager::captureError, this, &ChannelUIManager::onCaptureError);
    connect(m_captureManager, &CaptureManager::captureWarning, this, &ChannelUIManager::onCaptureWarning);
    connect(m_captureManager, &CaptureManager::diskRemovalNotice, this, &ChannelUIManager::showDiskRemovalNotice);
    connect(m_captureManager, &CaptureManager::currentTimecodeChanged, this, &ChannelUIManager::timecodeChanged);
    // The timecode also serves as a regular prompt to look at the input's format, which may settle
    // only once frames arrive; the slot returns early when nothing changed.
    connect(m_captureManager, &CaptureManager::currentTimecodeChanged, this, &ChannelUIManager::onCaptureStateChanged);
    connect(m_captureManager, &CaptureManager::recordStateChanged, this, &ChannelUIManager::onCaptureStateChanged);
    connect(m_captureManager, &CaptureManager::recordStateChanged, this, &ChannelUIManager::workingStateChanged);
    connect(m_captureManager, &CaptureManager::characterOverlayEnabledChanged, this,
            &ChannelUIManager::onCharoutSettingsChanged);
    connect(this, &ChannelUIManager::numAudioChannelsChanged, m_captureManager,
            &CaptureManager::onNumAudioChannelsChanged);
    connect(this, &ChannelUIManager::driveInfoChanged, m_captureManager, &CaptureManager::updateTimeLefts);
    connect(this, &ChannelUIManager::audioRoutingDataChanged, m_captureManager,
            &CaptureManager::onAudioRoutingDataChanged);
    if (driveMgr)
        connect(driveMgr, &TessarayDriveMgr::driveRemoved, m_captureManager, &CaptureManager::handleDiskRemoval);
    // No signal has announced the channel count yet, so the manager is made to read it once by
    // hand.
    m_captureManager->onNumAudioChannelsChanged();
}

// The input's format shows while the capture manager runs the input; a source may
// report stereo 3D only once it runs, so the type is re-read with the format.
void ChannelUIManager::onCaptureStateChanged()
{
    const QString format = inputFormat();
    // m_inputFormat is only the value last announced; the property itself reads the running input
    // each time.
    if (format == m_inputFormat)
        return;
    m_inputFormat = format;
    emit inputFormatChanged();
    emit typeChanged();
}

QString ChannelUIManager::inputFormat() const
{
    // A capture manager is built only over an input source, so testing it also covers m_inputSrc.
    if (!m_captureManager || !m_inputSrc->isStarted())
        return {};
    const TessarayInputSrcSettings& running = *m_inputSrc->settings();
    return QString::fromStdString(resolutionToString(running.resolution) + " " +
                                  frameRateToScanString(running.resolution, running.frameRate));
}

QString ChannelUIManager::timecode() const
{
    return m_captureManager && m_captureManager->isLoaded() ? m_captureManager->currentTimecode()
                                                            : QStringLiteral("--:--:--:--");
}

void ChannelUIManager::setPopupNotifier(PopupNotifier* notifier)
{
    if (notifier == m_popupNotifier)
        return;
    m_popupNotifier = notifier;
    // Both managers are built in the constructor, before there is a notifier, and hold their own
    // pointer, so each must be given every change, null included.
    if (m_clipManager)
        m_clipManager->setPopupNotifier(notifier);
    if (m_playlistManager)
        m_playlistManager->setPopupNotifier(notifier);
    emit popupNotifierChanged();
}

LogEntryModel* ChannelUIManager::loggerModel() const { return m_logger->model(); }

// Replaces only the side that state changes drive; the format and timecode still come from the
// channel's own capture manager.
void ChannelUIManager::setCaptureSide(ChannelCaptureSide* capture) { m_capture = capture; }

size_t ChannelUIManager::encodersPerChannel() const
{
    // Uses the type the channel was built with, not type(), so the slot count, and with it the
    // unit numbering, does not shift when the input turns out to be stereo.
    const bool wide = m_type == Stereo || m_type == Quad || m_type == Raw;
    const ProjectMachineFacts facts = channelMachineFacts();
    // The leading :: reaches the free function, which this method's name hides.
    return ::encodersPerChannel(wide, facts.syscfg, facts.logicalProcessors);
}

ChannelSpecificSettings* ChannelUIManager::channelSettings() const { return m_projectSettings->channel(m_number); }

// Without an output streamer the answer is false, even if a playback side has been set from
// outside.
bool ChannelUIManager::isPlaying() const { return m_outputStreamer && m_playback && m_playback->isPlaying(); }

void ChannelUIManager::registerQmlType(const QmlModule& module)
{
    // The start-up code makes every channel over its input and output; pages receive them.
    module.uncreatable<ChannelUIManager>("ChannelUIManager");
}
