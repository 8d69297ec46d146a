/*
 * Builds the page controllers and tab rows, then ties them to hardware and channels as these are
 * handed in. The constructor works without a system object; attachSystem() brings the clip
 * database and the drives, and deck control has to be set before addChannel(), which wires a
 * channel to what is there at that moment. start() then starts the channels and pushes the first
 * page. Channel requests come back as signals and end in setCurrentChannelByIndex(), which keeps
 * m_currentIndex and the channels' current flags in step. The master clock runs beside this: a new
 * device or a changed mode leads to openMasterClock().
 */
#include "qtui/UIManager.h"

#include "qtui/ui/QmlModule.h"
#include "base/TessarayDbg.h"
#include "deckctrl/TessarayDeckCtrlSystem.h"
#include "settings/ChannelSpecificSettings.h"
#include "library/TessarayDriveDB.h"
#include "qtui/AudioRoutingController.h"
#include "qtui/CaptureFilenameChannels.h"
#include "qtui/EditAssetController.h"
#include "qtui/ChannelController.h"
#include "qtui/CharOutController.h"
#include "qtui/EncoderSpecificController.h"
#include "qtui/PageControllers.h"
#include "qtui/WildcardsController.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/EditPlaylistController.h"
#include "qtui/FileManager.h"
#include "qtui/GlobalLogger.h"
#include "qtui/MasterClockModes.h"
#include "qtui/PlaylistSettingsController.h"
#include "qtui/SystemMonitor.h"
#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/ChannelGang.h"
#include "qtui/ui/channel/GangKeys.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/models/ProjectModel.h"
#include "qtui/ui/models/Tab.h"
#include "qtui/ui/models/TabManager.h"
#include "qtui/ui/playlists/AssemblePlaylistTab.h"
#include "qtui/ui/preferences/AnalogAudioModel.h"
#include "qtui/ui/preferences/RoutingManager.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"
#include "qtui/ui/record/EnterFilenameHelper.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/ColorChooser.h"
#include "settings/GlobalSettings.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "system/TessarayTimecodeHw.h"
#include "utils/AnalogAudio.h"
#include "utils/AppControl.h"
#include "utils/MediaCodes.h"
#include "utils/Prefs.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <span>

namespace {

// One row of the tables below, handed field by field to a FixedTab in addTabs(). The pointers
// refer to string literals, so a row owns nothing and the tables can stay constant.
struct TabRow {
    const char* kind;
    const char* title;
    FixedTab::Translation translation;
    const char* source;
};

constexpr auto T = FixedTab::Translated;

// The rows of the UI manager's tabbed pages, in the order of their buttons.
const TabRow kClipManagerTabs[] = {
    {"ClipManagerTab", "clip manager", T, "ClipManager.qml"},
    {"PlaylistManagerTab", "playlists manager", T, "PlaylistManager.qml"},
};
// After the assemble tab, whose title is the edited playlist's name.
const TabRow kPlaylistTabs[] = {
    {"PlaylistPreviewTab", "preview", T, "PlaylistPreview.qml"},
};
const TabRow kAssetTabs[] = {
    {"AddAssetTab", "add asset", T, "AddAsset.qml"},
};
const TabRow kOverlaySetupTabs[] = {
    {"AspectOverlayTab", "aspect", T, "Preferences/AspectOverlaysTab.qml"},
    {"SafeOverlayTab", "safe", T, "Preferences/SafeOverlaysTab.qml"},
    {"GridOverlayTab", "grid", T, "Preferences/GridOverlaysTab.qml"},
};
// The three user lists share one page source, so only the kind and the title tell their tabs
// apart. A row's place in the table is also its tab's place in the manager.
const TabRow kProjectManagerTabs[] = {
    {"ProjectManagerTab", "project\nmanager", T, "../ProjectAssignmentView.qml"},
    {"ProjectsTab", "path & filename\n templates", T, "Projects.qml"},
    {"ScenesTab", "scenes list", T, "../SceneAssignmentView.qml"},
    {"SubScenesTab", "sub-scenes list", T, "../SubSceneAssignmentView.qml"},
    {"UserList1Tab", "user list 1", T, "../UserListView.qml"},
    {"UserList2Tab", "user list 2", T, "../UserListView.qml"},
    {"UserList3Tab", "user list 3", T, "../UserListView.qml"},
    {"WildcardsTab", "project metadata\nglobal wildcards", T, "../GlobalWildcardsView.qml"},
    {"GlobalKeywordsTab", "project metadata\nglobal keywords", FixedTab::Untranslated, "../GlobalKeywordsView.qml"},
};

// Appends the rows in table order, so a table's tabs follow whatever the manager already holds.
// The span carries the array's length, which lets tables of different sizes come in without a
// count.
void addTabs(TabManager* manager, std::span<const TabRow> rows)
{
    for (const TabRow& row : rows)
        manager->addTab(new FixedTab(row.kind, row.title, row.translation, row.source, manager));
}

// The master clock runs on a 30-frame timecode base: 59.94 interlaced.
TimecodeDeviceConfig masterClockSettings()
{
    // Only the fixed part of the configuration is filled in; openMasterClock() adds the device
    // mode and the generator mode, which the operator can change.
    TimecodeDeviceConfig config;
    config.rate = TsyRate::Fps59_94;
    config.interlaced = true;
    return config;
}

} // namespace

// The objects made here receive this manager as their parent argument. Members are initialised in
// the order the class declares them, whatever the order of this list, so an initialiser that uses
// another member must follow it in the header. What depends on the system object, such as
// m_preferences and m_fileManager, has no entry and stays null until attachSystem().
UIManager::UIManager(QObject* parent)
    : UIStack(parent)
    , m_clipManagerTabs(new TabManager(this))
    , m_playlistTabs(new TabManager(this))
    , m_assetTabs(new TabManager(this))
    , m_globalSettings(new GlobalSettings(this))
    , m_overlaySetupTabs(new TabManager(this))
    , m_aloneClipManager(new AloneClipManagerViewController(this))
    , m_channelView(new ChannelController(this))
    , m_clipManagerView(new ClipManagerController(this))
    , m_preferencesView(new PreferencesController(this))
    , m_audioRoutingView(new AudioRoutingController(this))
    , m_writeKMLSetupView(new EncoderSpecificController(this))
    , m_videoRoutingView(new Controller(this))
    , m_editSourceTCOffsetsView(new Controller(this))
    , m_edlEditorView(new Controller(this))
    , m_noCardView(new Controller(this))
    , m_defineWildcardsView(new WildcardsController(this))
    , m_defineAudioLabelsView(new Controller(this))
    , m_charoutSetupView(new CharOutController(this))
    , m_overlaysSetupView(new TabController(this))
    , m_analysisSetupView(new Controller(this))
    , m_playlistSettingsView(new PlaylistSettingsController(this))
    , m_addAssetView(new AddAssetController(this))
    , m_editAssetView(new EditAssetController(this))
    , m_addToExistingPlaylistView(new Controller(this))
    , m_audioToneView(new AudioToneController(this))
    , m_editPlaylistView(new EditPlaylistController(this))
    , m_messageLogView(new Controller(this))
    , m_inputAudioDelaysView(new InputAudioDelaysController(this))
    , m_dppMetadataView(new DPPMetadataController(this))
    , m_deckEmulationView(new Controller(this))
    , m_restripeFileTCView(new Controller(this))
    , m_projectManagerView(new TabController(this))
    , m_projectManagerTabs(new TabManager(this))
    , m_rewrapView(new Controller(this))
    , m_insertAudioRoutingView(new Controller(this))
    , m_textBurnView(new TabController(this))
    , m_cueToTimecodeView(new Controller(this))
    , m_timecodeSelectorView(new Controller(this))
    , m_segmentIncrementKeyboardView(new Controller(this))
    , m_tapeCreationView(new Controller(this))
    , m_trimView(new Controller(this))
    , m_playbackAudioOutputRouting(new Controller(this))
    , m_imageCaptureSetupView(new TabController(this))
    , m_interplaySetupView(new Controller(this))
    , m_jogModeSetupView(new Controller(this))
    , m_popupNotifier(new PopupNotifier(this))
    , m_captureGang(new CaptureGang(this))
    , m_playbackGang(new PlaybackGang(this))
    , m_systemMonitor(new SystemMonitor(this))
    , m_globalLogger(new GlobalLogger(this))
    , m_enterFilenameHelper(new EnterFilenameHelper(this))
    , m_sharedAutomationInfo(new SharedAutomationInfo(this))
    , m_projectModel(new ProjectModel(this))
    , m_edlEditor(new EDLEditor(this))
    , m_routingManager(new RoutingManager(this))
    , m_showTooltips(readPrefsBool("tooltips", false))
{
    createTabs();
    m_edlEditor->setPopupNotifier(m_popupNotifier);
    connectChannelWide();
    m_enterFilenameHelper->setChannels(std::make_unique<CaptureFilenameChannels>());
    // Both modes are part of the configuration passed to the device's open(), so a change of
    // either one closes the device and opens it again.
    connect(m_sharedAutomationInfo, &SharedAutomationInfo::masterClockDeviceModeChanged, this,
            &UIManager::reopenMasterClock);
    connect(m_sharedAutomationInfo, &SharedAutomationInfo::masterClockGenModeChanged, this,
            &UIManager::reopenMasterClock);
    connect(m_projectModel, &ProjectModel::swapped, this, &UIManager::swapProjects);
    connect(m_projectModel, &ProjectModel::projectsChanged, this, &UIManager::projectsChanged);
    // inClipManagerTab and inPlaylistManagerTab depend on two things, the selected tab and the
    // page on top. Both sources therefore feed the same notification; with one of them missing,
    // QML would keep an outdated value after the other changed.
    connect(m_clipManagerView, &TabController::currentIndexChanged, this, &UIManager::clipManagerTabChanged);
    connect(this, &UIStack::topChanged, this, &UIManager::clipManagerTabChanged);
}

// Defaulted here and not in the header because m_ownProjectDB is a unique_ptr to a class the
// header only declares; deleting it needs the full type, which this file includes.
UIManager::~UIManager() = default;

void UIManager::createTabs()
{
    addTabs(m_clipManagerTabs, kClipManagerTabs);
    // Goes in ahead of the fixed rows, which makes it index 0 and the preview index 1.
    m_playlistTabs->addTab(new AssemblePlaylistTab(m_playlistEditor, m_playlistTabs));
    addTabs(m_playlistTabs, kPlaylistTabs);
    addTabs(m_assetTabs, kAssetTabs);
    addTabs(m_overlaySetupTabs, kOverlaySetupTabs);
    addTabs(m_projectManagerTabs, kProjectManagerTabs);
}

bool UIManager::isClipManagerOnTop() const { return top() == m_clipManagerView; }

bool UIManager::isChannelPageOnTop() const { return top() == m_channelView; }

// The tab index alone is not enough: the clip manager keeps a current index while another page
// covers it, and then the answer is false for every tab.
bool UIManager::clipManagerTabShown(int index) const
{
    return isClipManagerOnTop() && m_clipManagerView->currentIndex() == index;
}

// The argument is a position in kClipManagerTabs: 0 is the clips tab and 1, used by the next
// method, the playlists tab. Reordering that table means changing these numbers and those in
// inClipManagerTab() and inPlaylistManagerTab().
void UIManager::switchToClipManagerView() { m_clipManagerView->open(0); }

void UIManager::switchToPlaylistManagerView() { m_clipManagerView->open(1); }

void UIManager::switchToClipManagerViewByChannel(size_t channelIndex)
{
    setCurrentChannelByIndex(channelIndex);
    switchToClipManagerView();
}

void UIManager::switchToClipManager() { m_aloneClipManager->open(); }

void UIManager::switchToRewrapView() { push(m_rewrapView); }

void UIManager::switchToClipManagerByChannel(size_t channelIndex)
{
    setCurrentChannelByIndex(channelIndex);
    switchToClipManager();
}

// The sign is tested before the cast, since -1 stands for "no current channel yet". A valid index
// still passes the bounds check in channel().
ChannelUIManager* UIManager::currentChannel() const
{
    return m_currentIndex < 0 ? nullptr : channel(size_t(m_currentIndex));
}

ChannelUIManager* UIManager::channel(size_t index) const
{
    return index < m_channels.size() ? m_channels[index] : nullptr;
}

void UIManager::attachSystem(TessaraySystem& system)
{
    m_system = &system;
    // From here on openProjectDB() answers with the system's database, so the in-memory one that
    // may have served the projects until now can be released. The pointer is also set before the
    // drive signal is connected, because onDrivesChanged() uses it without a null check.
    m_driveDB = &system.getDriveDB();
    m_ownProjectDB.reset();
    connect(&system.getDriveMgr(), &TessarayDriveMgr::drivesChanged, this, &UIManager::onDrivesChanged);
    attachPlaylistEditor();
    m_preferences = new PreferencesManager(&system.getDriveMgr(), this);
    m_analogAudioModel = new AnalogAudioModel(analogAudioEngine(), this);
    attachFileManager(system.getDriveMgr());
    connect(&system.getDriveMgr(), &TessarayDriveMgr::driveArrived, this, &UIManager::driveArrived);
    // Drives that were attached before the connection above have sent their arrival signal to
    // nobody here, so they get the FAT32 check now; later ones come through driveArrived().
    for (const TYDriveInfo& drive : system.getDriveMgr().drives())
        warnIfFat32(drive.letter, drive.fileSystem);
}

void UIManager::onDrivesChanged()
{
    // The takes of a drive that went stay out of the lists until it comes back and is scanned.
    m_driveDB->purgeAbsentDrives();
    m_driveDB->syncDrives();
}

AutomationHost UIManager::automationHost() const
{
    // The LTC answer is false before attachSystem(), when m_system is null. The last value tells
    // only that a pool was set, not that one of its devices is free.
    return {m_sharedAutomationInfo, m_system && m_system->hasTimecodeHw(), m_timecodeHw != nullptr};
}

void UIManager::setUseRouting(bool useRouting)
{
    m_useRouting = useRouting;
    emit useRoutingChanged();
}

void UIManager::setGarmin(bool open)
{
    if (m_garmin == open)
        return;
    m_garmin = open;
    emit garminChanged();
}

void UIManager::setTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device)
{
    m_timecodeDevice = std::move(device);
    if (!m_timecodeDevice)
        return;
    // The mode lists are narrowed to what this device can do before it is opened. Should that
    // change a selected mode, the signal reaches reopenMasterClock(), which returns for a device
    // that is not open yet; openMasterClock() below then reads the modes as they stand.
    const int32_t capabilities = m_timecodeDevice->getCapabilities();
    m_sharedAutomationInfo->setMasterClockDeviceModes(masterClockDeviceModesOf(capabilities));
    m_sharedAutomationInfo->setMasterClockGenModes(masterClockGenModesOf(capabilities));
    openMasterClock();
}

// Expects a device: m_timecodeDevice is used unchecked, and both callers test it first. The
// generator is started only after a successful open; a failure is logged and goes no further.
void UIManager::openMasterClock()
{
    TimecodeDeviceConfig config = masterClockSettings();
    config.mode = m_sharedAutomationInfo->masterClockDeviceMode();
    config.genMode = m_sharedAutomationInfo->masterClockGenMode();
    const TessarayResult result = m_timecodeDevice->open(config);
    if (result != TSY_OK) {
        TSY_LOG("UIManager::setTimecodeDevice: the master timecode device did not open (0x%08x)\n",
                uint32_t(result));
        return;
    }
    m_timecodeDevice->startGenerator();
}

// Does nothing without an open device, so the mode signals may arrive at any time. The close comes
// first because the new modes take effect through the configuration of the next open().
void UIManager::reopenMasterClock()
{
    if (!m_timecodeDevice || !m_timecodeDevice->isOpen())
        return;
    m_timecodeDevice->close();
    openMasterClock();
}

void UIManager::setTimecodeHw(std::shared_ptr<TessarayTimecodeHw> pool) { m_timecodeHw = std::move(pool); }

std::shared_ptr<TessarayTimecodeDevice> UIManager::acquireTimecodeDevice(size_t index)
{
    return m_timecodeHw ? m_timecodeHw->acquireDevice(index) : nullptr;
}

// Call this before addChannel(): a channel's RemoteController is given the pointer held at that
// time, and connectDeckControl() connects nothing while it is empty. An empty pointer clears the
// system and gives false.
bool UIManager::setDeckCtrlSystem(std::shared_ptr<TessarayDeckCtrlSystem> system)
{
    m_deckCtrlSystem = std::move(system);
    if (!m_deckCtrlSystem)
        return false;
    // A channel's master reports to the channel's remote controller.
    m_deckCtrlSystem->setMasterCallbackSource([](ChannelUIManager& channel) -> TessarayDeckCtrlMasterCallback* {
        ChannelRemoteDeck* remote = channel.remoteDeck();
        return remote ? remote->masterCallback() : nullptr;
    });
    return true;
}

void UIManager::addChannel(ChannelUIManager* channel)
{
    if (!channel)
        return;
    // Tested before the push, as the list is empty only for the first channel. The project model
    // is thus filled once, ahead of the first restoreProject().
    if (m_channels.empty())
        updateProjectModel();
    m_channels.push_back(channel);
    restoreProject(*channel);
    restoreGangs(*channel);
    channel->setPopupNotifier(m_popupNotifier);
    channel->setClipManagerView(this);
    // The number is used below as a position in m_channels, by way of channelActivated() and
    // channelExpanded(). Channels therefore have to be added in the order of their numbers,
    // starting at 0: the channel with number 2 must be the third one added, or a click on it would
    // select another.
    const int number = channel->number();
    // A channel may arrive with a remote deck of its own, which is then kept.
    if (!channel->remoteDeck())
        channel->setRemoteDeck(new RemoteController(m_deckCtrlSystem, number, channel));
    connect(channel, &ChannelUIManager::activated, this, [this, number] { channelActivated(number); });
    connect(channel, &ChannelUIManager::expanded, this, [this, number] { channelExpanded(number); });
    connectDeckControl(*channel);
    connectPlaylistEditor(*channel);
    // Channels that only play are left out: four channels with one of them read-only give a count
    // of 4 and an inputCount of 3. Both properties share countChanged, emitted once at the end
    // when both values are final.
    if (!channel->readOnly())
        ++m_inputCount;
    m_globalLogger->addLogger(channel->logger());
    connect(channel, &ChannelUIManager::workingStateChanged, this, &UIManager::channelActiveStateChanged);
    emit countChanged();
}

// The channel's serial line answers an edit controller as its settings say, from now on and
// whenever its COM port, preroll, project or the deck its project emulates changes.
void UIManager::connectDeckControl(ChannelUIManager& channel)
{
    if (!m_deckCtrlSystem)
        return;
    // The lambdas hold the system weakly, so these connections do not keep it alive after its
    // owners let go; a signal that comes later finds nothing to lock and is ignored. The raw
    // channel pointer is fine to capture because the channel is the sender, and Qt drops its
    // connections when it is destroyed.
    const std::weak_ptr<TessarayDeckCtrlSystem> held = m_deckCtrlSystem;
    ChannelUIManager* const shown = &channel;
    const auto index = size_t(channel.number());
    m_deckCtrlSystem->startComChannel(shown, channel.comPort());
    connect(shown, &ChannelUIManager::comPortChanged, this, [held, shown] {
        if (const auto system = held.lock())
            system->startComChannel(shown, shown->comPort());
    });
    connect(shown, &ChannelUIManager::prerollChanged, this, [held, shown, index] {
        if (const auto system = held.lock())
            system->onPrerollChanged(index, shown->channelSettings()->preroll());
    });
    // Both signals need the same reaction, so one loop connects them; this works because the two
    // member pointers have the same type.
    for (const auto emulationChanged : {&ChannelUIManager::projectSettingsChanged, &ChannelUIManager::deckEmulationModeChanged})
        connect(shown, emulationChanged, this, [held, index] {
            if (const auto system = held.lock())
                system->onDeckEmulationModeChangedByChannel(index);
        });
}

// A missing key reads as 0, which means not in the gang. The record gang's key counts only for a
// channel that can record, as capture is null for a read-only one. In seek-in-file mode either key
// brings the channel into both gangs: with only the playback key set to 1, the second block adds
// it to the playback gang and then to the capture gang too.
void UIManager::restoreGangs(ChannelUIManager& channel)
{
    using namespace channel_prefs;
    const CaptureManager* capture = channel.readOnly() ? nullptr : channel.captureManager();
    const bool seekInFile = capture && capture->isSeekInFileMode();
    const int number = channel.number();
    if (capture && readChannelPrefsInt(inCaptureGang, channelPrefsNumber(inCaptureGang, number), 0) != 0) {
        m_captureGang->addChannel(&channel);
        if (seekInFile)
            m_playbackGang->addChannel(&channel);
    }
    if (readChannelPrefsInt(inPlaybackGang, channelPrefsNumber(inPlaybackGang, number), 0) != 0) {
        m_playbackGang->addChannel(&channel);
        if (seekInFile)
            m_captureGang->addChannel(&channel);
    }
}

// The leading :: picks the free function of the same name; without it the lookup would stop at
// this member, which takes no arguments.
void UIManager::toggleAllGanged() { ::toggleAllGanged(m_channels, *m_captureGang, *m_playbackGang); }
void UIManager::stepGangMode() { ::stepGangMode(m_channels, *m_captureGang, *m_playbackGang); }

void UIManager::chooseGang(ChannelUIManager* channel, bool ganged, bool staggered)
{
    ::chooseGang(channel, ganged, staggered, *m_captureGang, *m_playbackGang);
}

void UIManager::chooseGangForAll(bool ganged, bool staggered)
{
    for (ChannelUIManager* channel : m_channels)
        chooseGang(channel, ganged, staggered);
}

// The channel's project is the one its prefs.ini key names, the project "1" when it names none.
// A channel that came with its own project names chooses its project itself.
void UIManager::restoreProject(ChannelUIManager& channel)
{
    if (channel.hasProjectNameLookup())
        return;
    channel.setProjectNameLookup([this](int64_t id) { return projectName(id); });
    const int number = channel.number();
    // Channel 0 uses the bare key and the others add their number: "project_name" for channel 0,
    // "project_name_2" for channel 2.
    const std::string key = number == 0 ? std::string("project_name") : "project_name_" + std::to_string(number);
    const std::string stored = readPrefsString(key.c_str());
    const std::string name = stored.empty() ? std::string("1") : stored;
    // A stored name that no project has is not an error: projectIdByName() adds the project and
    // returns its new id.
    channel.setProjectId(int(projectIdByName(name)));
}

void UIManager::setCurrentChannelByIndex(size_t index)
{
    if (!top()->canSwitchChannels())
        return;
    if (index >= m_channels.size() || int64_t(index) == m_currentIndex)
        return;
    // The order matters to listeners. Going from channel 0 to channel 2, channel 0 loses its flag
    // first, currentChannelAboutToBeChanged goes out while currentChannel() still gives channel 0,
    // and currentChannelChanged goes out when it gives channel 2. Channel 2 gets its flag last, so
    // two channels are not flagged current at once.
    if (ChannelUIManager* previous = currentChannel())
        previous->setCurrent(false);
    emit currentChannelAboutToBeChanged();
    m_currentIndex = int64_t(index);
    emit currentChannelChanged();
    m_channels[index]->setCurrent(true);
}

// A negative index turns into a huge size_t here and is dropped by the bounds check of
// setCurrentChannelByIndex().
void UIManager::channelActivated(int index) { setCurrentChannelByIndex(size_t(index)); }

void UIManager::channelExpanded(int index)
{
    setCurrentChannelByIndex(size_t(index));
    // Runs even when the selection above was refused or the channel was current already, so
    // expanding the current channel still gives the single view.
    m_channelView->switchToSingleView();
}

void UIManager::start()
{
    for (ChannelUIManager* channel : m_channels)
        channel->start();
    // With no channel there is nothing to make current, and the no-card page is the only one
    // pushed.
    if (m_channels.empty()) {
        push(m_noCardView);
        return;
    }
    // The channel is selected before its page is pushed, so the channels page comes up with a
    // current channel.
    setCurrentChannelByIndex(0);
    push(m_channelView);
}

void UIManager::stop()
{
    for (ChannelUIManager* channel : m_channels)
        channel->stop();
}

void UIManager::quit() { quitApplication(); }

void UIManager::restart() { restartApplication(); }

// Either lock is only switched on from the channels page, so that no settings page is left locked.
void UIManager::setLocked(bool locked)
{
    if ((locked && top() != m_channelView) || locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged();
}

void UIManager::setOnAir(bool onAir)
{
    if ((onAir && top() != m_channelView) || onAir == m_onAir)
        return;
    m_onAir = onAir;
    emit onAirChanged();
}

void UIManager::setDriveDisplay(int driveDisplay)
{
    if (driveDisplay == m_driveDisplay)
        return;
    m_driveDisplay = driveDisplay;
    emit driveDisplayChanged();
}

void UIManager::setShowTooltips(bool show)
{
    if (show == m_showTooltips)
        return;
    m_showTooltips = show;
    // Reached only on a real change, so writing the same value again neither touches prefs.ini nor
    // notifies QML. The constructor reads the same key, with false as its default.
    writePrefsBool("tooltips", show);
    emit showTooltipsChanged();
}

ChannelUIManager* UIManager::currentCharout() const
{
    // Works like currentChannel(): -1 means that no character-output page has been opened, and it
    // must not reach the cast.
    return m_charoutIndex < 0 ? nullptr : channel(size_t(m_charoutIndex));
}

AudioLabelList UIManager::builtInAudioLabels() const { return initAudioChannelLabels(); }

// An invalid colour stands for the operator's cancel; the dialog starts on black.
QColor UIManager::chooseColor() { return ::chooseColor(QColor()); }

void UIManager::systemError(const QString& message) { m_globalLogger->logError(message); }

void UIManager::systemWarning(const QString& message) { m_globalLogger->logWarning(message); }

bool UIManager::switchBack()
{
    // Directly connected receivers run inside the emit, so a page stores its edits while it is
    // still on top; popping first would reverse that.
    emit save();
    return pop();
}

// Leaves other pages alone: a request that arrives after the operator has moved on closes nothing.
// It goes through switchBack(), so save() is emitted as for an ordinary close.
void UIManager::closeClipManagerPage()
{
    if (top() == m_clipManagerView)
        switchBack();
}

bool UIManager::switchBackWithoutSaving()
{
    emit cancel();
    return pop();
}

// Registered as uncreatable: QML can name the type and use its properties, but the instance has to
// come from C++.
void UIManager::registerQmlType(const QmlModule& module) { module.uncreatable<UIManager>("UIManager"); }
