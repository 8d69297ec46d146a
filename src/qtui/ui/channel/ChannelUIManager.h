#pragma once
// One channel of the machine as the interface sees it (QML: ui.channel(index),
// ui.currentChannel). The channel's state picks the page it shows; changing it also moves the
// card output between the record side and the playback side, which share it: entering the
// record page loads the capture side and leaving it unloads it, entering the play page loads
// the clips chosen to play. The channel holds its share of the project (channels that use the
// same project share one object), ties the project's change signals to its sides and to the
// interface, saves the project on every change, keeps its input name, label and COM port unique
// among the channels, and turns the record side's error codes into log entries.
//
// The record side and the playback side are reached through ChannelCaptureSide and
// ChannelPlaybackSide. A channel with an input source builds its capture manager, which is its
// record side and the only one that opens the input. A channel without an input source can only
// play; one without an output streamer can only record. Each channel keeps its own operator log, and posts its
// messages to the one notifier of the interface that the UI manager hands it. GUI thread only.

#include "filter/TessarayAudioStats.h"
#include "output/TessarayOutputMgr.h"
#include "qtui/ui/CompositePreviewHandler.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/channel/AudioOverlayManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/playlists/PlaylistManager.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "qtui/ui/models/TabManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/ChannelCaptureSide.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SeekModeSettings.h"
#include "settings/TapeCreatorSettings.h"
#include "settings/TrimSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ChannelCaptureHost;
class ChannelInsertHost;
class EditPointsSynchronizer;
class InsertDeck;
class InsertRecordController;
class ChannelPlaybackHost;
class ChannelLogger;
class ChannelPlaybackSide;
class PlaybackGangMember;
class ClipManagerView;
class DriveList;
class TessarayDriveDB;
class TessarayDriveMgr;
class TessarayInputSrc;
class TessarayOutputStreamer;
class ChannelHost;
class ChannelRemoteDeck;
class TapeCreatorThread;
class TrimThread;

struct QmlModule;

class ChannelUIManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(Type type READ type NOTIFY typeChanged)
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)
    Q_PROPERTY(bool writeOnly READ writeOnly CONSTANT)
    Q_PROPERTY(int number READ number CONSTANT)
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY fullscreenChanged)
    Q_PROPERTY(bool percent READ percent WRITE setPercent NOTIFY percentChanged)
    // The channel's record controller; null on a channel without an input.
    Q_PROPERTY(CaptureManager* captureManager READ captureManager CONSTANT)
    // The channel's playback model; null on a channel without an output.
    Q_PROPERTY(PlaybackManager* playback READ playback CONSTANT)
    // The channel's clip manager; null on a channel built without the system's drives.
    Q_PROPERTY(ClipManager* clipManager READ clipManager CONSTANT)
    // The channel's playlist manager; null where the clip manager has no browser.
    Q_PROPERTY(PlaylistManager* playlistManager READ playlistManager CONSTANT)
    // "1080i 59.94" and the like; empty while the input is not running.
    Q_PROPERTY(QString inputFormat READ inputFormat NOTIFY inputFormatChanged)
    // The newest frame's timecode, "--:--:--:--" before the first frame.
    Q_PROPERTY(QString timecode READ timecode NOTIFY timecodeChanged)
    // The interface's notifier; null until the UI manager adds the channel.
    Q_PROPERTY(PopupNotifier* popupNotifier READ popupNotifier NOTIFY popupNotifierChanged)
    Q_PROPERTY(AnalysisManager* analysis READ analysis CONSTANT)
    // The flips, look-up table and forced aspect ratio of the channel's preview.
    Q_PROPERTY(PreviewManager* preview READ preview CONSTANT)
    // How the preview of a stereo input shows its eyes.
    Q_PROPERTY(StereoPreviewManager* stereoPreview READ stereoPreview CONSTANT)
    Q_PROPERTY(int projectId READ projectId WRITE setProjectId NOTIFY projectSettingsChanged)
    Q_PROPERTY(bool charOverlayEnabled READ charOverlayEnabled WRITE setCharOverlayEnabled NOTIFY
                   charOverlayEnabledChanged)
    // Read once by the pages: it follows the state and the engines without notifying.
    Q_PROPERTY(bool activeCharOverlayEnabled READ activeCharOverlayEnabled CONSTANT)
    // The record side's audio model on the record page, the playback side's on the play page;
    // null on the other pages.
    Q_PROPERTY(QObject* audioModel READ audioModel NOTIFY stateChanged)
    Q_PROPERTY(AudioOverlayManager* audioOverlayManager READ audioOverlayManager CONSTANT)
    Q_PROPERTY(uint comPort READ comPort WRITE setComPort NOTIFY comPortChanged)
    // The channel's control of an external deck (a RemoteController); null until the UI manager
    // gives the channel one.
    Q_PROPERTY(QObject* remote READ remote NOTIFY remoteChanged)
    Q_PROPERTY(bool showRemoteRecorder READ showRemoteRecorder WRITE setShowRemoteRecorder NOTIFY
                   showRemoteRecorderChanged)
    Q_PROPERTY(ProjectSettings* projectSettings READ projectSettingsObject NOTIFY projectSettingsChanged)
    Q_PROPERTY(ChannelSpecificSettings* channelSettings READ channelSettings NOTIFY projectSettingsChanged)
    Q_PROPERTY(InsertModeSettings* insertModeSettings READ insertModeSettings CONSTANT)
    Q_PROPERTY(SeekModeSettings* seekModeSettings READ seekModeSettings CONSTANT)
    Q_PROPERTY(TrimSettings* trim READ trim CONSTANT)
    Q_PROPERTY(TapeCreatorSettings* tapeCreator READ tapeCreator CONSTANT)
    Q_PROPERTY(TabManager* preferencesTabs READ preferencesTabs CONSTANT)

public:
    enum State {
        CaptureState = 0,
        PlaybackState = 1,
        RemotePrerollSelectState = 2,
        RemoteGoToTimecodeState = 3,
        RemoteInOutTimecodeState = 4,
        AudioPopupState = 5,
        InvalidState = 6,
    };
    Q_ENUM(State)
    enum Type { Hidden = 0, Single = 1, Dual = 2, Stereo = 3, Quad = 4, Raw = 5 };
    Q_ENUM(Type)

    // The name of the project with a clip-database id; empty when there is none.
    using ProjectNameLookup = std::function<std::string(int64_t)>;

    // The sources and streamers may be null; the drive manager and the database belong to the
    // system and outlive the channel.
    ChannelUIManager(Type type, TessarayInputSrc* inputSrc, TessarayOutputStreamer* outputStreamer,
                     TessarayOutputStreamer* secondOutputStreamer, TessarayDriveMgr* driveMgr,
                     TessarayDriveDB* driveDB, uint64_t number, QObject* parent);
    ~ChannelUIManager() override;
    // The interface that holds the channel: its parent, when that is one (null otherwise, as for a
    // channel a test builds alone).
    const ChannelHost* host() const;

    State state() const { return m_state; }
    // Stereo while the input delivers stereo 3D; else Dual while the project's video input is
    // dual-link SDI; else the type the channel was built with.
    Type type() const;
    bool readOnly() const { return !m_inputSrc; }
    bool writeOnly() const { return !m_outputStreamer; }
    int number() const { return int(m_number); }
    bool fullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen);
    bool percent() const { return m_percent; }
    void setPercent(bool percent);
    QString inputFormat() const;
    QString timecode() const;
    PopupNotifier* popupNotifier() const { return m_popupNotifier; }
    // Not owned: the notifier belongs to the UI manager.
    void setPopupNotifier(PopupNotifier* notifier);
    AnalysisManager* analysis() const { return m_analysis; }
    PreviewManager* preview() const { return m_preview; }
    StereoPreviewManager* stereoPreview() const { return m_stereoPreview; }
    AudioOverlayManager* audioOverlayManager() const { return m_audioOverlayManager; }
    InsertModeSettings* insertModeSettings() const { return m_insertModeSettings; }
    SeekModeSettings* seekModeSettings() const { return m_seekModeSettings; }
    TrimSettings* trim() const { return m_trim; }
    TapeCreatorSettings* tapeCreator() const { return m_tapeCreator; }
    ChannelLogger* logger() const { return m_logger; }
    TabManager* preferencesTabs() const { return m_tabs; }
    // Owned; the channel's record and playback sides play into it.
    TessarayOutputMgr* outputManager() const { return m_outputManager.get(); }
    // Filled by the output manager.
    TessarayAudioStats* audioStats() { return &m_audioStats; }
    // The channel's log as QML lists it.
    Q_INVOKABLE LogEntryModel* loggerModel() const;
    // The insert recording against the remote deck; QML reads its `started` and calls finish().
    Q_INVOKABLE InsertRecordController* insertRecordController() const { return m_insertRecordController; }
    // Null on a channel without a capture side.
    EditPointsSynchronizer* editPointsSynchronizer() const { return m_editPointsSynchronizer; }
    // The remote deck of the channel as RS-422 master (not owned; it lives as long as the
    // channel); the insert recording and the edit points work with it once it is attached.
    InsertDeck* insertDeck() const { return m_insertDeck; }
    void setInsertDeck(InsertDeck* deck);
    // In the record state with the record side in insert mode.
    bool isInsertCapture() const { return m_state == CaptureState && insertMode(); }
    // On the record page, outside the clip manager's page: the clip manager's selected take
    // becomes the clip an insert or seek-in-file take works against, loaded into the playback.
    // False, with nothing changed, when nothing usable is selected.
    Q_INVOKABLE bool playSelected();
    // In insert mode: the insert works against the clip the playback holds, from its first frame;
    // the deck's edit points are reset.
    Q_INVOKABLE void confirmPlaybackSettings();

    // Owned; null on a channel without an input.
    CaptureManager* captureManager() const { return m_captureManager; }
    TessarayInputSrc* inputSource() const { return m_inputSrc; }
    // Owned; null on a channel without an output. It is the channel's playback side until
    // another is set.
    PlaybackManager* playback() const { return m_playbackManager; }
    // Owned; null on a channel built without the system's drives.
    ClipManager* clipManager() const { return m_clipManager; }
    PlaylistManager* playlistManager() const { return m_playlistManager; }
    // The remote deck control, a child of the channel that its library above this one builds;
    // null until set.
    void setRemoteDeck(ChannelRemoteDeck* remote);
    ChannelRemoteDeck* remoteDeck() const { return m_remoteDeck; }
    QObject* remote() const;

    // The sides the state changes drive (not owned; they outlive the channel or are reset
    // first). The channel's own capture manager is its record side until another is set.
    void setCaptureSide(ChannelCaptureSide* capture);
    void setPlaybackSide(ChannelPlaybackSide* playback) { m_playback = playback; }
    // The transport the playback gang drives (not owned, like the sides); null while none is set.
    void setPlaybackGangMember(PlaybackGangMember* member) { m_playbackGangMember = member; }
    PlaybackGangMember* playbackGangMember() const { return m_playbackGangMember; }
    // Null while the channel has none.
    ChannelCaptureSide* captureSide() const { return m_capture; }
    ChannelPlaybackSide* playbackSide() const { return m_playback; }
    void setClipManagerView(ClipManagerView* view) { m_clipManagerView = view; }
    void setProjectNameLookup(ProjectNameLookup lookup) { m_projectNameLookup = std::move(lookup); }
    bool hasProjectNameLookup() const { return bool(m_projectNameLookup); }

    // The number of encoder slots the channel's project gets.
    size_t encodersPerChannel() const;

    // View state.
    // Capture state with an input, else playback state with an output.
    void start();
    // Back to the invalid state, unloading what the state had loaded.
    void stop();
    // The general transition: leave the current state, enter `target`.
    void setState(State target);
    // The current channel's audio is played through to the monitor output.
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    // The card routing has been rebuilt: the state's side puts its output back.
    void restartAfterRouting();
    bool showRemoteRecorder() const { return m_showRemoteRecorder; }
    void setShowRemoteRecorder(bool show);
    // Playing, or a play request pending.
    bool isPlaying() const;

    // Project.
    int projectId() const { return int(m_projectId); }
    void setProjectId(int id);
    // Re-reads the project's name after a rename.
    void renameProject();
    std::string projectName() const;
    // A new share of the channel's project object.
    std::shared_ptr<ProjectSettings> projectSettings() const { return m_projectSettings; }
    ProjectSettings* projectSettingsObject() const { return m_projectSettings.get(); }
    // Entry `number` of the project's per-channel settings (entry 0 beyond its list).
    ChannelSpecificSettings* channelSettings() const;
    // Cut and make the project's connections; connecting ends with a save.
    void disconnectProjectSettings();
    void connectProjectSettings();

    uint comPort() const;
    void setComPort(uint port);
    bool charOverlayEnabled() const;
    void setCharOverlayEnabled(bool on);
    bool activeCharOverlayEnabled() const;
    QObject* audioModel() const;

    static void registerQmlType(const QmlModule& module);

public slots:
    void activate() { emit activated(); }
    void expand() { emit expanded(); }

    void switchToCaptureView();
    void switchToPlaybackView();
    void switchToPlaybackViewAndPlay();
    void switchToRemotePrerollSelectView();
    void switchToRemoteGoToTimecodeView();
    void switchToRemoteInOutTimecodeView();
    void switchToAudioPopupView();
    void switchBack();
    void onStandbyChanged(bool on);
    void reloadCaptureManager();
    void forceInputRun(size_t index);
    // Reloads the record side with the changed settings once the event loop comes round, so
    // that the many changes one choice makes reload the channel once.
    void updateInput();
    void updateInsertSettings();

    // The remote deck's auto edit started, reached its in point (15 frames early) or its out
    // point: in the play page the local playback follows it.
    void onRemoteAutoEditStarted();
    void onRemoteInPointReached();
    void onRemoteOutPointReached();

    // Record triggers from a file; nothing on a channel without an input.
    void loadEDL(const QString& file);
    void loadSchedule(const QString& file);
    void setDefaultComPort();
    void setInputName(const QString& name);
    bool isValidInputName(const std::string& name) const;
    void setInputLabel(const QString& label);
    bool isValidInputLabel(const std::string& label) const;
    void saveSettingsToXml();
    void saveSettingsToXmlFile(const QString& file);
    void loadSettingsFromXml();
    void loadSettingsFromXmlFile(const QString& file);
    void remoteTrackArmDisabledChanged();
    Q_INVOKABLE void toggleCharOverlayEnabled();
    // Trims the insert clip or the played clip to its in and out points as `trim` says;
    // refusals and the job's errors go to `trim`'s error, its end to `trim`'s done.
    void runTrim();

    // The tape creator's job: refused, with the reason in the tape creator's error, when the
    // first encoder has no quality or the set-up is incomplete; otherwise started on its own
    // thread with the channel's input format and first encoder's settings. Cancelling deletes
    // what the running job wrote; nothing happens without a job.
    void runTapeCreator();
    void cancelTapeCreator();

signals:
    void stateChanged();
    void typeChanged();
    void fullscreenChanged();
    void percentChanged();
    void inputFormatChanged();
    void timecodeChanged();
    void popupNotifierChanged();
    // Asks the UI manager to make this channel current, or to show it alone.
    void activated();
    void expanded();
    void charOverlayEnabledChanged();
    void showRemoteRecorderChanged();
    void remoteChanged();
    void projectSettingsChanged();
    // Relayed from the project and the channel's settings so that listeners re-read them.
    void recordParamsNeedUpdate();
    void encoderEnabledChanged();
    void encoderNameChanged();
    void rs422ModeChanged();
    void rs422AutoStatusChanged();
    void audioRoutingDataChanged();
    void inputNameChanged();
    void syncSourceChanged();
    void numAudioChannelsChanged();
    void driveInfoChanged();
    void lowPrimaryDiskSpace();
    void lowSecondaryDiskSpace();
    void comPortChanged();
    void prerollChanged();
    // The deck that the channel's project has its serial line emulate.
    void deckEmulationModeChanged();
    // An edit controller sent the channel's emulated deck a command.
    void remoteCommandReceived();
    // The record side's record state or the playback side's play state changed.
    void workingStateChanged();
    // The operator confirmed deleting the takes recorded last: the clip manager deletes them.
    void deleteLastTakes();

private slots:
    void onCaptureError(const QString& encoderSpec, int code, const QString& data);
    void onCaptureWarning(const QString& encoderSpec, int code, const QString& data);
    void showDiskRemovalNotice(const QString& encoderSpec, QChar driveLetter);
    void onFileRewraped(const QString& newPath, const QString& oldPath);
    // Takes were deleted: the capture side loads again, so that its next take number and its
    // drives' free space follow what is left on the disks.
    void onDeleteFinished();
    void onStateChanged();
    void onRecordModeChanged();
    void onRs422ModeChanged();
    void onWrapperChanged();
    void onInputAudioChannelsCountChanged();
    void updatePlaythroughAudioRouting();
    void onPlaybackAudioChannelsChanged();
    void onCharoutSettingsChanged();
    void onPlaybackAudioRoutingChanged();
    void onStartClipTimecodeChanged();
    void onLutStateChanged();
    void onErrorOpenLutFile() const;
    void onErrorLutFileSelected() const;
    void onTrimFinished(TrimThread* thread);

private:
    static bool isRemoteView(State state);
    bool insertMode() const { return m_capture && m_capture->isInsertMode(); }
    bool playlistLoaded() const;
    bool clipManagerOnTop() const;
    void leaveCapture(State target);
    void leavePlayback(State target);
    void enterCapture(State from);
    void enterPlayback(State from);
    void loadCapture();
    void switchToRemoteView(State view);
    void storeState(State state);

    std::shared_ptr<ProjectSettings> makeProject(const std::string& name) const;
    void connectProject(const std::function<void(QMetaObject::Connection)>& keep);
    void emitReRead();
    void syncAudioChannelCounts();
    void showPopupError(const QString& message) const;
    // The preference tabs in their order; on a recording channel the encode tabs follow the
    // encoders of the project the channel holds.
    void buildPreferencesTabs();
    void followEncoderCount();
    // True when, for another channel index below the UI manager's count, that entry of this
    // channel's project or that channel's own entry `holds` the value in question.
    bool usedByOtherChannel(const std::function<bool(const ChannelSpecificSettings&)>& holds) const;
    void setPrefsProjectName(const std::string& name) const;
    void buildCaptureManager(TessarayDriveMgr* driveMgr, TessarayDriveDB* driveDB);
    void buildPlaybackManager(TessarayDriveDB* driveDB);
    void buildInsertEditing();
    // What the record side follows of the playback side.
    void connectPlaybackToCapture();
    void cueSeekInPoint();
    // The clip manager; on a channel with a capture side it follows the takes recorded.
    void buildClipManager(TessarayDriveMgr* driveMgr, TessarayDriveDB* driveDB);
    void buildPlaylistManager(TessarayDriveMgr& driveMgr, TessarayDriveDB& driveDB, const DriveList& drives);
    // The clip manager's browser over the drives, whose folder changes it follows.
    void buildClipsView(TessarayDriveMgr& driveMgr, TessarayDriveDB& driveDB, const DriveList& drives);
    void onCaptureStateChanged();
    // A tape job ended: it is deleted; the newest one's end resets the progress and logs the
    // success.
    void onTapeCreationFinished(TapeCreatorThread* job);
    // Cancels every tape job and waits for it, before the channel goes.
    void endTapeCreation();
    // The tape creator's take record from the channel's project, input, first encoder and
    // insert tape id.
    void prepareTapeTakeInfo();
    // A tape job made its file: its take, with the record prepared for that job, joins the clip
    // database and the clip manager's browser.
    void onTapeFileMade(const QString& file, TYDbTakeInfo take);

    State m_state = InvalidState;
    State m_previousState = InvalidState;
    Type m_type = Single;
    uint64_t m_number = 0;
    bool m_fullscreen = false;
    int64_t m_projectId = 0;
    bool m_percent = false;
    std::shared_ptr<ProjectSettings> m_projectSettings;
    TabManager* m_tabs;
    TessarayInputSrc* m_inputSrc = nullptr;
    TessarayOutputStreamer* m_outputStreamer = nullptr;
    PopupNotifier* m_popupNotifier = nullptr;
    AnalysisManager* m_analysis;
    PreviewManager* m_preview;
    StereoPreviewManager* m_stereoPreview;
    AudioOverlayManager* m_audioOverlayManager;
    ChannelLogger* m_logger;
    bool m_savedVideoActive = false;
    bool m_savedAudioActive = false;
    bool m_savedInsertTC = false;
    bool m_armingSaved = false;
    bool m_showRemoteRecorder = false;
    TessarayAudioStats m_audioStats;
    // What the output manager previews into, on the record and the play side alike; QML reaches
    // it as the sides' videoOutput.
    std::shared_ptr<CompositePreviewHandler> m_videoOutput = std::make_shared<CompositePreviewHandler>();
    std::unique_ptr<TessarayOutputMgr> m_outputManager;
    InsertModeSettings* m_insertModeSettings;
    SeekModeSettings* m_seekModeSettings;
    TrimSettings* m_trim;
    TapeCreatorSettings* m_tapeCreator;
    TapeCreatorThread* m_tapeCreatorThread = nullptr; // the newest tape job while it runs
    TessarayDriveDB* m_driveDB = nullptr; // the GUI thread's connection; none without a database
    // The running trim job; a new one replaces it in the field, each deletes itself when done.
    TrimThread* m_trimThread = nullptr;

    std::unique_ptr<ChannelCaptureHost> m_captureHost;
    CaptureManager* m_captureManager = nullptr;
    std::unique_ptr<ChannelPlaybackHost> m_playbackHost;
    PlaybackManager* m_playbackManager = nullptr;
    ClipManager* m_clipManager = nullptr;
    PlaylistManager* m_playlistManager = nullptr;
    ChannelRemoteDeck* m_remoteDeck = nullptr;
    ChannelCaptureSide* m_capture = nullptr;
    ChannelPlaybackSide* m_playback = nullptr;
    PlaybackGangMember* m_playbackGangMember = nullptr;
    ClipManagerView* m_clipManagerView = nullptr;
    ProjectNameLookup m_projectNameLookup;
    std::unique_ptr<ChannelInsertHost> m_insertHost;
    InsertRecordController* m_insertRecordController = nullptr;
    EditPointsSynchronizer* m_editPointsSynchronizer = nullptr;
    InsertDeck* m_insertDeck = nullptr;
    bool m_current = false;
    QString m_inputFormat;
    QList<QMetaObject::Connection> m_projectConnections;
    QMetaObject::Connection m_saveConnection;
    // Runs the reload that updateInput asked for.
    QTimer* m_inputUpdate = nullptr;
};
