#pragma once
// One channel of the machine as the interface sees it (QML: ui.channel(index),
// ui.currentChannel). This form shows the channel's input: while started, the channel runs
// its input source with the test signal into its own receiver and publishes the input's
// format and the running timecode of its newest frame. The timecode reaches the GUI thread
// through an atomic word that a GUI-side timer reads; nothing here is called from the input's
// delivery thread. A channel without an input source can only play; one without an output
// streamer can only record. Each channel keeps its own operator log, and posts its messages to
// the one notifier of the interface that the UI manager hands it.

#include "qtui/ui/ChannelInputWatch.h"
#include "qtui/ui/LogEntryModel.h"
#include "qtui/ui/PopupNotifier.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class ChannelLogger;
class TessarayDriveDB;
class TessarayDriveMgr;
class TessarayInputSrc;
class TessarayOutputStreamer;
class UIManager;

class ChannelUIManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(Type type READ type NOTIFY typeChanged)
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)
    Q_PROPERTY(bool writeOnly READ writeOnly CONSTANT)
    Q_PROPERTY(int number READ number CONSTANT)
    // "1080i 59.94" and the like; empty while the input is not running.
    Q_PROPERTY(QString inputFormat READ inputFormat NOTIFY inputFormatChanged)
    // The newest frame's timecode, "--:--:--:--" before the first frame.
    Q_PROPERTY(QString timecode READ timecode NOTIFY timecodeChanged)
    // The interface's notifier; null until the UI manager adds the channel.
    Q_PROPERTY(PopupNotifier* popupNotifier READ popupNotifier NOTIFY popupNotifierChanged)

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

    // Exists only so that the QML type registration can name the class; stops the program.
    ChannelUIManager();
    // The sources and streamers may be null; the drive manager and the database belong to the
    // system and outlive the channel.
    ChannelUIManager(Type type, TessarayInputSrc* inputSrc, TessarayOutputStreamer* outputStreamer,
                     TessarayOutputStreamer* secondOutputStreamer, TessarayDriveMgr* driveMgr,
                     TessarayDriveDB* driveDB, uint64_t number, UIManager* parent);
    ~ChannelUIManager() override;

    State state() const { return m_state; }
    // Stereo while the input delivers stereo 3D, else the type the channel was built with.
    Type type() const;
    bool readOnly() const { return !m_inputSrc; }
    bool writeOnly() const { return !m_outputStreamer; }
    int number() const { return int(m_number); }
    QString inputFormat() const { return m_inputFormat; }
    QString timecode() const { return m_timecode; }
    PopupNotifier* popupNotifier() const { return m_popupNotifier; }
    // Not owned: the notifier belongs to the UI manager.
    void setPopupNotifier(PopupNotifier* notifier);
    ChannelLogger* logger() const { return m_logger; }
    // The channel's log as QML lists it.
    Q_INVOKABLE LogEntryModel* loggerModel() const;

    // Capture state with an input (which then runs), playback state without one.
    void start();
    // Back to the invalid state; the input stops and is closed.
    void stop();
    // The UI manager tells the channel whether it is the current one.
    void setCurrent(bool current) { m_current = current; }
    bool isCurrent() const { return m_current; }

public slots:
    void activate() { emit activated(); }
    void expand() { emit expanded(); }

signals:
    void stateChanged();
    void typeChanged();
    void inputFormatChanged();
    void timecodeChanged();
    void popupNotifierChanged();
    // Asks the UI manager to make this channel current, or to show it alone.
    void activated();
    void expanded();

private:
    void setState(State state);
    void startInput();
    void stopInput();
    void showTimecode();
    void setInputFormat(const QString& format);

    State m_state = InvalidState;
    Type m_type = Single;
    uint64_t m_number = 0;
    TessarayInputSrc* m_inputSrc = nullptr;
    TessarayOutputStreamer* m_outputStreamer = nullptr;
    PopupNotifier* m_popupNotifier = nullptr;
    ChannelLogger* m_logger = nullptr;
    bool m_current = false;
    bool m_inputRunning = false;
    ChannelInputWatch m_watch;
    QTimer m_timecodeTimer;
    QString m_inputFormat;
    QString m_timecode;
};
