#pragma once
// The interface-side companion of one encoder of a channel. It shows the encoder's record
// status to QML (queues, writes, opening and closing, data rate, the names and folders of the
// files, the recording time left on each drive), builds the encoder's record parameters from
// the settings whenever the capture manager updates them (encoder parameters, the file paths
// made from the name templates, the take records and the token table the engine fills the
// take number in with), and shows the template editors the templates and what they give.
//
// Everything runs on the GUI thread: the engine's signals reach the unit queued, and the ones
// that carry an encoder handle act only for the unit's own index.

#include "qtui/ui/record/NameTokenTable.h"
#include "qtui/ui/record/RecordFileInfo.h"

#include "capture/RecordParams.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class AudioChannelModel;
class CaptureUnitHost;
class EncoderAudioModel;
class DriveAssignmentSettings;
class EncodeSettings;
class NameTemplateSettings;
class TessarayCaptureMgr;

struct QmlModule;

class CaptureUnit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordStateChanged)
    Q_PROPERTY(bool isOpening READ isOpening NOTIFY stateChanged)
    Q_PROPERTY(bool isClosing READ isClosing NOTIFY stateChanged)
    Q_PROPERTY(uint numQueuedEnc READ numQueuedEnc NOTIFY numQueuedEncChanged)
    Q_PROPERTY(uint numQueuedWrite READ numQueuedWrite NOTIFY numQueuedWriteChanged)
    Q_PROPERTY(uint numWrites READ numWrites NOTIFY numWritesChanged)
    Q_PROPERTY(uint maxNumWrites READ maxNumWrites NOTIFY numWritesChanged)
    Q_PROPERTY(bool hasRolledOver READ hasRolledOver NOTIFY rolledOverChanged)
    Q_PROPERTY(QString dataRate READ dataRate NOTIFY dataRateChanged)
    Q_PROPERTY(QString recordName READ recordName NOTIFY recordInfoChanged)
    Q_PROPERTY(QString recordName2 READ recordName2 NOTIFY recordInfo2Changed)
    Q_PROPERTY(QString recordPath READ recordPath NOTIFY recordInfoChanged)
    Q_PROPERTY(QString recordPath2 READ recordPath2 NOTIFY recordInfo2Changed)
    Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY timeLeftChanged)
    Q_PROPERTY(QString timeLeft2 READ timeLeft2 NOTIFY timeLeftChanged)
    Q_PROPERTY(QObject* channel READ channel CONSTANT)
    // Which input channels feed the encoder's pairs; null for a unit made without the input model.
    Q_PROPERTY(EncoderAudioModel* audioModel READ audioModel CONSTANT)

public:
    // `engine` and `host` (the channel's capture manager, also the parent) outlive the unit. The
    // unit's audio model is made over `inputAudio`, the channel's input audio channels, when given.
    CaptureUnit(TessarayCaptureMgr* engine, size_t index, CaptureUnitHost* host, QObject* parent,
                AudioChannelModel* inputAudio = nullptr);

    QString name() const;
    bool isRecording() const;
    bool isOpening() const { return m_operationState == Opening; }
    bool isClosing() const { return m_operationState == Closing; }
    uint numQueuedEnc() const;
    uint numQueuedWrite() const;
    uint numWrites() const;
    uint maxNumWrites() const;
    bool hasRolledOver() const;
    QString dataRate() const;
    QString recordName() const { return shownName(true); }
    QString recordName2() const { return shownName(false); }
    QString recordPath() const { return folderOf(m_primaryFile.filePath); }
    QString recordPath2() const { return folderOf(m_secondaryFile.filePath); }
    QString timeLeft() const;
    QString timeLeft2() const;
    QObject* channel() const;
    EncoderAudioModel* audioModel() const;

    size_t index() const { return m_index; }
    int channelIndex() const;
    // Bytes per second the encoder writes: its bytes per frame times the input's whole frames
    // per second; 0 while it is disabled.
    float dataRateBytes() const;

    // Rebuilds the file records and the record parameters. A disabled encoder changes nothing;
    // the capture manager resets the file records first.
    void updateRecordParams(const std::string& customFileName, const std::string& tapeId, bool dropFrame, bool insert,
                            int32_t recordMode);
    // The parameters of an enabled encoder; false for a disabled one.
    bool recordParams(RecordParams& out) const;
    // Both file records back to their initial values.
    void resetFiles();
    // After a take: an Avid OP-Atom encoder with its own AAF folder copies the take's AAF file
    // there; an existing file there stays.
    void copyAafAfterRecord();

    // The text with every name token but the take number filled in for this encoder; the date
    // and time tokens stay.
    std::string expandWildcards(const std::string& text) const;

    RecordFileInfo& primaryFile() { return m_primaryFile; }
    RecordFileInfo& secondaryFile() { return m_secondaryFile; }
    const std::string& enteredFileName() const { return m_enteredFileName; }
    void setEnteredFileName(const std::string& name) { m_enteredFileName = name; }
    // The name template has no file name and none has been typed: the operator names the take
    // before it can start.
    bool waitsForFileName() const;
    // The files the primary (or secondary) recording of the take will write, as the record
    // parameters name them: the files an earlier take there would lose.
    std::vector<std::string> plannedFiles(bool primary) const;
    EncodeSettings* encodeSettings() const;
    DriveAssignmentSettings* driveAssignment() const;
    NameTemplateSettings* nameTemplate() const;

    static void registerQmlType(const QmlModule& module);

public slots:
    // The text with every name token filled in for this encoder, then the date and time of now.
    QString expandTemplate(const QString& templateString) const;
    QString getDirPathTemplate(bool primary = true) const;
    QString getFullPathTemplate(bool primary = true) const;
    // The full path as it would be recorded now; empty when the file's drive is not there.
    QString getExpandedFullPathTemplate(bool primary = true) const;

signals:
    void nameChanged();
    void recordStateChanged();
    void stateChanged();
    void numQueuedEncChanged();
    void numQueuedWriteChanged();
    void numWritesChanged();
    void rolledOverChanged();
    void dataRateChanged();
    void recordInfoChanged();
    void recordInfo2Changed();
    void timeLeftChanged();

private slots:
    void onNumWritesChanged(size_t handle);
    void onDataRateChanged(size_t handle);
    void onRecordFilenameChanged(size_t handle);
    void onBegunOpening(size_t handle);
    void onBegunClosing(size_t handle);
    void onEndedOperation(size_t handle);
    void lowDiskSpace();
    void lowDiskSpace2();

private:
    enum OperationState { Idle = 0, Opening = 1, Closing = 2 };

    void connectEngine();
    void setOperationState(size_t handle, OperationState state);
    bool enabled() const;
    NameTokenTable tokenTable() const;
    bool allowSpaces() const;
    std::string driveRoot(int64_t position) const;
    QString shownName(bool primary) const;
    static QString folderOf(const std::string& filePath);
    void buildFile(RecordFileInfo& file, int64_t position, const std::string& directory, const std::string& name,
                   const std::string& suffix, const NameTokenTable& tokens);
    TYDbTakeInfo takeRecord(const RecordFileInfo& file, bool primary, const TessarayEncoderParams& params) const;

    TessarayCaptureMgr* m_engine = nullptr;
    size_t m_index = 0;
    CaptureUnitHost* m_host = nullptr;
    RecordFileInfo m_primaryFile;
    RecordFileInfo m_secondaryFile;
    RecordParams m_recordParams;
    std::string m_enteredFileName;
    std::string m_lastRecordName;
    OperationState m_operationState = Idle;
    // A child of the input model, which may go first.
    QPointer<EncoderAudioModel> m_audioModel;
};
