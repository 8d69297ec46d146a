#pragma once
// The capture manager of one channel (TessarayCaptureMgr.h). Its work is split by subject:
//   CaptureMgrImpl.cpp            construction, load and unload, queries and settings
//   CaptureMgrImplResults.cpp     the reports of the encode and write managers
//   CaptureStateMachine.cpp       the per-frame job, commands by state, the frame steps
//   CaptureStateMachineEditList.cpp  edit-list segments
//   RecordCommands.cpp            the record commands, their handlers and the segment policy
//   RecordThreadJobs.cpp          what the record thread does with each recorded frame
//   EePlayer.cpp                  the E-E player on the channel's output, and the preview mode
//
// Locks: the state lock guards the state machine and almost every member; a frame job holds it
// for the whole frame. Signals raised under it are emitted once it is released (StateLock.h).
// The job may take the record thread's queue locks; those are never held while the state lock
// is waited for. An encoder slot's lock is taken alone. Frame jobs run one at a time, in the
// order the frames arrived (StateJobQueue).

#include "capture/Autorec.h"
#include "capture/CaptureEncoder.h"
#include "capture/CaptureState.h"
#include "capture/CaptureStateJobQueue.h"
#include "capture/DroppedFrameFill.h"
#include "capture/EePlayer.h"
#include "capture/FrameGrab.h"
#include "capture/OverlayTexts.h"
#include "capture/RecFrame.h"
#include "capture/RecordThread.h"
#include "capture/StateLock.h"
#include "capture/TessarayCaptureMgr.h"
#include "capture/TessarayEncodeResultHandler.h"
#include "capture/TimecodeGenerator.h"

#include "base/TessarayCritSec.h"
#include "base/TessaraySRWLock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Capture {

class MgrImpl final : public TessarayCaptureMgr, public TessarayEncodeResultHandler, private RecordThread::Client {
public:
    // One queued command.
    struct AsyncEvent {
        AsyncEventType type = AsyncEventType::RECORD;
        std::shared_ptr<RecOverrides> overrides;
        uint64_t value = 0; // encoder index of a disk event
        std::shared_ptr<TessarayEditList> editList;
        bool editListFlag = false; // pause at the end of the list
        TessarayTimecodeValue preroll{};
        std::chrono::steady_clock::time_point requestTime{};
    };

    // Frames that may wait for their job; one more is dropped and reported.
    static constexpr size_t kFrameJobLimit = 8;

    MgrImpl(uint64_t channelIndex, TessarayOutputMgr* outputMgr);
    ~MgrImpl() override;

    // TessarayInputSink
    void receive(std::shared_ptr<TessarayFrame> frame) override;
    void streamStopped() override;
    void framesDropped() override;
    void streamLost() override;
    void audioFrameMissed() override;

    // TessarayCaptureMgr
    uint64_t getChannel() const override { return m_channelIndex; }
    TessarayResult openPlayer() override;
    void closePlayer() override;
    void addEncoder(void* owner, const std::string& name) override;
    TessarayResult load(const CaptureLoadParams& params) override;
    TessarayResult unload() override;
    TessarayResult updateInsertSettings(const InsertParams& params) override;
    TessarayPlayerHandle getPlayer() const override { return m_player; }
    TessarayOutputMgr* getOutputMgr() override { return &m_eePlayer; }
    TessarayResult recordWithOverrides(const RecOverrides& overrides) override;
    TessarayResult recordEdl(const TessarayEditList& list, int triggerSource, bool pauseAtEnd,
                             const TessarayTimecodeValue& preroll) override;
    TessarayResult record() override;
    TessarayResult waitForRecord() override;
    TessarayResult segmentBreakWithOverrides(const RecOverrides& overrides) override;
    TessarayResult segmentBreak() override;
    TessarayResult pauseRecord() override;
    TessarayResult resumeRecordEdl(const TessarayEditList& list, int triggerSource, bool pauseAtEnd,
                                   const TessarayTimecodeValue& preroll) override;
    TessarayResult resumeRecord() override;
    TessarayResult stopRecord() override;
    void setPreviewMode(int mode, const TessarayAudioRoutingData& routing) override;
    TessarayResult startTriggerTimer() override;
    TessarayResult stopTriggerTimer() override;
    int getTriggerTimerDirection() override;
    TessarayResult setTriggerTimerTimecode(const TessarayTimecodeValue& value) override;
    TessarayResult setTriggerTimerRate(float rate) override;
    TessarayResult setTriggerTimerDirection(int direction) override;
    bool hasTriggerTimer() override;
    bool isTriggerTimerStopped() override;
    bool isTriggerTimerRunning() override;
    bool isLoaded() override;
    bool isIdle() override;
    bool isWaitingForRecord() override;
    bool isRecording() override;
    bool isWaitingNextSegment() override;
    bool isInPreroll() override;
    bool isStoppingRecording() override;
    bool isRecPaused() override;
    void getCurrentTimecode(TessarayTimecode& out) override;
    void getStartedTimecode(TessarayTimecode& out) override;
    void getElapsedTimecode(TessarayTimecode& out) override;
    void getNextPauseTimecode(TessarayTimecode& out) override;
    void isTimecodeHeld(bool& out) override;
    bool getTimecodeOfSource(TessarayTimecode& out, int source) override;
    void setRs422Timecode(const TessarayTimecode& timecode) override;
    void resetTimecodeGenerator() override;
    void getRecordStartTimecode(TessarayTimecode& out) override;
    void getRecordStopTimecode(TessarayTimecode& out) override;
    void getFirstRecordFile(std::string& out) override;
    void getEncoderFiles(size_t index, std::vector<WriterFileEntry>& primary,
                         std::vector<WriterFileEntry>& secondary) override;
    void getEncoderTakeFiles(size_t index, std::vector<WriterFileEntry>& primary,
                             std::vector<WriterFileEntry>& secondary) override;
    void getRecordFilenames(size_t index, std::string& primary, std::string& secondary) override;
    bool isRolledOver(size_t index) override;
    bool isEncoderOpen(size_t index) override;
    uint32_t getNumQueuedEnc(size_t index) override;
    uint32_t getNumQueuedWrite(size_t index) override;
    uint32_t getDataRate(size_t index) override;
    uint32_t getNumWrites(size_t index) override;
    uint32_t getMaxNumWrites(size_t index) override;
    void lowDiskPrimary(size_t encoderIndex) override;
    void lowDiskSecondary(size_t encoderIndex) override;
    void removedDiskPrimary(size_t encoderIndex) override;
    void removedDiskSecondary(size_t encoderIndex) override;
    bool isCharacterOverlayEnabled() override { return m_characterOverlayEnabled; }
    void setCharacterOverlayEnabled(bool enabled) override;
    void setOverlaySettings(const CharacterOutputSettings& settings, int a, int b) override;
    bool isCaptionsEnabled() override { return false; }
    void setCaptionsEnabled(bool) override {}
    void enableAudioPlaythrough() override;
    void disableAudioPlaythrough() override;
    void setAudioPlaythroughRouting(TessarayChannelPair pair) override;
    void setChannelNumber(int64_t number) override { m_channelNumber = number; }
    void onFramesDropped() override;
    void setNextPauseTimecode(const TessarayTimecode& timecode) override;
    void holdTimecode(bool hold) override;
    void seekToTimecode(const TessarayTimecode& timecode) override;
    void setRecordOption(int option) override { m_recordOption = option != 0; }
    void updatePlaythroughAudioRouting(const TessarayAudioRoutingData& routing) override;
    void saveFrame(const std::string& pathTemplate) override;

    // TessarayEncodeResultHandler
    void frameEncoded(int64_t index, uint32_t frameId) override;
    void encodeFailed(int64_t index, uint32_t frameId) override;
    void frameEncodeDropped(int64_t index, uint32_t frameId) override;
    void frameQueuedForWrite(int64_t index, uint32_t frameId) override;
    void writeRequestFailed(int64_t index, uint32_t frameId) override;
    void frameWritten(int64_t index, uint32_t frameId) override;
    void writeFailed(int64_t index, uint32_t frameId) override;
    void primaryWriteFailed(int64_t index, uint32_t frameId) override;
    void redundantWriteFailed(int64_t index, uint32_t frameId) override;
    void frameWriteDropped(int64_t index, uint32_t frameId) override;
    void encodeMgrClosed(int64_t index, TessarayEncodeMgr* manager) override;
    void takeAdded(int64_t index, int64_t takeId) override;
    void setNumWrites(int64_t index, int32_t count) override;
    void setDataRate(int64_t index, uint32_t averageBytes) override;
    void fileListsReady(int64_t index, const std::vector<WriterFileEntry>& primaryFiles,
                        const std::vector<WriterFileEntry>& secondaryFiles) override;
    void fileListsCleared(int64_t index) override;
    void recordFilenamesReady(int64_t index, const std::string& primary, const std::string& secondary) override;
    void begunOpening(int64_t index) override;
    void endedOpening(int64_t index) override;
    void writerError(int64_t index, bool primary, TessarayResult code, const std::string& fileName) override;
    void begunClosing(int64_t index) override;
    void endedClosing(int64_t index) override;
    void fileOpenFailed(int64_t index, TessarayResult code) override;
    void masterFileNameChanged(const std::string& path) override;

    // The state under the state lock (for tests and the interface's logs).
    CaptureState state();
    // Returns once every frame received so far has had its job.
    void waitForFrameJobs() { m_frameJobs.waitIdle(); }
    // Every frame received so far has had its job.
    bool frameJobsDone() { return m_frameJobs.isIdle(); }
    // User commands waiting for frames to apply them at most; one more is refused with
    // TSY_E_QUEUE_FULL, but a stop, which takes the place of the commands it makes moot.
    static constexpr size_t kMaxQueuedCommands = 64;
    // User commands waiting for a frame to apply them.
    size_t queuedCommands();
    // Recorded frames the record thread has not taken yet.
    size_t pendingRecordJobs() const { return m_recordThread.pendingJobs(); }
    // Reports of the engine waiting for a frame to apply them.
    size_t queuedEngineEvents();
    // Frames of encoder slot `index` queued for its encoder and not taken yet: unlike the queued
    // encodes, without the frames an encoder holds to code later ones.
    size_t framesWaitingToEncode(size_t index);
    // Frames refused because their jobs fell behind the input.
    uint64_t framesRefused() const { return m_framesRefused.load(); }
    const std::string& logPrefix() const { return m_logPrefix; }

    // The E-E player face: PB playthrough settings, under the state lock.
    void setPbPlaythroughEnabled(bool enabled);
    void setPbPlaythroughPair(TessarayChannelPair pair);
    bool getPbPlaythrough(TessarayChannelPair& pair);

private:
    friend class EePlayer;

    // What the encoder slots need of the manager (a face of its own: the slots' getChannel
    // and the interface's differ in type).
    class SlotOwner final : public EncoderOwner {
    public:
        explicit SlotOwner(MgrImpl& manager) : m_manager(manager) {}
        int64_t getChannel() const override { return int64_t(m_manager.m_channelIndex); }
        TessarayEncodeResultHandler* resultHandler() override { return &m_manager; }
        FrameNaming frameNaming() const override;
        void emitRecordFilenameChanged(int64_t index) override
        {
            m_manager.raise(&TessarayCaptureMgr::recordFilenameChanged, size_t(index));
        }
        void emitEncoderError(int code, bool master) override
        {
            m_manager.raise(&TessarayCaptureMgr::encoderError, code, master);
        }
        void emitWriterError(int code, bool master, bool primary, const std::string& file) override
        {
            m_manager.raise(&TessarayCaptureMgr::writerError, code, master, primary, QString::fromStdString(file));
        }
        void emitRolledOverChanged() override { m_manager.raise(&TessarayCaptureMgr::rolledOverChanged); }

    private:
        MgrImpl& m_manager;
    };

    // Emits a signal of the interface; raised under the state lock, once this thread lets go.
    template <typename... Params, typename... Args>
    void raise(void (TessarayCaptureMgr::*signal)(Params...), Args... args)
    {
        m_stateLock.emitWhenFree([this, signal, args...] { (this->*signal)(args...); });
    }

    // Command queue (CaptureStateMachine.cpp). The engine's own reports (the take's end, disk
    // notices) go before every user command, so a command that waits for one cannot hold it
    // back; user commands wait in a bounded queue (kMaxQueuedCommands). A user command that
    // cannot change the state it will meet is moot: it is not queued, and the result is TSY_OK
    // (QueuedCommandRules.h).
    TessarayResult queueAsyncEvent(std::shared_ptr<AsyncEvent> event);
    // Under the state lock and m_asyncLock.
    bool isMootCommand(AsyncEventType type) const;
    std::shared_ptr<AsyncEvent> popAsyncEvent();
    void pushBackAsyncEvent(std::shared_ptr<AsyncEvent> event);
    TessarayResult queueEvent(AsyncEventType type, uint64_t value = 0);

    // The frame job and the state machine (CaptureStateMachine.cpp); all under m_stateLock.
    void processFrame(const std::shared_ptr<TessarayFrame>& frame, const std::shared_ptr<TessarayFrame>& playerFrame);
    enum class Dispatch { Processed, ProcessedAndStep, Kept, Dropped };
    Dispatch dispatchAsyncEvent(const AsyncEvent& event);
    void stepFrame();
    void stepRecording();
    void setState(CaptureState state);
    // The state after a take: LOADED in insert mode, else IDLE.
    CaptureState stateAfterTake() const { return m_insertParams.insertMode ? CaptureState::LOADED : CaptureState::IDLE; }
    void postRecordFrame();
    void startRecordingAtFrame();
    void beginStop();
    void pauseRecording();
    void resumeRecording();
    void armCrashWait();
    void updateFrameTimecodes();
    void updateOverlayTexts();
    void setTriggerTimerRunning(bool running) { m_timecodeGenerator.setTriggerTimerRunning(running); }
    bool triggerTimerStateAllows() const;
    TessarayTimecode matchTimecode() const;
    static bool timecodesMatch(const TessarayTimecode& t, const TessarayTimecode& target);
    TessarayTimecode recordPosition() const;
    // The frame the output and the preview show of the current frame; null without a player.
    std::shared_ptr<TessarayFrame> previewFrame();
    bool isTelecineOrAvid() const { return m_telecineTimecode || m_avidTimecode; }

    // Edit lists (CaptureStateMachineEditList.cpp)
    bool prepareSegment();
    void startSegment();
    void endSegment();
    void clearEditList();
    TessarayTimecode segmentTimecode(const TessarayTimecodeValue& value) const;
    // The recorded-frame count that completes an insert's segment starting at this frame.
    std::optional<uint32_t> insertSegmentEnd(const TessarayEDLSegment& segment) const;
    // Whether the current frame, of match timecode `t`, is the first past the running segment.
    bool segmentEndReached(const TessarayTimecode& t) const;

    // Record commands and the segment policy (RecordCommands.cpp)
    TessarayResult queueEditList(AsyncEventType type, const TessarayEditList& list, bool pauseAtEnd,
                                 const TessarayTimecodeValue& preroll);
    TessarayResult beginRecord(const std::shared_ptr<RecOverrides>& overrides);
    void beginEdlRecord(const std::shared_ptr<TessarayEditList>& list, bool pauseAtEnd,
                        const TessarayTimecodeValue& preroll);
    void recordWithSegments();
    bool namesNextFiles(const RecOverrides* overrides);
    bool startsSegment();
    void loadSegmentSettings();
    void resetSegmentSettings();

    // The record thread's client (RecordThreadJobs.cpp)
    void handleRecordJob(const std::shared_ptr<RecFrame>& frame) override;
    void handleDiskEvents(const std::vector<DiskEvent>& events) override;
    void handleRecErrors(const std::vector<RecError>& errors) override;
    void handleClosedEncoders(const std::vector<ClosedEncoder>& closed) override;
    void stopEncoders() override;
    bool allEncodersClosed() override;
    void notifyRecordStopped() override;
    bool startEncoders(const std::shared_ptr<RecFrame>& frame);
    void pauseEncoders(const std::shared_ptr<RecFrame>& frame);
    void queueFrameToEncoders(const std::shared_ptr<RecFrame>& frame);
    void queueToOpenEncoders(const std::vector<std::shared_ptr<Encoder>>& slotList, RecFrame& frame);
    void restartDroppedFrameFill();
    void seekEncoders(const TessarayTimecode& timecode);
    void sendSegmentBreak(const std::shared_ptr<RecFrame>& frame);
    std::vector<std::shared_ptr<Encoder>> encoderSlots();
    Encoder* slot(size_t index);

    // Load and unload (CaptureMgrImpl.cpp)
    // TSY_E_CANNOT_RECORD, logged with the reason and reported as an encoder error, when the
    // settings of an encoder slot cannot record.
    TessarayResult checkRecordSettings(const std::map<int, RecordParams>& recordParams);
    void chooseMatchSource();
    void enableEncoderSlots();
    void disableEncoderSlots();
    void resetEncoderSlots();
    void setChannelLabel();
    void loadTimecodeGenerator();
    // With the state lock held on entry and on return, but not while the output works.
    void reopenPlayer();

    // E-E player (EePlayer.cpp)
    TessarayResult openPlayerOnOutput();
    // `release`: the output also lets go of the card before this returns.
    void closePlayerOnOutput(bool release);

    const uint64_t m_channelIndex;
    int64_t m_channelNumber = -1;
    std::string m_channelLabel;
    const std::string m_logPrefix;
    TessarayOutputMgr* const m_outputMgr;

    TessaraySRWLock m_asyncLock; // the command queue and the last frame time
    std::deque<std::shared_ptr<AsyncEvent>> m_asyncEvents;  // user commands
    std::deque<std::shared_ptr<AsyncEvent>> m_engineEvents; // the engine's reports
    std::chrono::steady_clock::time_point m_lastFrameTime{};

    StateLock m_stateLock;
    std::atomic<CaptureState> m_state{CaptureState::IDLE}; // written under m_stateLock; the sink callbacks read it without
    std::map<int, RecordParams> m_recordParams;
    CaptureTimecodeParams m_timecodeParams;
    RecordTriggerParams m_triggerParams;
    InsertParams m_insertParams;
    TessarayAudioRoutingData m_playthroughRouting;
    TessarayInputSrcSettings m_inputParams;
    bool m_fillDroppedFrames = false;
    int32_t m_playerOutput1 = 0;
    int32_t m_playerOutput2 = 0;
    bool m_is4k = false;
    std::atomic<TessarayPlayerHandle> m_player{0};
    bool m_characterOverlayEnabled = false;
    OverlayTextMap m_overlayTexts;
    std::atomic<int32_t> m_overlayTimecodeSource{TimecodeSourceSdi}; // set from the GUI thread, read by frame jobs
    std::shared_ptr<Autorec> m_autoRecord;
    bool m_stopRequested = false;
    int32_t m_timecodeBase = 0;
    // The frames' timecodes by source, the generated, held, seek-mode and trigger-timer timecodes.
    TimecodeGenerator m_timecodeGenerator{m_logPrefix};
    int32_t m_matchSource = 1;
    TessarayTimecode m_recordStartTimecode;
    TessarayTimecode m_recordStopTimecode;
    TessarayTimecode m_startedTimecode;
    TessarayTimecode m_elapsedTimecode;
    TessarayTimecode m_nextPauseTimecode;
    bool m_seekPending = false;
    TessarayTimecode m_seekTimecode;
    TessarayTimecode m_rs422Timecode;
    uint32_t m_recordedFrames = 0;
    bool m_pauseModeRecording = false;
    bool m_seekModeRecording = false;
    bool m_pausedInSeekMode = false;
    int m_previewMode = 0;
    bool m_eePlaythroughEnabled = false;
    TessarayChannelPair m_eePlaythroughPair;
    bool m_pbPlaythroughEnabled = false;
    TessarayChannelPair m_pbPlaythroughPair;
    bool m_telecineTimecode = false;
    bool m_avidTimecode = false;
    FrameGrab m_frameGrab;
    std::atomic<bool> m_recordOption{false};

    // The state machine's frame state.
    std::shared_ptr<RecFrame> m_currentFrame;
    std::shared_ptr<TessarayFrame> m_playerFrame;
    bool m_editListActive = false;
    std::shared_ptr<TessarayEditList> m_editList;
    bool m_pauseAtEndOfList = false;
    bool m_segmentStarted = false;
    // The recorded-frame count at which an insert's running segment is complete.
    std::optional<uint32_t> m_segmentEndFrame;
    bool m_takeRecorded = false; // frames of this take reached the record thread: its files may be open
    int m_prerollFrames = 0;
    uint32_t m_timecodeOffset = 0;
    uint32_t m_editSegmentIndex = 0;
    int m_crashWaitFrames = 0;
    std::shared_ptr<RecOverrides> m_pendingOverrides;
    TessarayTimecode m_lastOutputTimecode;
    std::deque<std::shared_ptr<TessarayFrame>> m_playerFrameDelay;

    // The segment policy.
    int32_t m_segmentMode = 0; // no 0, increment 1, manual 2, tc_break 3
    int32_t m_segmentLength = 0;
    int32_t m_segmentLimit = 0;
    int64_t m_nextSegmentFrame = -1;
    int32_t m_segmentsStarted = 0;
    bool m_segmentBreakRequested = false;
    std::atomic<int32_t> m_takeNumber{0}; // set by the record thread; frame grabs name files by it
    bool m_edlSegmentOpen = false; // the record thread's
    bool m_edlSegmentClosed = false; // the record thread's: only a segment ended, the take goes on
    bool m_takeFailed = false; // the record thread's: an error ends the take, no new files open
    DroppedFrameFill m_droppedFrameFill{m_logPrefix}; // the record thread's

    // What the record thread and the slots read of the channel's settings: a copy, taken at
    // load and whenever the segment settings change, so that they never wait for the state lock.
    struct ThreadSettings {
        FrameNaming naming;
        std::map<int, RecordParams> recordParams;
        // The drop behaviour records on over lost input frames, at the input's rate.
        bool fillDroppedFrames = false;
        TessarayFramerate_t frameRate = 0;
        bool interlaced = false;
    };
    ThreadSettings threadSettings() const;
    void publishThreadSettings();
    mutable std::mutex m_threadSettingsLock;
    ThreadSettings m_threadSettings;

    // Encoder slots: added before the first load, then fixed.
    SlotOwner m_slotOwner{*this};
    TessarayCritSec m_slotsLock;
    std::vector<std::shared_ptr<Encoder>> m_encoders;

    EePlayer m_eePlayer;
    RecordThread m_recordThread;
    StateJobQueue m_frameJobs{kFrameJobLimit};
    std::atomic<uint64_t> m_framesRefused{0};
};

} // namespace Capture
