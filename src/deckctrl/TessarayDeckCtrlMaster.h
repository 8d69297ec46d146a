#pragma once
// A channel driving an external deck as 9-pin master. One command thread per channel polls the
// deck over the channel's serial line once per output frame of the channel (each
// `signalTick`), keeps a mirror of what the deck reports (time, status bytes, points, edit
// preset, device type), sends the commands queued by the operations below, and reports every
// change to its callback, always from the command thread.
//
// A poll step asks the current time every time; then, by the step's number counted from the
// start modulo 6: 0 to 2 the status, 3 the IN and AUDIO IN points, 4 the OUT and AUDIO OUT
// points (each only while its set bit is on), 5 the queued commands. The first six steps after
// a start report the connection, the time, the points and the cue state whatever changed.
//
// Threads: the operations, `signalTick`, `stop` and the accessors may be called from any
// thread. The accessors return whole values (a timecode is never half old and half new), as
// the command thread left them at some moment; during a callback they show what that callback
// reports. The command operations only queue and return at once; while the command thread
// sends the queue they wait for it (about 10 ms per command to a silent deck). The callbacks of
// a command step are raised after the queue is let go, so a callback may queue commands. `stop`
// from a callback does not wait for the thread it runs on; it only tells it to end.

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "deckctrl/TessarayAmpStatusBytes.h"
#include "deckctrl/TessarayDeckCtrlMasterCmdParser.h"
#include "utils/TessarayTimecode.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class TessarayDeckCtrlMasterCallback;
class TessarayDeckCtrlRS422Master;

// One queued command: its key, and the timecode and data bytes it carries (zero when none).
struct DeckCtrlMasterCmd {
    int32_t key = 0;
    TessarayTimecodeValue timecode{};
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t data3 = 0;
};

// The status bits whose changes the master reports, in the order it reports them.
enum DeckStatusReport : int {
    kReportCueComplete,
    kReportCue,
    kReportStatus4Bit3,
    kReportAutoEdit,
    kReportStatus4Bit1,
    kReportStill,
    kReportStandby,
    kReportRewind,
    kReportStop,
    kReportPlay,
    kReportFastForward,
    kReportJog,
    kReportShuttle,
    kReportVar,
    kReportServoLock,
    kReportReverse,
    kReportRecord,
    kReportStatus2Bit6,
    kReportRecordInhibit,
    kReportStatus4Bit6,
    kReportStatus1Bit4,
    kReportNearTapeEnd,
    kReportTapeTop,
    kReportTapeEnd,
    kReportSync,
    kReportStatus3Bit7,
    kReportStatus0Bit0,
    kDeckStatusReportCount
};

class TessarayDeckCtrlMaster {
public:
    // The speed table of the jog, shuttle and var commands: T[0] = 0, T[i] = 10^(i/32 - 2) to
    // three decimals (T[64] = 1.0).
    static constexpr int kSpeedSteps = 129;

    // `port` is the channel's master line (shared with the deck-control system's record);
    // `callback` (not owned) receives the reports and must outlive every run of the thread;
    // null gives a receiver that does nothing.
    TessarayDeckCtrlMaster(size_t channelIndex, std::shared_ptr<TessarayDeckCtrlRS422Master> port,
                           TessarayDeckCtrlMasterCallback* callback);
    // Stops a master still running.
    ~TessarayDeckCtrlMaster();
    TessarayDeckCtrlMaster(const TessarayDeckCtrlMaster&) = delete;
    TessarayDeckCtrlMaster& operator=(const TessarayDeckCtrlMaster&) = delete;

    // Opens the line and starts the command thread "DeckCtrlMaster <index>": 0 (also when it
    // runs already), the line's failure, or the thread's.
    int32_t start();
    // Makes the thread run one last poll step and end, waits for it, closes the line: 0.
    int32_t stop();
    // One output frame of the channel: the next poll step. Ticks that come while a step runs
    // make one more step, however many they are.
    void signalTick();

    size_t channelIndex() const { return m_channelIndex; }
    bool isStarted() const { return m_started.load(); }
    // Poll steps since the last start (each step counts once it is over).
    uint32_t tickCount() const { return m_tickCount.load(); }

    // The mirror of the deck. A point reads false while its set bit (S[3] bit 0 to 3) is clear.
    bool getInPoint(TessarayTimecodeValue& value) const;
    bool getOutPoint(TessarayTimecodeValue& value) const;
    bool getAudioInPoint(TessarayTimecodeValue& value) const;
    bool getAudioOutPoint(TessarayTimecodeValue& value) const;
    void getCurrentTime(TessarayTimecodeValue& value) const;
    void getRemainingTime(TessarayTimecodeValue& value) const;
    // The kind of the last time answer (DeckTimeDataKind) and the last user bits it carried.
    uint8_t getTimeDataKind() const;
    uint32_t getUserBits() const;
    uint8_t getAudioChannelCount() const;
    // The deck's status bytes S[0] to S[14] as last received.
    TessarayAmpStatusBytes getStatusBytes() const;
    uint8_t getStatusByte(int index) const;
    // The value of a watched bit as last reported to the callback.
    bool getLastReported(DeckStatusReport bit) const;
    bool isConnected() const;
    // The edit preset the deck reports: assemble (which implies the other two), timecode
    // insert, video insert, and the 0-based audio channels it selects.
    bool isAssembleEdit() const;
    bool isInsertTimecode() const;
    bool isInsertVideo() const;
    std::set<uint8_t> getAudioChannels() const;
    // The two bytes of the deck's device type; 0 when not known.
    uint32_t getDeviceType() const;
    bool isVitcBypass() const;
    bool isExtendedStatus() const;

    // Queries the poll cycle does not run. They talk to the deck, so they belong on the
    // command thread only: call them from a callback.
    bool refreshRemainingTime(bool force);
    bool refreshEditPreset();
    bool refreshVitcBypass();
    bool refreshExtendedStatus();

    // Commands. Each queues one record and returns 0, or TSY_E_FAIL with nothing queued while
    // the master is not started; `cueUpWithData` and `sendEditPreset` queue in any case. The
    // deck's answer shows in the callbacks and the connection state.
    int32_t postCmd(int key);
    int32_t play();
    int32_t stopTransport();
    int32_t record();
    int32_t fastForward();
    int32_t rewind();
    int32_t preroll();
    int32_t preview();
    int32_t review();
    int32_t autoEdit();
    int32_t eject();
    int32_t setStandby(bool on);
    int32_t setEE(bool on);
    int32_t setAutoMode(bool on);
    int32_t inEntry();
    int32_t outEntry();
    int32_t audioInEntry();
    int32_t audioOutEntry();
    int32_t resetInPoint();
    int32_t resetOutPoint();
    int32_t resetAudioInPoint();
    int32_t resetAudioOutPoint();
    // Also store the value as the master's point at once (the next point refresh overwrites it).
    int32_t setInPoint(const TessarayTimecodeValue& timecode);
    int32_t setOutPoint(const TessarayTimecodeValue& timecode);
    int32_t setAudioInPoint(const TessarayTimecodeValue& timecode);
    int32_t setAudioOutPoint(const TessarayTimecodeValue& timecode);
    int32_t cueUpWithData(const TessarayTimecodeValue& timecode);
    // PREROLL_TIME_PRESET of 00:00:seconds:00.
    int32_t setPrerollTime(uint16_t seconds);
    int32_t requestPrerollTime();
    // The speed's size picks the speed byte; the direction comes from the operation. A command
    // that would not change the deck's motion is not sent.
    int32_t jogForward(float speed);
    int32_t jogReverse(float speed);
    int32_t varForward(float speed);
    int32_t varReverse(float speed);
    int32_t shuttleForward(float speed);
    int32_t shuttleReverse(float speed);
    // Edit presets, built on the preset the deck reports and its audio channel count.
    int32_t setAssembleEdit(bool on);
    int32_t setInsertTimecode(bool on);
    int32_t setInsertAudio(const std::set<uint8_t>& channels);
    int32_t setInsertVideo(bool on);
    // EDIT_PRESET with 1, 2 or 3 data bytes as the deck has no, up to 8, or more audio channels.
    int32_t sendEditPreset(uint8_t preset, uint8_t channels1To8, uint8_t channels9To16);
    int32_t setVitcBypass(bool on);

    // The speed byte of a speed: 0x80 above T[128], else the first step at least as fast.
    static uint8_t speedByte(float speed);
    // The records waiting for the next command step, oldest first.
    std::vector<DeckCtrlMasterCmd> queuedCommands() const;

private:
    struct Point {
        bool set = false;
        TessarayTimecodeValue value{};
    };
    enum PointIndex { kIn, kOut, kAudioIn, kAudioOut, kPointCount };
    // A callback raised once the queue is let go.
    enum class Deferred { InPoint, OutPoint, AudioInPoint, AudioOutPoint, PrerollTime };
    struct DeferredReport {
        Deferred what;
        uint16_t seconds;
    };

    static uint32_t threadEntry(void* master, TessarayThread* thread);
    uint32_t run();

    // The point's value while its set bit is on.
    bool readPoint(PointIndex point, TessarayTimecodeValue& value) const;
    bool exchange(const std::vector<uint8_t>& command, std::vector<uint8_t>& response);
    void pollDeck();
    bool refreshCurrentTime(bool force);
    bool refreshPoint(PointIndex point, bool force);
    bool refreshStatus();
    bool applyEditPresetStatus(uint8_t preset, uint8_t channels1To8, uint8_t channels9To12);
    bool requestDeviceType();
    void refreshAudioChannelCount();
    void reportStatusChanges(bool force);

    void executeQueue();
    int32_t execute(const DeckCtrlMasterCmd& command, std::vector<DeferredReport>& reports);
    bool sendAcknowledged(const std::vector<uint8_t>& command);
    void raise(const DeferredReport& report);

    int32_t queueIfStarted(DeckCtrlMasterCmd command);
    void queue(const DeckCtrlMasterCmd& command);
    int32_t queueKey(int key);
    int32_t queueSpeed(int key, float speed);
    int32_t queuePoint(PointIndex point, int key, const TessarayTimecodeValue& timecode);
    int32_t sendInsertPreset(bool timecode, bool video, const std::set<uint8_t>& channels);

    // The status bytes, points and the rest of the mirror, written by the command thread (and
    // the point setters) under the state lock; the command thread reads them without it.
    mutable std::mutex m_stateLock;
    TessarayAmpStatusBytes m_status;
    int32_t m_lastSpeedClass = 0;
    uint8_t m_lastSpeedByte = 0;
    const size_t m_channelIndex;
    std::shared_ptr<TessarayDeckCtrlRS422Master> m_port;
    TessarayDeckCtrlMasterCmdParser m_parser;
    TessarayDeckCtrlMasterCallback* m_callback;
    std::atomic<bool> m_started{false};
    std::atomic<uint32_t> m_tickCount{0};
    // The system's id of the command thread while it runs, else 0.
    std::atomic<uint32_t> m_commandThreadId{0};
    bool m_force = true;
    // [0] stop, [1] tick.
    TessarayEvent m_stopEvent;
    TessarayEvent m_tickEvent;
    std::deque<DeckCtrlMasterCmd> m_queue;
    mutable TessarayCritSec m_queueLock;
    bool m_quit = false;
    bool m_connected = false;
    TessarayTimecodeValue m_currentTime{};
    TessarayTimecodeValue m_remainingTime{};
    uint8_t m_timeDataKind = 0;
    uint32_t m_userBits = 0;
    Point m_points[kPointCount];
    bool m_lastReported[kDeckStatusReportCount] = {};
    bool m_assemble = false;
    bool m_insertTimecode = false;
    bool m_insertVideo = false;
    bool m_vitcBypass = false;
    bool m_extendedStatus = false;
    uint32_t m_deviceType = 0;
    std::set<uint8_t> m_audioChannels;
    uint8_t m_audioChannelCount = 0;
    TessarayThread m_thread;
    // Start and stop come one at a time.
    std::mutex m_runLock;
};
