#pragma once
// The interface-side playback model of one channel (QML: the channel's playback object). It
// owns the channel's playback engine, keeps what the operator chose to play (takes or stored
// playlists), turns that choice into a playlist and loads it into the engine with the channel's
// output, audio routing and settings, saves the playlist file and its clip-database row when
// playback ends, and shows the engine's state as display-ready properties: texts, timecodes,
// frame counts and slider positions between 0 and 1. It is also the playback side its
// channel's page changes drive.
//
// Without a loaded playlist of at least one clip every property has a fixed value: texts
// "00:00:00:00" (or empty for names), numbers 0, flags false.
//
// Everything runs on the GUI thread. The engine signals from its ticks; those arrive here
// queued, and every engine getter takes the engine's own locks.
//
// The transport follows the gang rule: while the channel belongs to a play gang, a command
// given with ignoreGang false is handed to the gang, which repeats it on every member (this one
// included) with ignoreGang true.
//
// The files: PlaybackManager.cpp (construction, switches, audio, the calls the channel makes),
// PlaybackManagerProperties.cpp (the computed properties), PlaybackManagerLoad.cpp (selection,
// loading, unloading and saving), PlaybackManagerTransport.cpp (the transport and the gang) and
// PlaybackManagerPoints.cpp (in and out points, positions and the jump queue).

#include "qtui/ui/CompositePreviewHandler.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/playback/ChannelPlaybackSide.h"
#include "qtui/ui/playback/PlaybackGangMember.h"
#include "qtui/ui/record/HeadphonesAudio.h"

#include "playback/TessarayPlaylist.h"
#include "settings/AutomationTypes.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TessarayTimecode.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CharacterOutputSettings;
class PlaybackAudioRoutingModel;
class PlaybackChannel;
class TessarayClipState;
class TSYThreadPool;
class TessarayDriveDB;
class TessarayMediaFileReader;
class TessarayOutputMgr;
class TessarayPlaybackMgr;

struct QmlModule;

class PlaybackManager : public QObject, public ChannelPlaybackSide, public PlaybackGangMember {
    Q_OBJECT
    // Clip identity and format.
    // The channel's preview, which the engine feeds and video items attach to; null until the
    // channel hands it over.
    Q_PROPERTY(CompositePreviewHandler* videoOutput READ videoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY filenameChanged)
    Q_PROPERTY(QString file READ file NOTIFY filenameChanged)
    Q_PROPERTY(QString filepath READ filepath NOTIFY filenameChanged)
    Q_PROPERTY(bool isStill READ isStill NOTIFY filenameChanged)
    Q_PROPERTY(QString resolution READ resolution NOTIFY resolutionChanged)
    Q_PROPERTY(bool interlaced READ interlaced NOTIFY filenameChanged)
    Q_PROPERTY(bool progressive1080 READ progressive1080 NOTIFY resolutionChanged)
    Q_PROPERTY(QString pixelFormat READ pixelFormat NOTIFY pixelFormatChanged)
    Q_PROPERTY(QString frameRate READ frameRate NOTIFY frameRateChanged)
    Q_PROPERTY(int frameRateInt READ frameRateInt NOTIFY filenameChanged)
    Q_PROPERTY(int timebase READ timebase NOTIFY filenameChanged)
    Q_PROPERTY(QString codec READ codec NOTIFY videoCodecChanged)
    Q_PROPERTY(QString shortQuality READ shortQuality NOTIFY qualityChanged)
    Q_PROPERTY(QString numAudioChannels READ numAudioChannels NOTIFY numAudioChannelsChanged)
    Q_PROPERTY(int numAudioChannelsInt READ numAudioChannelsInt NOTIFY numAudioChannelsChanged)
    Q_PROPERTY(QString audioType READ audioType NOTIFY wrappingFormatChanged)
    Q_PROPERTY(QString wrapper READ wrapper NOTIFY wrappingFormatChanged)
    Q_PROPERTY(QString tapeID READ tapeID NOTIFY tapeIDChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY playStateChanged)
    Q_PROPERTY(size_t numClips READ numClips NOTIFY filenameChanged)
    Q_PROPERTY(size_t currentClipIndex READ currentClipIndex NOTIFY filenameChanged)
    // Play state.
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playStateChanged)
    Q_PROPERTY(bool isPlayingForward READ isPlayingForward NOTIFY playStateChanged)
    Q_PROPERTY(bool isPlayingReverse READ isPlayingReverse NOTIFY playStateChanged)
    Q_PROPERTY(bool isUnloaded READ isUnloaded NOTIFY playStateChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY playStateChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY playStateChanged)
    Q_PROPERTY(bool isFastForward READ isFastForward NOTIFY fastForwardChanged)
    Q_PROPERTY(bool isRewind READ isRewind NOTIFY rewindChanged)
    Q_PROPERTY(float playbackSpeed READ playbackSpeed NOTIFY playbackSpeedChanged)
    Q_PROPERTY(bool isLoopMode READ isLoopMode NOTIFY playModeChanged)
    Q_PROPERTY(bool isPlaylistLoopMode READ isPlaylistLoopMode NOTIFY playModeChanged)
    Q_PROPERTY(bool isInOutLoopMode READ isInOutLoopMode NOTIFY playModeChanged)
    Q_PROPERTY(bool isRLoopMode READ isRLoopMode NOTIFY playModeChanged)
    Q_PROPERTY(bool isStepMode READ isStepMode NOTIFY stepModeChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode NOTIFY isEditModeChanged)
    Q_PROPERTY(bool playInOutEnabled READ playInOutEnabled NOTIFY playInOutEnableChanged)
    // Positions (0 to 1) and the current time.
    Q_PROPERTY(float playlistPosition READ playlistPosition WRITE setPlaylistPosition NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString clipCurrentTimecode READ clipCurrentTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(uint clipCurrentTimecodeFrames READ clipCurrentTimecodeFrames NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString playlistCurrentTimecode READ playlistCurrentTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(uint playlistCurrentTimecodeFrames READ playlistCurrentTimecodeFrames NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString playlistEditCurrentTimecode READ playlistEditCurrentTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString playlistRemainTimecode READ playlistRemainTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString playlistElapsedTimecode READ playlistElapsedTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(bool clipIsDropTimecode READ clipIsDropTimecode NOTIFY dropChanged)
    Q_PROPERTY(bool playlistIsDropTimecode READ playlistIsDropTimecode NOTIFY dropChanged)
    Q_PROPERTY(bool useClipsTimecode READ useClipsTimecode NOTIFY filenameChanged)
    // Clip and playlist points and durations.
    Q_PROPERTY(QString clipStartTimecode READ clipStartTimecode NOTIFY clipStartTimecodeChanged)
    Q_PROPERTY(QString clipEndTimecode READ clipEndTimecode NOTIFY clipEndTimecodeChanged)
    Q_PROPERTY(QString clipDuration READ clipDuration NOTIFY clipDurationChanged)
    Q_PROPERTY(QString clipInOutDuration READ clipInOutDuration NOTIFY clipInOutDurationChanged)
    Q_PROPERTY(QString clipInTimecode READ clipInTimecode NOTIFY clipInTimecodeChanged)
    Q_PROPERTY(uint clipInTimecodeFrames READ clipInTimecodeFrames NOTIFY clipInTimecodeChanged)
    Q_PROPERTY(QString clipOutTimecode READ clipOutTimecode NOTIFY clipOutTimecodeChanged)
    Q_PROPERTY(uint clipOutTimecodeFrames READ clipOutTimecodeFrames NOTIFY clipOutTimecodeChanged)
    Q_PROPERTY(QString clipInTimecodeInPlaylist READ clipInTimecodeInPlaylist NOTIFY clipInOutDurationChanged)
    Q_PROPERTY(QString clipOutTimecodeInPlaylist READ clipOutTimecodeInPlaylist NOTIFY clipInOutDurationChanged)
    Q_PROPERTY(QString clipDurationInPlaylist READ clipDurationInPlaylist NOTIFY clipInOutDurationChanged)
    Q_PROPERTY(float clipStartPosition READ clipStartPosition WRITE setClipStartPosition NOTIFY
                   clipStartPositionChanged)
    Q_PROPERTY(float clipEndPosition READ clipEndPosition WRITE setClipEndPosition NOTIFY clipEndPositionChanged)
    Q_PROPERTY(bool clipInPointEnabled READ clipInPointEnabled WRITE setClipInPointEnabled NOTIFY
                   clipInPointEnabledChanged)
    Q_PROPERTY(bool clipOutPointEnabled READ clipOutPointEnabled WRITE setClipOutPointEnabled NOTIFY
                   clipOutPointEnabledChanged)
    Q_PROPERTY(bool playlistInPointEnabled READ playlistInPointEnabled NOTIFY playlistInPointEnabledChanged)
    Q_PROPERTY(bool playlistOutPointEnabled READ playlistOutPointEnabled NOTIFY playlistOutPointEnabledChanged)
    Q_PROPERTY(float playlistStartPosition READ playlistStartPosition WRITE setPlaylistStartPosition NOTIFY
                   playlistStartPositionChanged)
    Q_PROPERTY(float playlistEndPosition READ playlistEndPosition WRITE setPlaylistEndPosition NOTIFY
                   playlistEndPositionChanged)
    Q_PROPERTY(QString playlistInTimecode READ playlistInTimecode NOTIFY playlistInTimecodeChanged)
    Q_PROPERTY(uint playlistInTimecodeFrames READ playlistInTimecodeFrames NOTIFY playlistInTimecodeChanged)
    Q_PROPERTY(QString playlistInTimecodeInClip READ playlistInTimecodeInClip NOTIFY playlistInTimecodeChanged)
    Q_PROPERTY(QString playlistOutTimecode READ playlistOutTimecode NOTIFY playlistOutTimecodeChanged)
    Q_PROPERTY(uint playlistOutTimecodeFrames READ playlistOutTimecodeFrames NOTIFY playlistOutTimecodeChanged)
    Q_PROPERTY(QString playlistOutTimecodeInClip READ playlistOutTimecodeInClip NOTIFY playlistOutTimecodeChanged)
    Q_PROPERTY(QString playlistStartInClipTimecode READ playlistStartInClipTimecode NOTIFY filenameChanged)
    Q_PROPERTY(QString playlistEndInClipTimecode READ playlistEndInClipTimecode NOTIFY filenameChanged)
    Q_PROPERTY(QString playlistStartInPlaylistTimecode READ playlistStartInPlaylistTimecode NOTIFY filenameChanged)
    Q_PROPERTY(QString playlistEndInPlaylistTimecode READ playlistEndInPlaylistTimecode NOTIFY filenameChanged)
    Q_PROPERTY(QString playlistDuration READ playlistDuration NOTIFY filenameChanged)
    // Audio, overlay and interface state. The audio model lists the played file's channels over
    // the channel's level store.
    Q_PROPERTY(QObject* audioModel READ audioModel CONSTANT)
    Q_PROPERTY(HeadphonesAudio* headphonesAudio READ headphonesAudio CONSTANT)
    Q_PROPERTY(bool characterOverlayEnabled READ isCharacterOverlayEnabled WRITE setCharacterOverlayEnabled NOTIFY
                   characterOverlayEnabledChanged)
    Q_PROPERTY(bool captionsEnabled READ captionsEnabled WRITE setCaptionsEnabled NOTIFY captionsEnabledChanged)
    Q_PROPERTY(bool inGang READ inGang NOTIFY inGangChanged)
    Q_PROPERTY(bool usePsf READ usePsf WRITE setUsePsf NOTIFY usePsfChanged)
    Q_PROPERTY(TransportMode transportMode READ transportMode WRITE setTransportMode NOTIFY transportModeChanged)
    Q_PROPERTY(bool touchTransport READ touchTransport WRITE setTouchTransport NOTIFY touchTransportChanged)
    Q_PROPERTY(bool usePlayScrub READ usePlayScrub WRITE setUsePlayScrub NOTIFY usePlayScrubChanged)
    // The timecodes the character output may show of the clip played.
    Q_PROPERTY(TimecodeSourceList tcSources READ tcSources NOTIFY tcSourceChanged)

public:
    // The reader of each selected file, index for index; may be empty.
    using Readers = std::vector<std::shared_ptr<TessarayMediaFileReader>>;
    enum TransportMode { Normal = 0, Jog = 1, Shuttle = 2, Variable = 3 };
    Q_ENUM(TransportMode)

    // The output, the database and the channel are not owned and outlive the manager; the
    // channel and its level store are never none. The database may be none, which leaves nothing to select or save. Ticks run on `pool`.
    PlaybackManager(TessarayOutputMgr* output, uint64_t channel, TessarayDriveDB* driveDb, PlaybackChannel* host,
                    TSYThreadPool& pool, QObject* parent);
    // The owner unloads first.
    ~PlaybackManager() override;

    TessarayPlaybackMgr& engine() const { return *m_engine; }
    const std::vector<TYDbTakeInfo>& playlistTakes() const { return m_selectedTakes; }
    AudioChannelModel* audioModel() const { return m_audioModel; }
    HeadphonesAudio* headphonesAudio() const { return m_headphonesAudio; }
    CompositePreviewHandler* videoOutput() const { return m_videoOutput; }
    void setVideoOutput(CompositePreviewHandler* output);

    // Properties.
    QString filename() const;
    void setFilename(const QString& path);
    QString playlistName() const;
    QString file() const;
    QString filepath() const;
    bool isStill() const;
    QString resolution() const;
    bool interlaced() const;
    bool progressive1080() const;
    QString pixelFormat() const;
    QString frameRate() const;
    int frameRateInt() const;
    int timebase() const;
    QString codec() const;
    QString shortQuality() const;
    QString numAudioChannels() const;
    QString audioType() const;
    QString wrapper() const;
    QString tapeID() const;
    bool isOffline() const;
    size_t numClips() const;
    size_t currentClipIndex() const;
    bool isPlayingForward() const;
    bool isPlayingReverse() const;
    bool isUnloaded() const;
    bool isLoaded() const;
    bool isPaused() const;
    bool isFastForward() const;
    bool isRewind() const;
    float playbackSpeed() const;
    bool isLoopMode() const;
    bool isPlaylistLoopMode() const;
    bool isInOutLoopMode() const;
    bool isRLoopMode() const;
    bool isStepMode() const { return m_stepMode; }
    bool isEditMode() const { return m_editMode; }
    bool playInOutEnabled() const;
    float playlistPosition() const;
    QString clipCurrentTimecode() const;
    uint clipCurrentTimecodeFrames() const;
    QString playlistCurrentTimecode() const;
    uint playlistCurrentTimecodeFrames() const;
    // Where the current position lies after the playlist's in point, as a playlist timecode.
    QString playlistEditCurrentTimecode() const;
    QString playlistRemainTimecode() const;
    QString playlistElapsedTimecode() const;
    bool clipIsDropTimecode() const;
    bool playlistIsDropTimecode() const;
    bool useClipsTimecode() const;
    QString clipStartTimecode() const;
    QString clipEndTimecode() const;
    QString clipDuration() const;
    QString clipInOutDuration() const;
    // The current clip's own timecode at the playlist in (out) point it holds; dashes while no
    // clip holds that point.
    QString clipInTimecode() const;
    uint clipInTimecodeFrames() const;
    QString clipOutTimecode() const;
    uint clipOutTimecodeFrames() const;
    // Where the current clip's played part starts and ends in the playlist, and its length.
    QString clipInTimecodeInPlaylist() const;
    QString clipOutTimecodeInPlaylist() const;
    QString clipDurationInPlaylist() const;
    float clipStartPosition() const;
    // Past the end position the in point goes to the end position.
    void setClipStartPosition(float position);
    float clipEndPosition() const;
    // Before the start position the out point goes to the start position.
    void setClipEndPosition(float position);
    bool clipInPointEnabled() const;
    // On: the in point goes to the current frame.
    void setClipInPointEnabled(bool on);
    bool clipOutPointEnabled() const;
    void setClipOutPointEnabled(bool on);
    bool playlistInPointEnabled() const;
    bool playlistOutPointEnabled() const;
    float playlistStartPosition() const;
    void setPlaylistStartPosition(float position);
    float playlistEndPosition() const;
    void setPlaylistEndPosition(float position);
    // A jump of the position slider, queued behind the one in flight (see setPlaylistPositionFrames).
    void setPlaylistPosition(float position);
    QString playlistInTimecode() const;
    uint playlistInTimecodeFrames() const;
    QString playlistOutTimecode() const;
    uint playlistOutTimecodeFrames() const;
    // The own timecode of the clip that holds the playlist's in (out) point where it holds it.
    QString playlistInTimecodeInClip() const;
    QString playlistOutTimecodeInClip() const;
    // The first clip's own timecode where it starts playing; the last clip's where it ends.
    QString playlistStartInClipTimecode() const;
    QString playlistEndInClipTimecode() const;
    QString playlistStartInPlaylistTimecode() const;
    QString playlistEndInPlaylistTimecode() const;
    QString playlistDuration() const;
    // Frames of the whole playlist; 0 without clips.
    uint32_t playlistDurationFrames() const;
    bool captionsEnabled() const;
    void setCaptionsEnabled(bool on);
    bool inGang() const { return m_gang != nullptr; }
    bool usePsf() const;
    void setUsePsf(bool on);
    TransportMode transportMode() const { return m_transportMode; }
    void setTransportMode(TransportMode mode);
    bool touchTransport() const { return m_touchTransport; }
    void setTouchTransport(bool on);
    bool usePlayScrub() const;
    void setUsePlayScrub(bool on);
    TimecodeSourceList tcSources() const { return m_timecodeSources; }

    // The playback side of the channel.
    // False when nothing is selected, the playlist has no clips or the engine refuses it; the
    // engine keeps what it had then.
    bool loadSelection(bool insertFeed) override;
    void unload() override;
    void clearContent() override { clearSelection(); }
    bool hasContent() const override;
    bool isPlaylistLoaded() const override;
    bool isPlaylistCued() const override { return hasCuedPlaylist(); }
    bool isPlaying() const override;
    void startOutputs() override;
    void restartPositionTimer() override;
    void enableAudioPlaythrough() override { setAudioPlaythrough(true); }
    void disableAudioPlaythrough() override { setAudioPlaythrough(false); }
    bool isCharacterOverlayEnabled() const override;
    // Also stores the choice in prefs.ini, even when it does not change.
    void setCharacterOverlayEnabled(bool on) override;

    // Selection and loading; startValue is the clip index the engine starts at.
    bool loadPlaylist(TessarayPlaylist::TPlaylist newPlaylist, uint32_t startValue, bool editMode, bool insertFeed,
                      int output444);
    // The loaded playlist (shared with the engine that plays it); null while none is.
    TessarayPlaylist::TPlaylist currentPlaylist() const { return m_playlist; }
    void clearSelection();
    bool cuePlaylist(TessarayPlaylist::TPlaylist playlist);
    // Plays the cued playlist next; on an engine that holds none, loads it as a selection.
    void switchToCuedPlaylist();
    bool hasCuedPlaylist() const;
    // The take of the current file keeps the playlist's in (out) point as its clip in (out)
    // frame, or -1 while that point is off.
    void storeClipInPoint();
    void storeClipOutPoint();
    // Plays the playlist from its in to its out point (on) or whole (off).
    void setPlayInOutEnabled(bool on);
    // Flushes the current clip and fills it again from its position.
    void recueCurrentClip();
    // The timecode of the frame the output last put out; cleared while none is known.
    TessarayTimecode outputTimecode() const;

    // What the channel's settings change on the played output.
    void setLut(bool enabled, const QString& file) override;
    // The current audio-level block takes the played channel count; an open output takes the
    // settings, and the overlay shows the timecode they choose.
    void applyCharacterOutputSettings(CharacterOutputSettings& settings);
    void applyPlaybackAudioRouting(const PlaybackAudioRoutingModel& routing);

    // The play gang.
    bool hasPlaylist() const override { return isLoaded(); }
    uint32_t clipStartFrames() const override { return startTC(); }
    TransportGang* playbackGang() const override { return m_gang; }
    // Emits inGangChanged() on a change.
    void setPlaybackGang(TransportGang* gang) override;

    static void registerQmlType(const QmlModule& module);

public slots:
    // The channel's playlist behaviours: where playing stops (the end of the current clip, of
    // the next one, or never) and whether the clip commands go clip by clip.
    void setPlaylistPlayBehavior(int behavior);
    void setPlaylistCueBehavior(int behavior);
    void setPlaylistTakes(std::vector<TYDbTakeInfo> takes, std::vector<std::string> fileNames,
                          Readers mediaReaders = {});
    void setPlaylistList(std::vector<TYDbPlaylistInfo> playlists);
    void savePlaylist();
    void reloadClip();
    // The transport. Each command with ignoreGang goes to the gang while the channel is ganged
    // and ignoreGang is false; most emit playbackAction once carried out.
    void playButtonClicked(bool playInOut = false, bool ignoreGang = false) override;
    // The points are offsets from the current clip's start; never ganged.
    void playInOutButtonClicked(uint inPoint, uint outPoint);
    void reversePlayButtonClicked(bool ignoreGang = false) override;
    void pauseButtonClicked(bool ignoreGang = false) override;
    void playPauseButtonClicked(bool ignoreGang = false) override;
    void goToStartButtonClicked(bool ignoreGang = false) override;
    void goToEndButtonClicked(bool ignoreGang = false) override;
    void goToStartAndWait(bool ignoreGang = false) override;
    void goToInPoint(bool ignoreGang = false) override;
    void goToOutPoint(bool ignoreGang = false) override;
    // A second press, or a new speed while running, stops at normal speed forward.
    void fastForwardButtonClicked(bool ignoreGang = false) override;
    void setFastForwardSpeed(float value, bool ignoreGang = false) override;
    void rewindButtonClicked(bool ignoreGang = false) override;
    void setRewindSpeed(float value, bool ignoreGang = false) override;
    // The engine keeps the speed between 0 and 50.
    void jogShuttle(float speed, bool reverse = false, bool ignoreGang = false) override;
    void jogForward(float speed, bool ignoreGang = false);
    void jogReverse(float speed, bool ignoreGang = false);
    void variableForward(float speed, bool ignoreGang = false);
    void variableReverse(float speed, bool ignoreGang = false);
    void shuttleForward(float speed, bool ignoreGang = false);
    void shuttleReverse(float speed, bool ignoreGang = false);
    void switchLoopMode(bool ignoreGang = false) override;
    void switchRLoopMode(bool ignoreGang = false) override;
    void switchLoopModeInPlaylist(bool ignoreGang = false) override;
    void switchRLoopModeInPlaylist(bool ignoreGang = false) override;
    void switchInOutLoopMode(bool ignoreGang = false) override;
    void setNormalPlayMode(bool ignoreGang = false) override;
    void setLoopMode(bool ignoreGang = false) override;
    void setRLoopMode(bool ignoreGang = false) override;
    // Entering step mode pauses; leaving it changes nothing else.
    void switchStepMode(bool ignoreGang = false) override;
    void jumpForward(uint frames = 1, bool ignoreGang = false) override;
    void jumpReverse(uint frames = 1, bool ignoreGang = false) override;
    void stepForward(bool stepField = false, bool ignoreGang = false) override;
    void stepReverse(bool stepField = false, bool ignoreGang = false) override;
    void goToPreviousClipClicked(bool ignoreGang = false) override;
    void goToNextClipClicked(bool ignoreGang = false) override;
    void goToPreviousClipAndPlayClicked(bool ignoreGang = false) override;
    void goToNextClipAndPlayClicked(bool ignoreGang = false) override;
    // `frames` is a timecode as a frame count (in the clips' own timecode when the playlist
    // uses it), or with `duration` an offset from the start. False when the engine refused.
    bool goToTimecode(uint frames, bool ignoreGang = false, bool duration = false) override;
    // Ganged channels line up on timecode: the gang gets the frame's timecode and each member
    // goes there less its own clip start. Alone: at most one jump is in flight and one more
    // waits; a newer request replaces the waiting one.
    void setPlaylistPositionFrames(uint frame, bool ignoreGang = false) override;

    // In and out points (never ganged).
    void setClipInPoint();
    void setClipOutPoint();
    // Timecode frame counts of the clip's own timecode; the out point only once the in point took.
    bool setClipInOutFrames(uint inFrames, uint outFrames);
    void setPlaylistInPoint();
    void setPlaylistOutPoint();
    void setPlaylistInPointFrame(uint frame);
    void setPlaylistOutPointFrame(uint frame);
    // A timecode text of the playlist's timecode (the clips' own when it uses them); a text that
    // does not read, or a timecode before the playlist starts, changes nothing.
    void setPlaylistInPointTimecode(const QString& timecode);
    void setPlaylistOutPointTimecode(const QString& timecode);
    void clearPlaylistInPoint();
    void clearPlaylistOutPoint();
    // Timecode frame counts, as setPlaylistInPointTimecode takes them.
    void setPlaylistInOutFrames(uint inFrames, uint outFrames);
    // The clip's own timecodes; false unless clip start <= in <= out < clip end.
    bool setInOutTimecodesFromString(const QString& in, const QString& out);
    // Keeps the current clip's in and out points and flags, for restoreInOut to bring back.
    void backupInOut();
    void restoreInOut();
    // The current clip's start timecode as a frame count; 0 for none or a time of day.
    uint startTC() const;
    // A timecode text as a frame count at `timebase`: as it is with `duration`, otherwise less
    // the clip's start timecode.
    uint startOffset(const QString& timecode, bool duration) const;

    int numAudioChannelsInt() const;
    float clipFrameToPosition(float frame) const;
    float playlistTimecodeFramesToPosition(uint frames) const;

signals:
    void videoOutputChanged();
    void filenameChanged();
    void jumpComplete();
    void resolutionChanged();
    void pixelFormatChanged();
    void frameRateChanged();
    void videoCodecChanged();
    void qualityChanged();
    void numAudioChannelsChanged();
    void wrappingFormatChanged();
    void dropChanged();
    void playStateChanged();
    void fastForwardChanged();
    void rewindChanged();
    void playbackSpeedChanged();
    void playModeChanged();
    void stepModeChanged();
    void isEditModeChanged();
    void clipDurationChanged();
    void clipInOutDurationChanged();
    void clipInTimecodeChanged();
    void clipOutTimecodeChanged();
    void clipInPointEnabledChanged();
    void clipOutPointEnabledChanged();
    void clipStartTimecodeChanged();
    void clipEndTimecodeChanged();
    void clipStartPositionChanged();
    void clipEndPositionChanged();
    void currentTimecodeChanged();
    void playlistPositionChanged();
    void playlistInOutDurationChanged();
    void playlistInTimecodeChanged(bool byUser);
    void playlistOutTimecodeChanged(bool byUser);
    void playlistInPointEnabledChanged();
    void playlistOutPointEnabledChanged();
    void playlistStartPositionChanged();
    void playlistEndPositionChanged();
    void characterOverlayEnabledChanged();
    void captionsEnabledChanged();
    void inGangChanged();
    void usePsfChanged();
    void transportModeChanged();
    void touchTransportChanged();
    // Raised by the interface to open the playlist settings page.
    void showPlaylistSettings();
    void tapeIDChanged();
    void tcSourceChanged();
    void playInOutEnableChanged();
    // An operator transport command was carried out.
    void playbackAction();
    void usePlayScrubChanged();

private slots:
    void updateAudioData();
    void reportFilenameChanged();
    // The character output shows a timecode the new clip has.
    void onFileNameChanged();
    void onGopChanged(bool gopTC);
    void onReloadUnloaded();
    void onJumpComplete();

private:
    // The gang rule: true when the command went to the gang rather than to this channel.
    bool handedToGang(void (PlaybackGangMember::*command)(bool ignoreGang), bool ignoreGang);
    bool handedToGang(const std::function<void(PlaybackGangMember&)>& command, bool ignoreGang);
    void pauseIfPlaying();
    void playAt(float speed, int32_t direction);
    void toggleFastWind(bool running, float speed, int32_t direction);
    // Play mode `mode`, or `otherwise` when that is the mode already.
    void togglePlayMode(int32_t mode, int32_t otherwise);
    void setPlayModeReported(int32_t mode);
    void cueClip(bool (TessarayPlaybackMgr::*cue)(), bool thenPlay);
    // The channel's 4:4:4 output choice a load passes to the engine; 0 without settings.
    int output444Choice() const;
    // The playlist frame of a timecode frame count: less the clip start timecode when the
    // playlist uses the clips' timecode, else less the playlist's start; false before that.
    bool playlistFrameOfTimecode(uint32_t frames, uint32_t& frame) const;
    // A timecode text as a frame count at `timebase`; false when it does not read.
    bool framesOfText(const QString& text, uint32_t& frames) const;
    // The own timecode text of the clip under a playlist position.
    QString clipTextAtPlaylistPosition(uint32_t position) const;
    uint32_t playlistPositionToFrames(float position) const;
    uint32_t clipPositionToFrame(float position) const;

    void setAudioPlaythrough(bool on);
    // The playback and playlist timecodes, and the clip's time of day when it recorded one.
    void updateTimecodeSources();
    // The take of the current file keeps `position` as the point, or -1 when not `enabled`.
    void storeClipPoint(int64_t TYDbTakeInfo::*point, bool enabled, uint32_t position);
    // The playlist the engine plays, when it has at least one clip.
    bool hasClips() const;
    // The playlist's base: its rate at its own scan.
    int32_t playlistBase() const;
    // The text of a frame count at the playlist's base, with its drop flag.
    QString playlistText(uint32_t frames) const;
    float framesToPlaylistPosition(uint32_t frame) const;
    // The timecode of a playlist position at the engine's base; a playlist with clips only.
    TessarayTimecode playlistTimecodeAt(uint32_t position) const;
    // A copy of the current clip's values, taken under its lock; false without clips.
    bool currentClipState(TessarayClipState& state) const;
    // The current clip's own timecode at the playlist point it holds; false without clips.
    bool clipPointTimecode(bool in, TessarayTimecode& timecode) const;
    QString clipPointText(bool in, bool held) const;
    // Where the current clip's played part starts in the playlist; a playlist with clips only.
    uint32_t currentClipPlaylistStart() const;

    std::unique_ptr<TessarayPlaybackMgr> m_engine;
    uint64_t m_channel;
    TessarayDriveDB* m_driveDb;
    TessarayOutputMgr* m_output;
    QPointer<CompositePreviewHandler> m_videoOutput; // the channel's
    PlaybackChannel* m_host;
    std::vector<TYDbTakeInfo> m_selectedTakes;
    std::vector<std::string> m_selectedFileNames;
    Readers m_selectedReaders;
    std::vector<TYDbPlaylistInfo> m_selectedPlaylists;
    TessarayPlaylist::TPlaylist m_playlist;
    TessarayPlaylist::TPlaylist m_cuedPlaylist;
    bool m_stepMode = false;
    bool m_editMode = false;
    bool m_audioPlaythrough = false;
    AudioChannelModel* m_audioModel;
    HeadphonesAudio* m_headphonesAudio;
    TransportMode m_transportMode = Normal;
    bool m_touchTransport = false;
    TimecodeSourceList m_timecodeSources;
    QMetaObject::Connection m_gopConnection;
    // A reload waits for the engine to announce that it is unloaded.
    bool m_reloadPending = false;
    TransportGang* m_gang = nullptr;
    float m_fastForwardSpeed = 4.0f;
    float m_rewindSpeed = 4.0f;
    // The current clip's points and flags as backupInOut kept them.
    struct ClipPoints {
        uint32_t in = 0;
        uint32_t out = 0;
        bool inEnabled = false;
        bool outEnabled = false;
    };
    std::optional<ClipPoints> m_backup;
    // The jump queue of the position slider.
    bool m_jumpPending = false;
    std::optional<uint32_t> m_queuedJumpFrame;
};
