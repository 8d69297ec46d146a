#pragma once
// The emulated deck of one channel, for one interface kind (a serial port or TCP): keeps what
// the deck reports (the 15 status bytes, IN and OUT points, preroll time, current timecode and
// clip) and turns deck commands into actions on the channel. Commands that change the channel
// are queued by the caller's thread and run in order by `tick` on the GUI thread, which then
// recomputes the status bytes from the channel's state; queries answer at once from the state.
// Created disabled.

#include "deckctrl/AmpDeviceCmd.h"
#include "deckctrl/DeckChannel.h"
#include "deckctrl/TessarayAmpDevice.h"
#include "deckctrl/TessarayAmpStatusBytes.h"

#include "base/TessarayCritSec.h"
#include "capture/RecOverrides.h"
#include "utils/TYDbProjectInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TessarayTimecode.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ChannelUIManager;
class TessarayDriveDB;

class TessarayCtrlDevice : public TessarayAmpDevice {
    Q_OBJECT
public:
    enum InterfaceKind { SerialInterface = 0, TcpInterface = 1 };
    enum TransportMode { TransportNone = 0, TransportJog = 1, TransportShuttle = 2, TransportVariable = 3 };
    static constexpr int32_t kDisabledResult = 0xF6;

    // The deck of `channel`, of the type its project emulates; created disabled.
    TessarayCtrlDevice(ChannelUIManager* channel, TessarayDriveDB* driveDB, int interfaceKind);
    // `deviceType` high byte first, as the project's deck emulation gives it; `processors` picks
    // the device name.
    TessarayCtrlDevice(std::unique_ptr<DeckChannel> channel, TessarayDriveDB* driveDB, int interfaceKind,
                       uint16_t deviceType, unsigned processors);
    ~TessarayCtrlDevice() override;

    int32_t commandReceived(int key, uint64_t byteCount, const uint8_t* data) override;
    int channelIndex() override;
    int getNumChannels() override;
    void tick() override;
    void enable() override;
    void disable() override;
    int32_t clearStatusErrors() override;
    int32_t getStatus(TessarayAmpStatusBytes& status) override;
    int32_t setStatusBits(int byteIndex, uint8_t mask) override;
    int32_t clearStatusBits(int byteIndex, uint8_t mask) override;
    int32_t setDropFrameStatus(bool dropFrame) override;
    int32_t setLocalStatus(bool on, bool both) override;
    int32_t deviceTypeRequest(uint8_t (&deviceType)[2]) override;
    int32_t setDeviceType(const uint8_t (&deviceType)[2]) override;
    int32_t setStandby(bool on) override;
    int32_t setData4Bit6(bool on) override;
    bool getActiveSignal(uint32_t (&format)[4]) override;
    int32_t setData4Bit4(bool on) override;
    int32_t setIdString(const std::string& text) override;
    int32_t getIdString(std::string& text) override;
    int32_t deviceNameRequest(std::string& name) override;
    int32_t idLoadedRequest(std::string& name) override;

    int32_t cueUpWithData(const TessarayTimecodeValue& timecode) override;
    int32_t prerollTimePreset(const TessarayTimecodeValue& timecode) override;
    int32_t prerollTimeSense(TessarayTimecodeValue& timecode) override;
    int32_t preroll() override;
    int32_t inPreset(const TessarayTimecodeValue& timecode) override;
    int32_t outPreset(const TessarayTimecodeValue& timecode) override;
    int32_t inDataSense(TessarayTimecodeValue& timecode) override;
    int32_t outDataSense(TessarayTimecodeValue& timecode) override;
    int32_t clearInOutPoints() override;
    int32_t inFlagReset() override;
    int32_t outFlagReset() override;
    int32_t setAutoMode(bool on) override;
    int32_t editPreset(const std::vector<uint8_t>& bytes) override;
    int32_t autoEdit() override;
    int32_t setLoopPlayMode(int mode) override;

    int32_t stopAtTimecode(const TessarayTimecodeValue& timecode) override;
    int32_t stop() override;
    int32_t pauseRecord() override;
    int32_t playAtTimecode(const TessarayTimecodeValue& timecode) override;
    int32_t play() override;
    int32_t recordAtTimecode(const TessarayTimecodeValue& timecode) override;
    int32_t record() override;
    int32_t editOn() override;
    int32_t editOff() override;
    int32_t eject() override;
    int32_t fastForward() override;
    int32_t rewind() override;
    int32_t frameStep(bool reverse) override;
    int32_t getStillImage() override;

    int32_t jogForward(int speed1, int speed2) override;
    int32_t jogForwardSteps(uint32_t frameCount) override;
    int32_t shuttleForward(int speed1, int speed2) override;
    int32_t variableForward(int speed1, int speed2) override;
    int32_t jogReverse(int speed1, int speed2) override;
    int32_t jogReverseSteps(uint32_t frameCount) override;
    int32_t shuttleReverse(int speed1, int speed2) override;
    int32_t variableReverse(int speed1, int speed2) override;
    int getJogSensitive() override;

    int32_t getTimecode(TessarayTimecode& timecode, int source) override;
    int32_t commandSpeedSense(uint8_t& speed) override;

    int32_t setRemoteInPreset(const TessarayTimecodeValue& timecode) override;
    int32_t setRemoteOutPreset(const TessarayTimecodeValue& timecode) override;
    int32_t getRemoteInPoint(TessarayTimecodeValue& timecode) override;
    int32_t getRemoteOutPoint(TessarayTimecodeValue& timecode) override;
    int32_t remoteInFlagReset() override;
    int32_t remoteOutFlagReset() override;
    int32_t setRemoteAutoStatus() override;
    int32_t clearRemoteAutoStatus() override;

    int32_t inPresetClip(const std::string& name) override;
    int32_t cueUpAtClipStart() override;
    int32_t recordCueUpWithData(const std::string& masterName, const std::string& proxyName) override;
    int32_t setTapeId(const std::string& tapeId) override;
    int32_t segmentBreak(const std::string& masterName, const std::string& proxyName,
                         const std::string& tapeId) override;
    int32_t restart() override;
    int32_t idCountRequest(uint16_t& count) override;
    int32_t getIdName(uint16_t index, std::string& name) override;
    int32_t volumeCountRequest(uint16_t& count) override;
    int32_t getVolumeName(uint16_t index, std::string& name) override;
    int32_t getClipInfo(const std::string& name, ClipInfoRecord& info) override;
    int32_t getThumbnail(std::vector<uint8_t>& png, const std::string& name) override;
    int32_t getClipUserData(const std::string& name, std::vector<ClipUserDataItem>& items,
                            const std::string& itemName) override;
    int32_t setClipData(const std::string& name, const std::vector<ClipUserDataItem>& items) override;
    int32_t getRecFileListXml(std::string& text) override;
    int32_t getConfigXml(std::string& text) override;
    int32_t setConfigXml(const std::string& text) override;
    int32_t getAssignedProject(std::string& name) override;
    int32_t setAssignedProject(const std::string& name) override;
    int32_t listFirstProject(std::string& name) override;
    int32_t listNextProject(std::string& name) override;
    int32_t getProjectConfig(const std::string& name, std::string& json) override;
    int32_t setProjectConfig(const std::string& name, const std::string& json) override;

    // Carries out one queued command on the channel and leaves its result in it; GUI thread.
    void processCmd(AmpDeviceCmd& cmd);

signals:
    void standbyChanged(bool on);

public slots:
    void captureError(int code);
    void encoderError(int code, bool master);
    void writerError(int code, bool master, bool primary, QString file);
    void writerError(int code, bool master, bool primary);
    void recordFinished(QString tc);

private:
    int32_t queue(AmpDeviceCmd cmd);
    int32_t queue(int id);
    // Queues `cmd` and waits until it has run, for its result; the disabled result when the
    // deck is disabled before it or while it runs. Never on the thread that ticks the deck.
    int32_t queueAndWait(AmpDeviceCmd cmd);
    int32_t queueTimecode(int id, const TessarayTimecodeValue& timecode);
    int32_t queueSpeeds(int id, int speed1, int speed2);
    void runQueuedCommands();
    // The outside deck's commands: refused at once, with a log line, while the channel drives
    // none; an accepted preset or reset shows in the points read back at once. Takes the queue
    // lock and the status lock.
    int32_t queueRemote(AmpDeviceCmd cmd, const char* name);
    int32_t queueRemote(int id, const char* name, const TessarayTimecodeValue* timecode = nullptr, bool flag = false);
    int32_t readRemotePoint(bool in, TessarayTimecodeValue& timecode);
    // What the channel's remote deck controller holds now; under the queue lock, after the
    // queued commands have run, so that a point just queued is not read back stale.
    void updateRemoteDeck();
    void cmdRemote(AmpDeviceCmd& cmd);
    void updateStatus();
    void updatePlaybackStatus();
    void updateCaptureStatus();
    void updateOtherStatus();
    // The RECORD that waited for the input to stream, or in insert mode for the IN point.
    void recordWhenStreaming(const DeckChannel::CaptureFacts& capture);
    void onEngineError(int code);
    // DATA-2's JOG, SHUTTLE and VAR from the transport mode, STILL when paused in one of them.
    void setTransportBits(bool paused);
    // Turns cueing into cued once the paused position has reached the cue target.
    bool cueReached(bool paused, const TessarayTimecode& position) const;
    void startCue(const TessarayTimecode& target, const TessarayTimecode& from);

    void cmdCueUpWithData(AmpDeviceCmd& cmd);
    void cmdPreroll(AmpDeviceCmd& cmd);
    void cmdPoint(AmpDeviceCmd& cmd, bool in);
    void cmdFlagReset(bool in);
    void cmdAutoEdit(AmpDeviceCmd& cmd);
    void cmdEditPreset(AmpDeviceCmd& cmd);
    void cmdPlay(AmpDeviceCmd& cmd);
    void cmdStop(AmpDeviceCmd& cmd);
    void cmdRecord(AmpDeviceCmd& cmd);
    void cmdPauseRecord(AmpDeviceCmd& cmd);
    void cmdWind(AmpDeviceCmd& cmd, bool forward);
    void cmdEject(AmpDeviceCmd& cmd);
    void cmdFrameStep(AmpDeviceCmd& cmd);
    void cmdJog(AmpDeviceCmd& cmd, int mode, bool steps, bool reverse);
    void cmdPrerollTimePreset(AmpDeviceCmd& cmd);
    void cmdLoopPlayMode(AmpDeviceCmd& cmd);
    void cmdSetRecordNames(const AmpDeviceCmd& cmd);
    void cmdLoadClip(AmpDeviceCmd& cmd);
    void cmdSegmentBreak(AmpDeviceCmd& cmd);
    static RecOverrides segmentBreakOverrides(const AmpDeviceCmd& cmd);
    void cmdSetAssignedProject(const AmpDeviceCmd& cmd);
    void cmdSetProjectConfig(AmpDeviceCmd& cmd);
    void cmdRestart(AmpDeviceCmd& cmd);
    // A recording with the record overrides, which are then cleared; false when none are set.
    bool recordWithOverrides(bool recording);
    // The clip list and volume list, rebuilt from the clip database; caller's thread.
    void buildClipList();
    void buildVolumeList();
    // The take of a clip name: from the clip index, else from the clip database.
    bool findClip(const std::string& name, TYDbTakeInfo& take);
    // The take's stored file name on its drive's live letter, as the clip list names it; only
    // with a clip database.
    std::string clipFullName(const TYDbTakeInfo& take) const;
    // Runs the jog and shuttle commands; false for an id that is none of them.
    bool processTransportCmd(AmpDeviceCmd& cmd);
    // Why a transport command cannot act in the state the last status update saw, or null when
    // it can, when it is no transport command, or when no update has followed the last commands
    // run; takes the status lock.
    const char* transportRefusal(const AmpDeviceCmd& cmd);
    // Whether `cmd` is one that transportRefusal judges.
    static bool isJudgedAsItArrives(const AmpDeviceCmd& cmd);
    // Whether the last status update followed the commands last run; takes the status lock.
    bool transportStateKnown();
    // Waits for the tick after `seen`, or until the deck is disabled.
    void waitForTickAfter(uint64_t seen);
    // Logs why `cmd` is not carried out and leaves the wrong-state result in it.
    void refuse(AmpDeviceCmd& cmd, const char* why);
    static constexpr const char* kWhyRecording = "the channel is recording";
    static constexpr const char* kWhyNoRecordSidePlayback =
        "the record page moves no playback outside insert and seek-in-file modes";
    void pauseRecording();
    // Milliseconds since the recording was last paused; restarts the count.
    int64_t restartPauseStopwatch();
    // A protocol timecode at an internal base: frames doubled at 50 and 60, drop flag kept only
    // at 30 and 60.
    static TessarayTimecode toChannelTimecode(const TessarayTimecodeValue& value, int base);
    // The same at the capture timecode's base, with its drop flag at 30 and 60.
    static TessarayTimecode toCaptureTimecode(const TessarayTimecodeValue& value, const TessarayTimecode& current);

    int m_interfaceKind;
    // Read by the callers' threads as they queue.
    std::atomic<bool> m_enabled{false};
    TessarayAmpStatusBytes m_status;
    uint32_t m_inputFormat[4] = {5, 2, 1, 0};
    TessarayTimecode m_currentTimecode;
    TessarayTimecodeValue m_inPoint;
    TessarayTimecodeValue m_outPoint;
    uint8_t m_commandSpeed = 0;
    std::string m_currentClipName;
    // Guards the status bytes and what the callers' threads read of the state: the current
    // timecode and clip, the IN and OUT points, the preroll sense value, the command speed, the
    // device type and id text.
    TessarayCritSec m_statusLock;
    uint8_t m_deviceType[2];
    std::string m_idText;
    std::string m_deviceName;
    std::string m_assignedProject;
    bool m_recordWhenStreaming = false;
    bool m_playWhenLoaded = false;
    bool m_cueing = false;
    bool m_cued = false;
    bool m_cueForward = true;
    TessarayTimecode m_cueTarget;
    int m_transportMode = TransportNone;
    // What the last status update saw of the channel, which a transport command is judged by
    // as it arrives; guarded by the status lock.
    struct TransportState {
        bool known = false; // false until an update follows the commands last run
        DeckChannel::Page page = DeckChannel::Page::Other;
        bool playbackLoaded = false;
        bool captureLoaded = false;
        bool recordSidePlayback = false; // insert or seek-in-file mode
        bool recording = false;
        DeckChannel::SegmentNaming segmentNaming;
        // RECORD would break the take with the names waiting, into files that cannot be opened.
        bool recordBreakRefused = false;
    };
    TransportState m_transportState;
    // The outside deck as the channel's remote deck controller last showed it; guarded by the
    // status lock.
    struct RemoteDeckState {
        bool present = false;
        TessarayTimecodeValue in;
        TessarayTimecodeValue out;
    };
    RemoteDeckState m_remoteDeck;
    bool m_autoMode = false;
    std::deque<AmpDeviceCmd> m_queue;
    // Ticks run so far, and the thread that ran the last: a command judged as it arrives waits,
    // on any other thread, for the commands queued before it and the update after them.
    uint64_t m_ticks = 0;
    std::atomic<std::thread::id> m_tickThread;
    std::mutex m_tickMutex;
    std::condition_variable m_tickDone;
    // The wait of the command running now, if a caller waits for it; guarded by the queue lock.
    std::shared_ptr<DeckCommandWait> m_runningWaiter;
    TessarayCritSec m_queueLock;
    std::unique_ptr<DeckChannel> m_channel;
    TessarayDriveDB* m_driveDB;
    // STANDBY ON or OFF as the controller last set it (DATA-1 bit 7); guarded by the status lock.
    bool m_standby = true;
    TessarayTimecodeValue m_prerollTime;
    TessarayTimecodeValue m_prerollSense;
    bool m_autoEditActive = false;
    bool m_parkAtOut = false;
    std::chrono::steady_clock::time_point m_pausedAt = std::chrono::steady_clock::now();
    // The names and tape id the next recording or segment takes.
    RecOverrides m_recordOverrides;
    // The clips on the drives present at the last count request, indexed by the lower-cased
    // full path; the volumes (drive labels) at the last one; the projects and the next one to
    // list. Guarded by the list lock: connections list them from their own threads.
    std::vector<TYDbTakeInfo> m_clipList;
    std::map<std::string, size_t> m_clipIndex;
    std::vector<std::string> m_volumeList;
    std::vector<TYDbProjectInfo> m_projectList;
    size_t m_projectCursor = 0;
    TessarayCritSec m_listLock;
    std::string m_recFileList;
    TessarayCritSec m_recFileListLock;
};
