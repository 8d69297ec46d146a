#pragma once
// The root object of the interface, QML's "ui": the view stack whose top controller decides
// the page shown, the channels in the order they were registered, the current channel, the
// page controllers, the tab rows of the pages, the one popup notifier and the global operator
// log. The start-up code builds one before the QML view, binds it to the system object, the
// timecode board and deck control, registers the channels, calls start() before the event loop
// and stop() after it. GUI thread only.

#include "qtui/PageControllers.h"
#include "qtui/UIStack.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/channel/ChannelHost.h"
#include "qtui/ui/channel/ClipManagerView.h"
#include "qtui/ui/edl/EDLEditor.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "qtui/ui/preferences/PreferencesManager.h"
#include "settings/AutomationSettings.h"
#include "settings/SharedAutomationInfo.h"
#include "utils/AudioLabel.h"
#include "utils/MachineFlags.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AddAssetController;
class AnalogAudioModel;
class AudioRoutingController;
class AloneClipManagerViewController;
class CharOutController;
class DriveAssignmentSettings;
class EncodeSettings;
class EncoderSpecificController;
class LutBurnSettings;
class OverlaySettings;
class PreviewManager;
class SceneModel;
class UserListModel;
class WildcardsController;
class CaptureGang;
class ChannelController;
class ClipManager;
class ClipManagerController;
class ChannelUIManager;
class DriveList;
class EditAssetController;
class EditPlaylistController;
class EnterFilenameHelper;
class FileManager;
class PlaylistSettingsController;
class GlobalLogger;
class GlobalSettings;
class PlaybackGang;
class ProjectModel;
class ProjectSettings;
class ProxyLoadSettingsMode;
class RoutingManager;
class SystemMonitor;
class TabController;
class TabManager;
class TessarayDeckCtrlSystem;
class TessarayDriveDB;
class TessarayDriveMgr;
class TessaraySystem;
class TessarayTimecodeDevice;
class TessarayTimecodeHw;

struct QmlModule;

class UIManager : public UIStack, public ChannelHost, public ClipManagerView {
    Q_OBJECT
    Q_INTERFACES(ChannelHost)
    // 64-bit in QML's eyes: QML turns qulonglong into a number, but not the unsigned long that
    // size_t is on this platform.
    Q_PROPERTY(qulonglong count READ count NOTIFY countChanged)
    Q_PROPERTY(qulonglong inputCount READ inputCount NOTIFY countChanged)
    Q_PROPERTY(ChannelUIManager* currentChannel READ currentChannel NOTIFY currentChannelChanged)
    Q_PROPERTY(TabManager* clipManagerTabs READ clipManagerTabs CONSTANT)
    Q_PROPERTY(TabManager* playlistTabs READ playlistTabs CONSTANT)
    Q_PROPERTY(TabManager* assetTabs READ assetTabs CONSTANT)
    Q_PROPERTY(TabManager* overlaySetupTabs READ overlaySetupTabs CONSTANT)
    Q_PROPERTY(GlobalSettings* globalSettings READ globalSettings CONSTANT)
    Q_PROPERTY(PopupNotifier* popupNotifier READ popupNotifier CONSTANT)
    // Null until attachSystem().
    Q_PROPERTY(PreferencesManager* preferences READ preferences CONSTANT)
    Q_PROPERTY(bool useRouting READ useRouting NOTIFY useRoutingChanged)
    // True while a GPS receiver is open.
    Q_PROPERTY(bool garmin READ garmin NOTIFY garminChanged)
    Q_PROPERTY(SharedAutomationInfo* sharedAutomationInfo READ sharedAutomationInfo CONSTANT)
    // The projects of the hardware mode, for the project pages.
    Q_PROPERTY(ProjectModel* projectModel READ projectModel CONSTANT)
    // The clip manager page is shown on its clips or its playlists tab.
    Q_PROPERTY(bool inClipManagerTab READ inClipManagerTab NOTIFY clipManagerTabChanged)
    Q_PROPERTY(bool inPlaylistManagerTab READ inPlaylistManagerTab NOTIFY clipManagerTabChanged)
    Q_PROPERTY(CaptureGang* captureGang READ captureGang CONSTANT)
    Q_PROPERTY(PlaybackGang* playbackGang READ playbackGang CONSTANT)
    // The file chooser page; null until attachSystem().
    Q_PROPERTY(QObject* fileManager READ fileManagerView CONSTANT)
    // The program's one playlist editor; null until attachSystem().
    Q_PROPERTY(PlaylistEditor* playlistEditor READ playlistEditor CONSTANT)
    // The program's one edit-list editor.
    Q_PROPERTY(EDLEditor* edlEditor READ edlEditor CONSTANT)
    // The video routing page's model, and the machine classes its rows are chosen by (set by
    // the start-up code before the pages are shown).
    Q_PROPERTY(RoutingManager* routingManager READ routingManager CONSTANT)
    Q_PROPERTY(bool vj READ vj CONSTANT)
    Q_PROPERTY(bool vj_4k READ vj_4k CONSTANT)
    Q_PROPERTY(bool vl3g READ vl3g CONSTANT)
    Q_PROPERTY(bool vl3g_4k READ vl3g_4k CONSTANT)
    Q_PROPERTY(bool vlb READ vlb CONSTANT)
    // Some channel records, pauses a recording or plays.
    Q_PROPERTY(bool anyChannelActive READ anyChannelActive NOTIFY channelActiveStateChanged)
    // The analog audio devices the system has open; null until attachSystem().
    Q_PROPERTY(AnalogAudioModel* analogAudioModel READ analogAudioModel CONSTANT)
    // The screen lock and the on-air lock; either is only switched on while the channels page is
    // on top, and switched off at any time.
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(bool onAir READ onAir WRITE setOnAir NOTIFY onAirChanged)
    // The channel whose character-output page was opened last; null before the first.
    Q_PROPERTY(ChannelUIManager* currentCharout READ currentCharout CONSTANT)
    // The built-in audio channel labels, long names with their short codes.
    Q_PROPERTY(AudioLabelList builtInAudioLabels READ builtInAudioLabels CONSTANT)
    // The drive lines show 0 the volume name, 1 the path, 2 the drive type.
    Q_PROPERTY(int driveDisplay READ driveDisplay WRITE setDriveDisplay NOTIFY driveDisplayChanged)
    // Kept in prefs.ini ("tooltips").
    Q_PROPERTY(bool showTooltips READ showTooltips WRITE setShowTooltips NOTIFY showTooltipsChanged)
    Q_PROPERTY(bool vl READ vl CONSTANT)
    Q_PROPERTY(bool vlc READ vlc CONSTANT)
    Q_PROPERTY(bool vl_dual READ vl_dual CONSTANT)
    Q_PROPERTY(bool vl_dual_single_input_mode READ vl_dual_single_input_mode CONSTANT)
    Q_PROPERTY(bool vj_hd4k READ vj_hd4k CONSTANT)
    Q_PROPERTY(bool vj_8input READ vj_8input CONSTANT)

public:
    explicit UIManager(QObject* parent = nullptr);
    ~UIManager() override;

    size_t count() const override { return m_channels.size(); }
    size_t inputCount() const { return m_inputCount; }
    ChannelUIManager* currentChannel() const;
    TabManager* clipManagerTabs() const { return m_clipManagerTabs; }
    // The playlist editor's: 0 assemble (titled with the playlist's name), 1 preview.
    TabManager* playlistTabs() const { return m_playlistTabs; }
    TabManager* assetTabs() const { return m_assetTabs; }
    TabManager* overlaySetupTabs() const { return m_overlaySetupTabs; }
    GlobalSettings* globalSettings() const override { return m_globalSettings; }
    PopupNotifier* popupNotifier() const { return m_popupNotifier; }
    PreferencesManager* preferences() const { return m_preferences; }
    bool useRouting() const { return m_useRouting; }
    bool garmin() const { return m_garmin; }
    SharedAutomationInfo* sharedAutomationInfo() const { return m_sharedAutomationInfo; }
    ProjectModel* projectModel() const { return m_projectModel; }
    bool inClipManagerTab() const { return clipManagerTabShown(0); }
    bool inPlaylistManagerTab() const { return clipManagerTabShown(1); }
    CaptureGang* captureGang() const { return m_captureGang; }
    PlaybackGang* playbackGang() const { return m_playbackGang; }
    bool isClipManagerOnTop() const override;
    // What a new project's automation may offer: the master clock, the system's LTC boards
    // and this manager's pool of timecode devices, as they are at the moment of the call.
    AutomationHost automationHost() const override;
    // Null until attachSystem().
    TessarayDriveDB* driveDB() const { return m_driveDB; }
    FileManager* fileManager() const { return m_fileManager; }
    PlaylistEditor* playlistEditor() const { return m_playlistEditor; }
    EDLEditor* edlEditor() const { return m_edlEditor; }
    AnalogAudioModel* analogAudioModel() const { return m_analogAudioModel; }
    // -1 before the first channel is current.
    int64_t currentChannelIndex() const { return m_currentIndex; }
    bool locked() const { return m_locked; }
    bool onAir() const { return m_onAir; }
    // The watch of the program's memory and processor load, running from construction.
    SystemMonitor* systemMonitor() const { return m_systemMonitor; }

    // Binds to the system's clip database, keeps its drive table up to date with the drive
    // manager's list, and creates the preferences manager over that manager. Called once,
    // before the first channel is added; `system` outlives this object.
    void attachSystem(TessaraySystem& system);
    // Announces the value even when it did not change.
    void setUseRouting(bool useRouting);
    // Whether a GPS receiver is open; announced only on a change. On the interface's thread.
    void setGarmin(bool open);
    // The master timecode device, shared with the start-up code; a device is opened at once with
    // the master clock's settings and the automation settings' modes, offered as far as the
    // device has them, and re-opened when a mode changes. An empty pointer clears it.
    void setTimecodeDevice(std::shared_ptr<TessarayTimecodeDevice> device);
    std::shared_ptr<TessarayTimecodeDevice> timecodeDevice() const { return m_timecodeDevice; }
    // Keeps the pool of per-channel timecode devices (shared with the system object).
    void setTimecodeHw(std::shared_ptr<TessarayTimecodeHw> pool);
    // The pool's device `index`, marked in use; empty without a pool, past the pool's end, or
    // when the device is in use already.
    std::shared_ptr<TessarayTimecodeDevice> acquireTimecodeDevice(size_t index);
    // True when `system` is not empty; the channels reach it through deckCtrlSystem().
    bool setDeckCtrlSystem(std::shared_ptr<TessarayDeckCtrlSystem> system);
    std::shared_ptr<TessarayDeckCtrlSystem> deckCtrlSystem() const { return m_deckCtrlSystem; }

    // Registers a channel (a Qt child made by the start-up code); null is ignored. The channel
    // gets the popup notifier, its log receives what is posted to the global log, and it joins
    // the gangs its prefs.ini keys name (a channel that records in seek-in-file mode joins both).
    void addChannel(ChannelUIManager* channel);

    RoutingManager* routingManager() const { return m_routingManager; }
    void setMachineFlags(const MachineFlags& flags) { m_machineFlags = flags; }
    bool vj() const { return m_machineFlags.vj; }
    bool vj_4k() const { return m_machineFlags.vj_4k; }
    bool vl3g() const { return m_machineFlags.vl3g; }
    bool vl3g_4k() const { return m_machineFlags.vl3g_4k; }
    bool vlb() const { return m_machineFlags.vlb; }
    bool vl() const { return m_machineFlags.vl; }
    bool vlc() const { return m_machineFlags.vlc; }
    bool vl_dual() const { return m_machineFlags.vlb || m_machineFlags.vl3g; }
    bool vl_dual_single_input_mode() const { return m_machineFlags.vl_dual_single_input_mode; }
    bool vj_hd4k() const { return m_machineFlags.vj_hd4k; }
    bool vj_8input() const { return m_machineFlags.vj_8input; }
    ChannelUIManager* currentCharout() const;
    AudioLabelList builtInAudioLabels() const;
    int driveDisplay() const { return m_driveDisplay; }
    bool showTooltips() const { return m_showTooltips; }
    bool anyChannelActive() const;

    static void registerQmlType(const QmlModule& module);

public slots:
    void setLocked(bool locked);
    void setDriveDisplay(int driveDisplay);
    void setShowTooltips(bool show);
    void setOnAir(bool onAir);
    // Nothing happens while the top page refuses channel switching, for the current index,
    // or for an index that is not a position of the channel list.
    void setCurrentChannelByIndex(size_t index);
    // Starts every channel, then shows the channels page with channel 0 current, or the
    // no-card page when there is no channel.
    void start();
    void stop();
    void quit();
    void restart() override;
    // An entry of every channel's log.
    void systemError(const QString& message);
    void systemWarning(const QString& message);

    // A video card's overheating guard (UIManagerOverheating.cpp). A card past its temperature
    // limit: every channel that records stops at once, each on its own, and the operator is told.
    void showPanicOverheatingMessage();
    // A card's fan stands: a warning, posted again only once the last one is closed.
    void showOverheatingMessage();

    // Project `name` as a copy of the file of project `projectId`.
    void copyProjectTo(const QString& name, int projectId);
    // Every channel, in list order, goes to the project "1".
    void assignDefaultProject();
    // Writes the current channel's project to that file, as legacy XML when it ends in "xml"
    // and as JSON otherwise; an empty path does nothing.
    void saveProjectToXml(const QString& absPathName);
    // A new project from a project file, named after the file ("_copy" appended while taken);
    // a legacy XML file is converted, so the project's file is always JSON.
    void loadProjectFromXml(const QString& absFileName);
    // Applies a JSON text of the project and the global settings to the project (added when
    // new) and saves its file; the project's channels take it up. A text that cannot be used
    // leaves the project and its file as they were.
    bool updateProjectFromJSONString(const QString& projectName, const QString& jsonStr) override;

    // The main page's gang keys over every channel (see GangKeys.h): F2 gangs or ungangs them
    // all, F4 steps from off to all ganged to all staggered and back to off.
    void toggleAllGanged();
    void stepGangMode();
    // The gang button of a channel's strip (see ChannelGang.h): the channel joins its gang when
    // `ganged`, a channel showing its input choosing the record gang's staggering as well, and
    // leaves it otherwise; the "all" entries do the same for every channel.
    void chooseGang(ChannelUIManager* channel, bool ganged, bool staggered);
    void chooseGangForAll(bool ganged, bool staggered);

    // Null for an index that is not a position of the channel list.
    ChannelUIManager* channel(size_t index) const override;

    // Close the top page: with save() or cancel() emitted first (also when the page stays), so
    // the page can keep or drop its edits. False when the page stays.
    bool switchBack();
    bool switchBackWithoutSaving();

    ChannelController* channelView() const { return m_channelView; }
    Controller* noCardView() const { return m_noCardView; }
    Controller* messageLogView() const { return m_messageLogView; }
    // The channel's preference tabs and the setup pages reached from them.
    PreferencesController* preferencesView() const { return m_preferencesView; }
    // The routing and levels of one encoder of the current channel; opened with its encoder.
    AudioRoutingController* audioRoutingView() const { return m_audioRoutingView; }
    ClipManagerController* clipManagerView() const { return m_clipManagerView; }
    // The clips alone, without the clip manager's tabs.
    AloneClipManagerViewController* clipManager() const { return m_aloneClipManager; }
    TabController* projectManagerView() const { return m_projectManagerView; }
    TabManager* projectManagerTabs() const { return m_projectManagerTabs; }
    // The rewrap of the current channel's selected takes, and the chooser of its output folder.
    Controller* rewrapView() const { return m_rewrapView; }
    void switchToRewrapView();
    void switchToRewrapFileView();
    // The file chooser (FileManager.h tells a caller's steps); null until attachSystem().
    QObject* fileManagerView() const;
    // Configures the file chooser for one use and shows it: the button text, the hint, the name
    // filters (names show their extensions unless there is exactly one), the folder-only flag,
    // the multi-selection flag and the disk list's source (the drive manager's bays when
    // `showDrivesFromDB`), then the disk list is reloaded and the page pushed. The caller has
    // connected its receivers first. Nothing happens before attachSystem().
    void switchToFileManagerView(const QString& buttonText, bool onlyDirectories, bool showDrivesFromDB,
                                 const QString& hint, const QStringList& nameFilters = {}, bool multiselect = false);
    // The chooser for the clip manager `clipManagerObj` (nothing for another object): media to
    // add (a folder, or the files marked, is scanned), or the folder that receives a copy of its
    // current drive, its current folder or its selected takes.
    void switchToAddMediaView(QObject* clipManagerObj);
    void switchToCopyDiskToView(QObject* clipManagerObj);
    void switchToCopyFolderToView(QObject* clipManagerObj);
    void switchToCopyClipsToView(QObject* clipManagerObj);

    // The clip manager page on its clips tab, for the current channel or after selecting the
    // channel `channelIndex` (shown even when the channel cannot be selected now).
    void switchToClipManagerView();
    // The clip manager page on its playlists tab.
    void switchToPlaylistManagerView();
    void switchToClipManagerViewByChannel(size_t channelIndex) override;
    void switchToClipManager();
    void switchToClipManagerByChannel(size_t channelIndex);
    // The edit-playlist page, opened by a playlist manager's "edit".
    EditPlaylistController* editPlaylistView() const { return m_editPlaylistView; }
    // The file chooser picks the file of a new playlist made of the clip manager's selected takes.
    void switchToAddNewPlaylistView(QObject* clipManagerObj);
    // The file chooser picks where the edited playlist is saved as, or where its CSV list of in
    // and out timecodes goes; choosing an existing file asks before it is replaced.
    void switchToSavePlaylistAsView();
    void switchToExportPlaylistToCSV();
    // The playlist settings page over the playlist the editor holds.
    PlaylistSettingsController* playlistSettingsView() const { return m_playlistSettingsView; }
    void switchToPlaylistSettingsView();
    // The play page's "playlist settings": the editor takes the current channel's loaded
    // playlist (the very object the channel plays) unless it edits that one already, and the
    // settings page opens over it.
    void editPlaybackPlaylist();
    // The playlist editor's add-asset page: the current channel's clips, on its one tab.
    AddAssetController* addAssetView() const { return m_addAssetView; }
    void switchToAddAssetView();
    // The page that marks an asset's in and out on the current channel, opened by the editor's
    // "edit asset".
    EditAssetController* editAssetView() const { return m_editAssetView; }

    // The edit-list editor's page. Opening it opens the current channel's edit-list trigger
    // file in the editor; the file chooser picks a list to open, or where the list is saved.
    Controller* edlEditorView() const { return m_edlEditorView; }
    void switchToEDLEditorView();
    void switchToEDLEditorLoadFileView();
    void switchToEDLEditorSaveFileView();
    // The current channel's tape creation page, and the chooser of the tape's file (the chosen
    // path becomes the current channel's tape creator file name).
    Controller* tapeCreationView() const { return m_tapeCreationView; }
    void switchToTapeCreationView();
    void switchToSelectTapeFile();
    // The trim page of the current channel's clip; its file chooser names the new file the
    // trim writes (`trim`'s target).
    Controller* trimView() const { return m_trimView; }
    void switchToTrimView();
    void switchToSelectTrimFile();

    // The setup pages (UIManagerSetupPages.cpp).
    EncoderSpecificController* writeKMLSetupView() const { return m_writeKMLSetupView; }
    Controller* editSourceTCOffsetsView() const { return m_editSourceTCOffsetsView; }
    WildcardsController* defineWildcardsView() const { return m_defineWildcardsView; }
    Controller* defineAudioLabelsView() const { return m_defineAudioLabelsView; }
    CharOutController* charoutSetupView() const { return m_charoutSetupView; }
    TabController* overlaysSetupView() const { return m_overlaysSetupView; }
    Controller* analysisSetupView() const { return m_analysisSetupView; }
    Controller* addToExistingPlaylistView() const { return m_addToExistingPlaylistView; }
    AudioToneController* audioToneView() const { return m_audioToneView; }
    InputAudioDelaysController* inputAudioDelaysView() const { return m_inputAudioDelaysView; }
    DPPMetadataController* dppMetadataView() const { return m_dppMetadataView; }
    Controller* deckEmulationView() const { return m_deckEmulationView; }
    Controller* restripeFileTCView() const { return m_restripeFileTCView; }
    Controller* insertAudioRoutingView() const { return m_insertAudioRoutingView; }
    TabController* textBurnView() const { return m_textBurnView; }
    Controller* cueToTimecodeView() const { return m_cueToTimecodeView; }
    Controller* timecodeSelectorView() const { return m_timecodeSelectorView; }
    Controller* segmentIncrementKeyboardView() const { return m_segmentIncrementKeyboardView; }
    Controller* playbackAudioOutputRouting() const { return m_playbackAudioOutputRouting; }
    TabController* imageCaptureSetupView() const { return m_imageCaptureSetupView; }
    Controller* interplaySetupView() const { return m_interplaySetupView; }
    Controller* jogModeSetupView() const { return m_jogModeSetupView; }

    // The preferences page of channel `channelIndex` on tab `tabIndex` (the channel is selected
    // first; a refused selection still opens the page). Already on top, only the tab changes.
    // The tabs: 0 overview, 1 input, 2 + i encoder i, then with E encoders in the channel's
    // project E + 2 timecode, E + 3 prefs and E + 4 the signal generator; on the machines with the
    // card conversions' tab after the timecode one (vlc, vlb) prefs and the signal generator come
    // one later. A channel that only plays has no overview, input or encode tabs: its timecode
    // tab is tab 0.
    void switchToPreferencesView(size_t channelIndex, int tabIndex);
    void switchToPreferencesView(size_t channelIndex);
    void switchToOverviewTab(size_t channelIndex);
    void switchToInputTab(size_t channelIndex);
    void switchToEncoderTab(size_t channelIndex, int encoderIndex);
    void switchToTimecodeTab(size_t channelIndex);
    void switchToPrefsTab(size_t channelIndex);
    void switchToSignalGeneratorTab(int channelIndex);
    // The current channel's playlists, one to be chosen, read afresh.
    void switchToAddToExistingPlaylistView();
    void switchToAssemblePlaylistView();
    void switchToPlaylistPreviewView();
    void switchToAddAudioView();
    void switchToAspectOverlaySetupView();
    void switchToSafeOverlaySetupView();
    void switchToGridOverlaySetupView();
    void switchToTextBurnView();
    // The character-output page of channel `channelIndex`; `outputNumber` is not used. An index
    // that names no channel opens nothing.
    void switchToCharoutConfig(int channelIndex, uint outputNumber);
    void switchToAudioToneView();
    void switchToInputAudioDelaysView();
    void switchToRestripeFileTCView();
    void switchToDPPMetadataView();
    void switchToInsertAudioRoutingView();
    void switchToCueToTimecodeView();
    void switchToTimecodeSelectorView();
    void switchToSegmentIncrementKeyboardView();
    void switchToPlaybackAudioOutputRouting();
    void switchToImageCaptureSetupView();
    void switchToInterplaySetupView();
    void switchToJogModeSetupView();

    // The file chooser for the settings pages (UIManagerSettingsChoosers.cpp): each points the
    // choice at one receiver alone; a null object opens nothing.
    void switchToExportProjectView();
    void switchToImportProjectView();
    void switchToPreviewLutFileManagerView(PreviewManager* preview);
    void switchToBurnLutFileManagerView(LutBurnSettings* lutBurn);
    void switchToOverrideProjectPathView(DriveAssignmentSettings* driveAssignments, bool primary);
    void switchToOverrideXMLPathView(EncodeSettings* encodeSettings);
    void switchToOverrideAAFPathView(EncodeSettings* encodeSettings);
    void switchToSaveOverlaySettingsView(OverlaySettings* overlay);
    void switchToLoadOveralySettingsView(OverlaySettings* overlay);
    void switchToEDLLoadFileManagerView(ChannelUIManager* channel);
    void switchToScheduleLoadFileManagerView(ChannelUIManager* channel);
    // The descriptive and time-code metadata of the current channel's first encoder.
    void switchToDPPDescriptiveImportFileView();
    void switchToDPPDescriptiveExportFileView();
    void switchToDPPTimeCodesImportFileView();
    void switchToDPPTimeCodesExportFileView();
    // The current channel's signal generator files; the audio and picture choosers start on the
    // name of the file set now.
    void switchToSignalGeneratorFindAudioView();
    void switchToSignalGeneratorFindStillImageView();
    void switchToSignalGeneratorFindSequence();
    void switchToExportScenesView(SceneModel* scenes);
    void switchToImportScenesView(SceneModel* scenes);
    void switchToImportUserListView(UserListModel* userListModel);
    void switchToExportUserListView(UserListModel* userListModel);
    // The burn-in files of the current channel's encoder 0 (`master`) or 1.
    void switchToLoadOverlayImageView(bool master = true);
    void switchToLoadOverlaySequenceView(bool master = true);
    void switchToLoadOverlayClipView(bool master = true);
    // A colour the operator picks, opaque; an invalid colour when the operator cancels.
    QColor chooseColor();

    // The units that wait for the operator to type a file name (the file-name dialog's queue).
    EnterFilenameHelper* enterFilenameHelper() const override { return m_enterFilenameHelper; }
    void closeClipManagerPage() override;
    bool isChannelPageOnTop() const override;
    // The drives the channels record to; none until the start-up code hands them over (not
    // owned; they outlive the channels).
    DriveList* driveList() const override { return m_driveList; }
    void setDriveList(DriveList* drives) { m_driveList = drives; }
    // The name of the project with that id in the current hardware mode; empty when there is none.
    std::string projectName(int64_t id) const;
    // The id of the project `name` in the current hardware mode, which is added when it is new;
    // 0 when it cannot be added.
    int64_t projectIdByName(const std::string& name);
    // The settings of project `name`: those of the first channel on it, shared, or else new ones
    // read from the project's file (a project without a file starts as a channel's new one),
    // which this manager does not keep.
    std::shared_ptr<ProjectSettings> projectSettingsByName(const std::string& name) const;

    // The projects of the current hardware mode: rows of the clip database (the system's, or
    // until attachSystem() one in memory of this object's own) and their files
    // "projects/<mode>/<name>.json". A refusal is logged and shown to the operator, and leaves
    // the rows and the files as they were.
    // A new project comes after the last one; its file is written when a channel first saves it.
    Q_INVOKABLE bool addProject(const QString& projectName);
    // `projectName` itself when no project has that name, else the first free of
    // `projectName`_2, _3 ...
    Q_INVOKABLE QString genereateProjectName(const QString& projectName);
    // Renames the row and the file; every channel on the project takes the new name and every
    // channel saves its project.
    Q_INVOKABLE bool renameProject(qint64 projectId, const QString& newName);
    // Refused while takes of the project exist; its channels go to the project "1".
    Q_INVOKABLE bool deleteProject(qint64 projectId);

    // Channel-wide operations (UIManagerChannelWide.cpp).
    // The video routing page.
    Controller* videoRoutingView() const { return m_videoRoutingView; }
    void switchToVideoRoutingView();
    // Copies the groups `mode` names (ProxyLoadSettingsMode) from `fromChannel` to every input
    // channel whose bit is set in `toMask`, but `fromChannel` itself; every channel's project is
    // saved once at the end.
    void copyChannelSettingsToOtherChannels(ChannelUIManager* fromChannel, int toMask, ProxyLoadSettingsMode* mode);
    // Every group but the LUT burn settings.
    void copyChannelSettings(ChannelUIManager* fromChannel, ChannelUIManager* toChannel);
    // Asks before every channel deletes the takes it recorded last; nothing without such takes.
    void deleteLastTakes();
    void proceedDeleteLastTakes();
    void cancelDeleteLastTakes();
    // Empties the clip database and keeps the projects (UIManagerPurge.cpp): refused while a
    // channel records or plays; the new database is built beside the old one, which stays in
    // place until the new one holds every project it can take.
    void onPurgeDatabaseClicked();
    bool purgeDatabase();

signals:
    void save();
    void cancel();
    void countChanged();
    void currentChannelAboutToBeChanged();
    void currentChannelChanged();
    void useRoutingChanged();
    void garminChanged();
    // The list of projects changed.
    void projectsChanged();
    // The clip manager page's tab changed, or the page on top.
    void clipManagerTabChanged();
    void channelActiveStateChanged();
    void lockedChanged();
    void onAirChanged();
    // A key of a hardware controller was pressed while the screen is locked.
    void showLockMessage();
    void driveDisplayChanged();
    void showTooltipsChanged();

private slots:
    void channelActivated(int index);
    void channelExpanded(int index);
    // The clip database's drive table follows the drives attached now.
    void onDrivesChanged();
    // Exchanges the list positions of two projects (the project list's reorder).
    void swapProjects(int firstProjectID, int secondProjectID);
    // A playlist manager's "edit": the editor loads the playlist and its page opens.
    void onPlaylistEditClicked(const TYDbPlaylistInfo& playlistInfo);
    // The editor's "edit asset": the current channel plays the edited playlist itself in edit
    // mode, cued at that asset, and the edit-asset page opens.
    void onEditAsset(uint handle);

    // Channel-wide reactions (UIManagerChannelWide.cpp).
    // Stops the recording with the largest memory backlog, gang-aware.
    void stopExpensiveRecording();
    void onMemoryUsageWarning();
    void onMemoryUsageFatal();
    // The card routing changes: the channels give their inputs and outputs up, then take them
    // again.
    void onRoutingStarted();
    void onRoutingFinished();
    // The character overlay of channel `channelIndex` goes on when `isActive`.
    void onCharoverlayRequest(size_t channelIndex, bool isInput, bool isActive);
    // A drive formatted FAT32 gets a notice.
    void driveArrived(QChar driveLetter);

private:
    // The master timecode device with the automation settings' modes, its generator switched on.
    void openMasterClock();
    void reopenMasterClock();

    void createTabs();
    // The file chooser over the system's drives, the disk list following the drive manager.
    void attachFileManager(TessarayDriveMgr& drives);
    void switchToCopyToView(QObject* clipManagerObj, void (ClipManager::*copy)(QString), const QString& hint);
    bool clipManagerTabShown(int index) const;
    void restoreProject(ChannelUIManager& channel);
    void restoreGangs(ChannelUIManager& channel);
    void connectDeckControl(ChannelUIManager& channel);
    // The playlist editor over the system's clip database, for every channel's engine and pages.
    void attachPlaylistEditor();
    void connectPlaylistEditor(ChannelUIManager& channel);
    // One use of the file chooser.
    struct FileChoice {
        QString buttonText{};
        QString hint{};
        QStringList nameFilters{};
        bool onlyDirectories = false;
        bool showDrivesFromDB = false;
        // Choosing an existing file asks before it is replaced.
        bool checkOverwrite = false;
        // The receivers of a multiple choice stay connected (the look-up table choosers).
        bool keepFilesReceivers = false;
    };
    // Shows the file chooser with its choice going to `receiver` alone; nothing for a null
    // `context`, which is also the receiver's lifetime.
    void chooseFileFor(QObject* context, const std::function<void(const QString&)>& receiver,
                       const FileChoice& choice);
    // The clip database that holds the projects; the own one is opened on the first call
    // before attachSystem().
    TessarayDriveDB* projectDB();
    // Null while none is open.
    TessarayDriveDB* openProjectDB() const { return m_driveDB ? m_driveDB : m_ownProjectDB.get(); }
    // False, with the refusal shown, for a name that cannot be a project's.
    bool acceptProjectName(const QString& name, const char* emptyNameLog, const QString& emptyNameMessage);
    // Fills the project model with the projects of the current mode in list order; the model's
    // `projectsChanged` reaches QML as this manager's.
    void updateProjectModel();
    std::shared_ptr<ProjectSettings> makeDetachedProject(const std::string& name) const;
    // Channel-wide operations.
    void connectChannelWide();
    void warnIfFat32(char letter, const std::string& fileSystem);
    // Copies with the channels' saving cut, then saves every channel's project once.
    void copyWithoutSaving(const std::function<void()>& copy);
    bool anyChannelRecording() const;

    int64_t m_currentIndex = -1;
    bool m_locked = false;
    bool m_onAir = false;
    std::vector<ChannelUIManager*> m_channels;
    TabManager* m_clipManagerTabs;
    TabManager* m_playlistTabs;
    TabManager* m_assetTabs;
    GlobalSettings* m_globalSettings;
    TabManager* m_overlaySetupTabs;
    // The page controllers, in the order they are made (the clips alone first).
    AloneClipManagerViewController* m_aloneClipManager;
    ChannelController* m_channelView;
    ClipManagerController* m_clipManagerView;
    PreferencesController* m_preferencesView;
    AudioRoutingController* m_audioRoutingView;
    EncoderSpecificController* m_writeKMLSetupView;
    Controller* m_videoRoutingView;
    Controller* m_editSourceTCOffsetsView;
    Controller* m_edlEditorView;
    Controller* m_noCardView;
    WildcardsController* m_defineWildcardsView;
    Controller* m_defineAudioLabelsView;
    CharOutController* m_charoutSetupView;
    TabController* m_overlaysSetupView;
    Controller* m_analysisSetupView;
    PlaylistSettingsController* m_playlistSettingsView;
    AddAssetController* m_addAssetView;
    EditAssetController* m_editAssetView;
    Controller* m_addToExistingPlaylistView;
    AudioToneController* m_audioToneView;
    EditPlaylistController* m_editPlaylistView;
    Controller* m_messageLogView;
    InputAudioDelaysController* m_inputAudioDelaysView;
    DPPMetadataController* m_dppMetadataView;
    Controller* m_deckEmulationView;
    Controller* m_restripeFileTCView;
    TabController* m_projectManagerView;
    TabManager* m_projectManagerTabs;
    Controller* m_rewrapView;
    Controller* m_insertAudioRoutingView;
    TabController* m_textBurnView;
    Controller* m_cueToTimecodeView;
    Controller* m_timecodeSelectorView;
    Controller* m_segmentIncrementKeyboardView;
    Controller* m_tapeCreationView;
    Controller* m_trimView;
    Controller* m_playbackAudioOutputRouting;
    TabController* m_imageCaptureSetupView;
    Controller* m_interplaySetupView;
    Controller* m_jogModeSetupView;
    size_t m_inputCount = 0;
    PopupNotifier* m_popupNotifier;
    QPointer<PopupBox> m_overheatingWarning;
    CaptureGang* m_captureGang;
    PlaybackGang* m_playbackGang;
    SystemMonitor* m_systemMonitor;
    GlobalLogger* m_globalLogger;
    EnterFilenameHelper* m_enterFilenameHelper;
    PreferencesManager* m_preferences = nullptr;
    FileManager* m_fileManager = nullptr;
    PlaylistEditor* m_playlistEditor = nullptr;
    AnalogAudioModel* m_analogAudioModel = nullptr;
    DriveList* m_driveList = nullptr;
    TessarayDriveDB* m_driveDB = nullptr;
    std::unique_ptr<TessarayDriveDB> m_ownProjectDB;
    const TessaraySystem* m_system = nullptr;
    SharedAutomationInfo* m_sharedAutomationInfo;
    ProjectModel* m_projectModel;
    EDLEditor* m_edlEditor;
    bool m_useRouting = false;
    bool m_garmin = false;
    std::shared_ptr<TessarayDeckCtrlSystem> m_deckCtrlSystem;
    std::shared_ptr<TessarayTimecodeDevice> m_timecodeDevice;
    std::shared_ptr<TessarayTimecodeHw> m_timecodeHw;
    // Channel-wide operations.
    RoutingManager* m_routingManager;
    MachineFlags m_machineFlags;
    // -1 until the first character-output page opens.
    int64_t m_charoutIndex = -1;
    int m_driveDisplay = 0;
    bool m_showTooltips;
};
