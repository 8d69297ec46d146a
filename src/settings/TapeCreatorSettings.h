#pragma once
// What the operator sets up for a tape-creation job, which writes a new recording covering a
// timecode range into a chosen file with a chosen audio layout, and the job's progress and
// last error. Never saved. The interface checks the set-up with validate() before it starts
// the job and hands it the two timecodes, the file name, the audio mode and channel count.
//
// A range whose end lies before its start runs across midnight: the duration wraps to the
// next day.

#include "utils/TYDbTakeInfo.h"
#include "utils/TessarayTimecode.h"

#include <QObject>
#include <QString>

#include <cstdint>

class TapeCreatorSettings : public QObject {
    Q_OBJECT
public:
    enum AudioMode { StereoMode = 0, MonoMode = 1, MixedMode = 2, TrackLayoutMode = 3 };
    Q_ENUM(AudioMode)

private:
    Q_PROPERTY(AudioMode audioMode READ audioMode WRITE setAudioMode NOTIFY audioModeChanged)
    Q_PROPERTY(QString startTimecode READ startTimecode WRITE setStartTimecode NOTIFY startTimecodeChanged)
    Q_PROPERTY(QString endTimecode READ endTimecode WRITE setEndTimecode NOTIFY endTimecodeChanged)
    Q_PROPERTY(QString duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool dropFrame READ dropFrame WRITE setDropFrame NOTIFY dropFrameChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(uint audioChannelCount READ audioChannelCount WRITE setAudioChannelCount NOTIFY
                   audioChannelCountChanged)
    Q_PROPERTY(uint minNumAudioChannel READ minNumAudioChannel WRITE setMinNumAudioChannel NOTIFY
                   minNumAudioChannelChanged)
    Q_PROPERTY(uint maxNumAudioChannel READ maxNumAudioChannel WRITE setMaxNumAudioChannel NOTIFY
                   maxNumAudioChannelChanged)

public:
    explicit TapeCreatorSettings(QObject* parent = nullptr);

    AudioMode audioMode() const { return m_audioMode; }
    void setAudioMode(AudioMode mode);
    QString startTimecode() const { return QString::fromStdString(m_start.toString()); }
    // A text that is no timecode gives 00:00:00:00; the timecode keeps its base.
    void setStartTimecode(const QString& text);
    QString endTimecode() const { return QString::fromStdString(m_end.toString()); }
    void setEndTimecode(const QString& text);
    QString duration() const { return QString::fromStdString(durationTimecode().toString()); }
    bool dropFrame() const { return m_start.dropFrame; }
    // Both timecodes take the flag, each only at base 30 or 60.
    void setDropFrame(bool dropFrame);
    // Both timecodes read again at the input's timecode base.
    void setTimebase(int base);
    const TessarayTimecode& startTimecodeValue() const { return m_start; }
    const TessarayTimecode& endTimecodeValue() const { return m_end; }

    double progress() const { return m_progress; }
    QString error() const { return m_error; }
    void setError(const QString& error);
    uint32_t audioChannelCount() const { return m_audioChannelCount; }
    // Stored as given, even outside the offered range.
    void setAudioChannelCount(uint32_t count);
    uint32_t minNumAudioChannel() const { return m_minAudioChannels; }
    void setMinNumAudioChannel(uint32_t minimum);
    uint32_t maxNumAudioChannel() const { return m_maxAudioChannels; }
    void setMaxNumAudioChannel(uint32_t maximum);

    // The clip-database record of the next tape, prepared by the channel before the job starts
    // from its project, input and encoder choices; the made file completes it.
    const TYDbTakeInfo& takeInfo() const { return m_takeInfo; }
    void setTakeInfo(const TYDbTakeInfo& take) { m_takeInfo = take; }

    const QString& fileName() const { return m_fileName; }
    // False, with the reason in error, for a missing file name or an empty range.
    bool validate();

public slots:
    // An empty text keeps the name; a folder (a text ending in "\") clears it.
    void setFileName(const QString& name);
    void onProgressChanged(double progress);

signals:
    void audioModeChanged();
    void startTimecodeChanged();
    void endTimecodeChanged();
    void durationChanged();
    void dropFrameChanged();
    void progressChanged();
    void errorChanged();
    void audioChannelCountChanged();
    void minNumAudioChannelChanged();
    void maxNumAudioChannelChanged();

private:
    TessarayTimecode durationTimecode() const;
    void setTimecodeText(TessarayTimecode& timecode, const QString& text, void (TapeCreatorSettings::*changed)());

    AudioMode m_audioMode = StereoMode;
    TessarayTimecode m_start;
    TessarayTimecode m_end;
    QString m_fileName;
    double m_progress = 0;
    QString m_error;
    uint32_t m_audioChannelCount = 4;
    uint32_t m_minAudioChannels = 0;
    uint32_t m_maxAudioChannels = 32;
    TYDbTakeInfo m_takeInfo;
};
