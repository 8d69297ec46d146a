#pragma once
// A channel's recording engine as the interface and deck control see it. Commands are plain
// calls that queue the command and return 0 at once: each received input frame applies at most
// one of them, in order, so a recording starts and stops on a frame boundary and a command
// queued while no frames arrive takes effect with the next frame. Queries and settings run
// under the channel's state lock. State changes, errors and progress leave only through the Qt
// signals, from whichever engine thread notices them (connect them queued).
//
// The manager is the input source's sink: open the source with it before load.

#include "capture/CaptureParams.h"
#include "capture/RecOverrides.h"
#include "output/TessarayOutputMgr.h"
#include "utils/EditList.h"
#include "utils/TYInt64.h"
#include "utils/TessarayTimecode.h"
#include "writers/TessarayMediaFileWriter.h"

#include "videoio/TessarayInputSrc.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CharacterOutputSettings;

// Codes of captureError, captureWarning, encoderError and writerError.
namespace TsyCaptureError {
constexpr int DroppedFrames = 3;
constexpr int NoQualitySelected = 19;
constexpr int FileExists = 29;
constexpr int FileNotOpened = 30;
constexpr int AudioFrameMissed = 31;
constexpr int LowDiskSpace = 257;
constexpr int DiskRemoved = 258;
constexpr int RecordStopped = 768;
constexpr int WriteFailed = 769;
constexpr int EncoderStopped = 770;
constexpr int EncodeFailed = 771;
constexpr int InputSignalLost = 772;
constexpr int FileNameTooLong = 773;
constexpr int TakeRowRefused = 774;
} // namespace TsyCaptureError

class TessarayCaptureMgr : public QObject, public TessarayInputSink {
    Q_OBJECT

public:
    ~TessarayCaptureMgr() override = default;

    virtual uint64_t getChannel() const = 0;
    virtual TessarayResult openPlayer() = 0;
    virtual void closePlayer() = 0;
    // A new encoder slot with the next index; `owner` is kept for the caller.
    virtual void addEncoder(void* owner, const std::string& name) = 0;
    // 0; TSY_E_FAIL outside IDLE and LOADED; TSY_E_CANNOT_RECORD (CaptureResults.h), with an
    // encoderError, when an encoder's settings cannot record: nothing is loaded then.
    virtual TessarayResult load(const CaptureLoadParams& params) = 0;
    // 0; TSY_E_FAIL outside LOADED.
    virtual TessarayResult unload() = 0;
    virtual TessarayResult updateInsertSettings(const InsertParams& params) = 0;
    virtual TessarayPlayerHandle getPlayer() const = 0;
    // The face through which a playback engine plays into this channel's preview.
    virtual TessarayOutputMgr* getOutputMgr() { return nullptr; }

    // The record commands apply at a coming frame. A command that cannot change the state it
    // will meet is not kept (TSY_OK); one beyond the queue's room is refused with
    // TSY_E_QUEUE_FULL (CaptureResults.h). A stop is never refused.
    virtual TessarayResult recordWithOverrides(const RecOverrides& overrides) = 0;
    // TSY_E_FAIL for an empty list.
    virtual TessarayResult recordEdl(const TessarayEditList& list, int triggerSource, bool pauseAtEnd,
                                     const TessarayTimecodeValue& preroll) = 0;
    virtual TessarayResult record() = 0;
    virtual TessarayResult waitForRecord() = 0;
    virtual TessarayResult segmentBreakWithOverrides(const RecOverrides& overrides) = 0;
    virtual TessarayResult segmentBreak() = 0;
    virtual TessarayResult pauseRecord() = 0;
    virtual TessarayResult resumeRecordEdl(const TessarayEditList& list, int triggerSource, bool pauseAtEnd,
                                           const TessarayTimecodeValue& preroll) = 0;
    virtual TessarayResult resumeRecord() = 0;
    virtual TessarayResult stopRecord() = 0;
    virtual void setPreviewMode(int, const TessarayAudioRoutingData&) {}

    virtual TessarayResult startTriggerTimer() = 0;
    virtual TessarayResult stopTriggerTimer() = 0;
    virtual int getTriggerTimerDirection() = 0;
    virtual TessarayResult setTriggerTimerTimecode(const TessarayTimecodeValue& value) = 0;
    virtual TessarayResult setTriggerTimerRate(float rate) = 0;
    virtual TessarayResult setTriggerTimerDirection(int direction) = 0;
    virtual bool hasTriggerTimer() = 0;
    virtual bool isTriggerTimerStopped() = 0;
    virtual bool isTriggerTimerRunning() = 0;

    virtual bool isLoaded() = 0;
    virtual bool isIdle() = 0;
    virtual bool isWaitingForRecord() = 0;
    virtual bool isRecording() = 0;
    virtual bool isWaitingNextSegment() = 0;
    virtual bool isInPreroll() = 0;
    virtual bool isStoppingRecording() = 0;
    virtual bool isRecPaused() = 0;
    virtual void getCurrentTimecode(TessarayTimecode& out) = 0;
    virtual void getStartedTimecode(TessarayTimecode& out) = 0;
    virtual void getElapsedTimecode(TessarayTimecode& out) = 0;
    virtual void getNextPauseTimecode(TessarayTimecode& out) = 0;
    virtual void isTimecodeHeld(bool& out) = 0;
    virtual bool getTimecodeOfSource(TessarayTimecode& out, int source) = 0;
    virtual void setRs422Timecode(const TessarayTimecode& timecode) = 0;
    virtual void resetTimecodeGenerator() = 0;
    virtual void getRecordStartTimecode(TessarayTimecode& out) = 0;
    virtual void getRecordStopTimecode(TessarayTimecode& out) = 0;
    virtual void getFirstRecordFile(std::string& out) = 0;
    virtual void getEncoderFiles(size_t index, std::vector<WriterFileEntry>& primary,
                                 std::vector<WriterFileEntry>& secondary) = 0;
    virtual void getEncoderTakeFiles(size_t index, std::vector<WriterFileEntry>& primary,
                                     std::vector<WriterFileEntry>& secondary) = 0;
    virtual void getRecordFilenames(size_t index, std::string& primary, std::string& secondary) = 0;
    virtual bool isRolledOver(size_t index) = 0;
    virtual bool isEncoderOpen(size_t index) = 0;
    virtual uint32_t getNumQueuedEnc(size_t index) = 0;
    virtual uint32_t getNumQueuedWrite(size_t index) = 0;
    virtual uint32_t getDataRate(size_t index) = 0;
    virtual uint32_t getNumWrites(size_t index) = 0;
    virtual uint32_t getMaxNumWrites(size_t index) = 0;
    virtual void lowDiskPrimary(size_t encoderIndex) = 0;
    virtual void lowDiskSecondary(size_t encoderIndex) = 0;
    virtual void removedDiskPrimary(size_t encoderIndex) = 0;
    virtual void removedDiskSecondary(size_t encoderIndex) = 0;
    virtual bool isCharacterOverlayEnabled() = 0;
    virtual void setCharacterOverlayEnabled(bool enabled) = 0;
    virtual void setOverlaySettings(const CharacterOutputSettings& settings, int a, int b) = 0;
    virtual bool isCaptionsEnabled() = 0;
    virtual void setCaptionsEnabled(bool enabled) = 0;
    virtual void enableAudioPlaythrough() = 0;
    virtual void disableAudioPlaythrough() = 0;
    virtual void setAudioPlaythroughRouting(TessarayChannelPair pair) = 0;
    virtual void setChannelNumber(int64_t number) = 0;
    virtual void onFramesDropped() = 0;
    virtual void setNextPauseTimecode(const TessarayTimecode& timecode) = 0;
    virtual void holdTimecode(bool hold) = 0;
    virtual void seekToTimecode(const TessarayTimecode& timecode) = 0;
    virtual void setRecordOption(int option) = 0;
    virtual void updatePlaythroughAudioRouting(const TessarayAudioRoutingData& routing) = 0;
    // The next frame is saved as a picture at the path the template names.
    virtual void saveFrame(const std::string& pathTemplate) = 0;

signals:
    void loaded();
    void recordStateChanged();
    void isWaitingToRecordNextSegmentChanged();
    void recordStarted();
    void recordFinished(QString timecode);
    void recordPaused(QString timecode);
    void takeAdded(TYInt64 takeId, bool master);
    void captureError(int code);
    void encoderError(int code, bool master);
    void encoderWarning(int code, bool master);
    // `file` names the file only for codes 29 and 30.
    void writerError(int code, bool master, bool primary, QString file = QString());
    void captureWarning(int code);
    void currentTimecodeChanged();
    void startedTimecodeChanged();
    void elapsedTimecodeChanged();
    void nextPauseTimecodeChanged();
    void recordStartTimecodeChanged();
    void recordStopTimecodeChanged();
    void numQueuedEncChanged();
    void numQueuedWriteChanged();
    void s_dataRateChanged(size_t handle);
    void s_numWritesChanged(size_t handle);
    void recordFilenameChanged(size_t handle);
    void begunOpening(size_t handle);
    void endedOpening(size_t handle);
    void begunClosing(size_t handle);
    void endedClosing(size_t handle);
    void rolledOverChanged();
    void characterOverlayEnabledChanged();
    void captionsEnabledChanged();
    void sentSegmentBreak();
};

// The capture manager of channel `channelIndex`, playing its preview into `outputMgr` (not
// owned; it must outlive the manager).
std::shared_ptr<TessarayCaptureMgr> createCaptureMgr(uint64_t channelIndex, TessarayOutputMgr* outputMgr);
