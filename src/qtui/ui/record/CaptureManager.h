#pragma once
// The interface-side record controller of one channel (QML: the channel's capture object). It
// owns the channel's capture engine and one capture unit per encoder, turns QML calls into
// engine calls and the engine's signals into QML properties and signals, checks the input,
// drives and file names before a take, loads the engine with the channel's settings and keeps
// the channel's record switches in prefs.ini. It is also the record side its channel's page
// changes drive, and the only one that opens and closes the channel's input source.
//
// Everything runs on the GUI thread. The engine signals from its own threads; every connection
// but the one of recordStarted is queued, so the handlers run here, in the order the engine
// sent them.

#include "qtui/ui/CompositePreviewHandler.h"
#include "qtui/ui/models/AudioChannelModel.h"
#include "qtui/ui/record/CaptureUnitHost.h"
#include "qtui/ui/record/ChannelCaptureSide.h"

#include "base/TessarayResult.h"
#include "buffers/TimecodeSource.h"
#include "capture/CaptureParams.h"
#include "utils/EditList.h"
#include "utils/TessarayTimecode.h"

#include <QChar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CaptureChannel;
class RecordGang;
class CaptureRemote;
class CaptureUnit;
class CharacterOutputSettings;
class EncodeSettings;
class HeadphonesAudio;
class InputSettings;
class AutomationSettings;
class TessarayCaptureMgr;
class TessarayDriveDB;
class TessarayDriveMgr;
class TessarayInputSrc;
class TessarayOutputMgr;

struct QmlModule;

class CaptureManager : public QObject, public CaptureUnitHost, public ChannelCaptureSide {
    Q_OBJECT
    // The channel's preview, which the engine feeds and video items attach to; null until the
    // channel hands it over.
    Q_PROPERTY(CompositePreviewHandler* videoOutput READ videoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordStateChanged)
    // The channel's remote deck control; set before the pages load, null on a channel without one.
    Q_PROPERTY(QObject* remote READ remote CONSTANT)
    Q_PROPERTY(bool isRecPaused READ isRecPaused NOTIFY recordStateChanged)
    Q_PROPERTY(bool isWaitingNextSegment READ isWaitingNextSegment NOTIFY isWaitingToRecordNextSegmentChanged)
    Q_PROPERTY(bool isInPreroll READ isInPreroll NOTIFY recordStateChanged)
    Q_PROPERTY(bool isStoppingRecording READ isStoppingRecording NOTIFY recordStateChanged)
    Q_PROPERTY(bool isWaitingForRecord READ isWaitingForRecord NOTIFY recordStateChanged)
    Q_PROPERTY(bool dropTimecode READ dropTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString currentTimecode READ currentTimecode NOTIFY currentTimecodeChanged)
    Q_PROPERTY(TimecodeSource currentTimecodeSource READ currentTimecodeSource NOTIFY currentTimecodeChanged)
    Q_PROPERTY(QString startedTimecode READ startedTimecode NOTIFY startedTimecodeChanged)
    Q_PROPERTY(QString elapsedTimecode READ elapsedTimecode NOTIFY elapsedTimecodeChanged)
    Q_PROPERTY(QString nextPauseTimecode READ nextPauseTimecode NOTIFY nextPauseTimecodeChanged)
    Q_PROPERTY(QString endTimecode READ endTimecode NOTIFY endTimecodeChanged)
    Q_PROPERTY(QString recordStartTimecode READ recordStartTimecode NOTIFY recordStartTimecodeChanged)
    Q_PROPERTY(QString recordStopTimecode READ recordStopTimecode NOTIFY recordStopTimecodeChanged)
    // The channel's audio channels over its level store, for the meters and the headphones.
    Q_PROPERTY(QObject* audioModel READ audioModel CONSTANT)
    Q_PROPERTY(HeadphonesAudio* headphonesAudio READ headphonesAudio CONSTANT)
    Q_PROPERTY(bool characterOverlayEnabled READ isCharacterOverlayEnabled WRITE setCharacterOverlayEnabled NOTIFY
                   characterOverlayEnabledChanged)
    Q_PROPERTY(bool captionsEnabled READ isCaptionsEnabled WRITE setCaptionsEnabled NOTIFY captionsEnabledChanged)
    Q_PROPERTY(bool supportsSignalDetection READ supportsSignalDetection CONSTANT)
    Q_PROPERTY(bool inGang READ inGang NOTIFY inGangChanged)
    Q_PROPERTY(int userTakeNum READ userTakeNum WRITE setUserTakeNum NOTIFY userTakeNumChanged)
    Q_PROPERTY(int rollNum READ rollNum WRITE setRollNum NOTIFY rollNumChanged)
    Q_PROPERTY(uint numWrites READ numWrites NOTIFY numWritesChanged)
    Q_PROPERTY(uint maxNumWrites READ maxNumWrites NOTIFY numWritesChanged)
    Q_PROPERTY(QmlAssemblePreviewMode previewMode READ previewMode WRITE setPreviewMode NOTIFY previewModeChanged)
    Q_PROPERTY(QString tapeID READ tapeID NOTIFY tapeIDChanged)

public:
    enum QmlAssemblePreviewMode { EEPreviewMode = 0, PBPreviewMode = 1 };
    Q_ENUM(QmlAssemblePreviewMode)

    // The input source, the output manager (never null: the engine plays its preview into it),
    // the drive manager and the clip database are not owned and outlive the manager; `channel`
    // too, and it is usually also `parent`. Without an input source nothing can be loaded.
    CaptureManager(TessarayInputSrc* inputSource, TessarayOutputMgr* outputManager, TessarayDriveMgr* driveManager,
                   TessarayDriveDB* clipDatabase, uint64_t channelIndex, CaptureChannel* channel, QObject* parent);
    ~CaptureManager() override;

    // One more encoder, in encoder order: `globalIndex` is its index among all the project's
    // encoders, `profile` its profile name.
    void addUnit(size_t globalIndex, const std::string& profile);

    void setGang(RecordGang* gang);
    RecordGang* gang() const { return m_gang; }
    // Not with a stereo-3D, dual-link or invalid video input.
    bool canBeGanged() const;

    bool isLoaded() const override;
    bool isIdle() const;
    bool isRecording() const override;
    bool isRecPaused() const override;
    uint32_t memoryBacklog() const override;
    bool isWaitingNextSegment() const;
    bool isInPreroll() const;
    bool isStoppingRecording() const;
    bool isWaitingForRecord() const;
    bool isCharacterOverlayEnabled() const override;
    bool isCaptionsEnabled() const;
    void setCharacterOverlayEnabled(bool enabled) override;
    void setLut(bool enabled, const QString& file) override;
    void setCaptionsEnabled(bool enabled);
    void enableAudioPlaythrough() override;
    void disableAudioPlaythrough() override;
    void setOverlaySettings(const CharacterOutputSettings& settings, int a, int b);
    bool isAnyEncoderEnabled() const;
    TessarayCaptureMgr* engine() const { return m_engine.get(); }
    TessarayOutputMgr* getOutputMgr() const { return m_outputManager; }
    CompositePreviewHandler* videoOutput() const { return m_videoOutput; }
    void setVideoOutput(CompositePreviewHandler* output);
    TessarayInputSrc* inputSource() const { return m_inputSource; }
    CaptureChannel* captureChannel() const { return m_channel; }
    QObject* remote() const;

    // "ch1" and the like when the channel's input has no name.
    QString channelSpec() const;
    // "label1" and the like when the channel's input has no label.
    QString channelLabelSpec() const;
    // The channel, the drive role ("primary", or the write mode of the encoder's drives) and
    // the encoder's profile.
    QString encoderSpec(size_t encoderIndex, bool primary) const;
    QString sceneName() const;
    QString subSceneName() const;

    // The output manager's latest timecode of `source`; empty without an output manager.
    QString timecodeText(TimecodeSource source) const;
    bool dropTimecode() const;
    QString currentTimecode() const;
    TimecodeSource currentTimecodeSource() const;
    QString startedTimecode() const;
    QString elapsedTimecode() const;
    QString nextPauseTimecode() const;
    QString recordStartTimecode() const;
    QString recordStopTimecode() const;
    AudioChannelModel* audioModel() const { return m_audioModel; }
    HeadphonesAudio* headphonesAudio() const { return m_headphonesAudio; }
    bool inGang() const { return m_gang != nullptr; }
    int userTakeNum() const override { return int(m_userTakeNum); }
    void setUserTakeNum(int number);
    int rollNum() const override { return int(m_rollNum); }
    void setRollNum(int number);
    uint numWrites() const;
    uint maxNumWrites() const;
    QmlAssemblePreviewMode previewMode() const { return m_previewMode; }
    void setPreviewMode(QmlAssemblePreviewMode mode);
    void setPreviewMode(PreviewMode mode) override { setPreviewMode(QmlAssemblePreviewMode(mode)); }
    QString tapeID() const;

    // True when every enabled encoder has a drive with room on each drive it writes to; else it
    // has reported the first encoder that has not.
    bool checkDrives();
    // The first file that the coming take would write and that is already on disk (the files
    // each encoder's writer makes, not the folders it writes into), with its encoder and role.
    bool findExistingFile(std::string& path, size_t& encoderIndex, bool& primary) const;
    // A typed file name serves one take.
    void clearManualFileNames();

    // The files of the current take as the "RecFileList" XML text; empty when there are none,
    // or when an enabled encoder has no primary file.
    std::string recordFileListXml() const;
    // `text` with the path tokens filled in for the encoder of `encodeSettings`.
    void expandWildcards(std::string& text, const EncodeSettings* encodeSettings) const;

    // CaptureUnitHost
    ProjectSettings* projectSettings() const override;
    ChannelSpecificSettings* channelSettings() const override;
    const WildcardSettings* globalWildcards() const override;
    std::string projectName() const override;
    int64_t projectId() const override;
    int channelIndex() const override { return int(m_channelIndex); }
    bool insertOrSeekInFile() const override { return isInsertMode() || isSeekInFileMode(); }
    std::optional<TessarayAudioRoutingData> insertRouting() const override;
    int32_t timecodeDeviceMode() const override;
    DriveList* driveList() const override;
    QObject* channelObject() const override;

    // ChannelCaptureSide
    void load(const QString& filename, const QString& tapeId) override;
    // The live input on the card output (the engine's E-E player), or off it.
    void openOutput() override;
    void closeOutput() override;

    static void registerQmlType(const QmlModule& module);

public slots:
    bool isInsertMode() const override;
    bool isPauseMode() const;
    // Whether a segment break numbers the next files: the first encoder segments its takes.
    bool numbersSegments() const;
    // The indexes of the enabled encoders.
    std::vector<int> enabledEncoders() const;
    bool isSeekInFileMode() const override;

    void load(const std::string& filename = {}, const std::string& tapeId = {});
    void unload() override;
    void updateInsertSettings() override;
    // In insert mode, re-stamps the insert clip's file with the operator's restripe timecode
    // when it differs from the clip's start, and stores the new start in the clip's take row.
    void restripe();

    CaptureUnit* unit(size_t encodeIndex) const;
    size_t numUnits() const { return m_units.size(); }

    bool supportsSignalDetection() const;
    void autoDetectSignal();

    bool startRecord(bool ignoreGang = false);
    bool startRecord(const TessarayEDLSegment& inOutPair, const TessarayTimecodeValue& preroll = {});
    void stopRecord(bool ignoreGang = false) override;
    void pauseRecord(bool ignoreGang = false);
    void resumeRecord(bool ignoreGang = false);
    void segmentBreak(bool ignoreGang = false);
    void updateRecordParams(const std::string& filename = {}, const std::string& tapeId = {}, bool insert = false,
                            bool localTime = false, int32_t recMode = 0);
    bool prepareToRecord(bool ignoreGang = false);
    void record(bool ignoreGang = false);
    void record(const TessarayEDLSegment& edlSegment, TimecodeSource triggerSource,
                const TessarayTimecodeValue& preroll = {});
    void waitForRecord();
    void onRemoteCueComplete(const QString& in, const QString& out);
    void apply(bool ignoreGang = false);

    void handleDiskRemoval(QChar driveLetter);
    void resetTimecodeGenerator();
    void updatePlaythroughAudioRouting() override;
    void saveFrame();

    bool playbackInUse() const { return isInsertMode() || isSeekInFileMode(); }
    QString endTimecode() const;

    // The channel connects its drives' changes to it: every unit's time left, with encoders
    // that record to one drive sharing its space.
    void updateTimeLefts();
    // The channel connects its audio routing changes to it: the headphones follow them, and
    // every unit's audio model takes its encoder's routing again.
    void onAudioRoutingDataChanged();
    // The headphones hear the chosen pair of the chosen encoder.
    void updateAudioData();
    // The channel connects its input's audio changes to it: the audio model gets the input's
    // number of channels.
    void onNumAudioChannelsChanged();

signals:
    void videoOutputChanged();
    void recordStateChanged();
    void isWaitingToRecordNextSegmentChanged();
    void takeAdded(qint64 takeId, bool master);
    void recordStarted();
    void recordFinished(QString tc);
    void recordPaused(QString tc);
    void currentTimecodeChanged();
    void startedTimecodeChanged();
    void elapsedTimecodeChanged();
    void nextPauseTimecodeChanged();
    void recordStartTimecodeChanged();
    void recordStopTimecodeChanged();
    void numWritesChanged(size_t handle);
    void characterOverlayEnabledChanged();
    void captionsEnabledChanged();
    void inGangChanged();
    void captureError(QString encoderSpec, int code, QString data = {});
    void captureWarning(QString encoderSpec, int code, QString data = {});
    void diskRemovalNotice(QString encoderSpec, QChar driveLetter);
    void userTakeNumChanged();
    void rollNumChanged();
    void previewModeChanged();
    void tapeIDChanged();
    void endTimecodeChanged();
    void sentSegmentBreak();

private slots:
    void onRecordStarted();
    void onRecordFinished(QString tc);
    void onRecordPaused(QString tc);
    void onRecordStateChanged();
    void onCaptureError(int code);
    void onEncoderError(int code, bool master);
    void onEncoderWarning(int code, bool master);
    void onWriterError(int code, bool master, bool primary, QString file = {});
    void onCaptureWarning(int code);
    void setPBMode() { setPreviewMode(PBPreviewMode); }

private:
    using EngineTimecode = void (TessarayCaptureMgr::*)(TessarayTimecode&);
    using EngineCount = uint32_t (TessarayCaptureMgr::*)(size_t);

    void connectEngine();
    QString engineTimecodeText(EngineTimecode getter, bool halveFrames) const;
    uint sumOverEnabledUnits(EngineCount count) const;
    void updateEndTimecode();
    EncodeSettings* firstEncoder() const;
    InputSettings* inputSettings() const;
    AutomationSettings* automation() const;
    int32_t firstUnitRecordMode() const;
    bool readEditList(TessarayEditList& list, const char* caller);
    void startRemoteTake(CaptureRemote& remote);
    bool pauseStyle() const;
    InsertParams insertParams() const;
    // The restriped start of the take row of a stored file name; a file without a row is left.
    void storeRestripedStart(const std::string& file, const TessarayTimecode& start);
    TessarayInputSrcSettings inputSourceSettings() const;
    TessarayAudioRoutingData playthroughRouting() const;
    bool startInputSource(const TessarayInputSrcSettings& settings);
    bool checkDrive(size_t index, bool primary);
    // Reports a record command the engine refused, its queue being full, as an error of the channel.
    void checkTaken(TessarayResult result, const QString& command);

    TessarayInputSrc* m_inputSource = nullptr;
    TessarayOutputMgr* m_outputManager = nullptr;
    QPointer<CompositePreviewHandler> m_videoOutput; // the channel's
    TessarayDriveMgr* m_driveManager = nullptr;
    TessarayDriveDB* m_clipDatabase = nullptr;
    uint64_t m_channelIndex = 0;
    CaptureChannel* m_channel = nullptr;
    std::shared_ptr<TessarayCaptureMgr> m_engine;
    int64_t m_userTakeNum = 1;
    int64_t m_rollNum = 1;
    std::vector<CaptureUnit*> m_units;
    AudioChannelModel* m_audioModel = nullptr;
    HeadphonesAudio* m_headphonesAudio = nullptr;
    RecordGang* m_gang = nullptr;
    TessarayEditList m_edlSegments;
    bool m_holdsRecordLock = false;
    QmlAssemblePreviewMode m_previewMode = EEPreviewMode;
    TessarayTimecode m_lastEndTimecode;
};
