#pragma once
// A timecode source as the timecode source button shows it: its caption (the external LTC one
// names the channel pair it is read from) and, while the button is bound to a channel's capture
// manager, the latest timecode of that source on the channel's output.

#include "qtui/ui/record/CaptureManager.h"
#include "settings/TimecodeSourceMetaType.h"

#include <QObject>
#include <QPointer>
#include <QString>

struct QmlModule;

class ProxyTimecodeSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(TimecodeSource source READ source WRITE setSource NOTIFY sourceChanged)
    // Constants the pages compare `source` with.
    Q_PROPERTY(TimecodeSource masterClock READ masterClock CONSTANT)
    Q_PROPERTY(TimecodeSource triggerTimer READ triggerTimer CONSTANT)
    Q_PROPERTY(TimecodeSource gen READ gen CONSTANT)
    // The channel whose LTC pair the external LTC caption names; -1 for none.
    Q_PROPERTY(int extLTCChannelNumber READ extLTCChannelNumber WRITE setExtLTCChannelNumber NOTIFY sourceChanged)
    Q_PROPERTY(QString title READ title NOTIFY sourceChanged)
    // Empty without a capture manager.
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(CaptureManager* capture READ capture WRITE setCapture NOTIFY captureChanged)

public:
    explicit ProxyTimecodeSource(QObject* parent = nullptr);

    TimecodeSource source() const { return m_source; }
    void setSource(TimecodeSource source);
    TimecodeSource masterClock() const { return TimecodeSourceAdrienne; }
    TimecodeSource triggerTimer() const { return TimecodeSourceTriggerTimer; }
    TimecodeSource gen() const { return TimecodeSourceGen; }
    int extLTCChannelNumber() const { return m_extLTCChannelNumber; }
    void setExtLTCChannelNumber(int channel);
    QString title() const;
    QString value() const;
    // A destroyed capture manager reads as none.
    CaptureManager* capture() const { return m_capture; }
    void setCapture(CaptureManager* capture);

    static void registerQmlType(const QmlModule& module);

signals:
    void sourceChanged();
    void valueChanged();
    void captureChanged();

private:
    TimecodeSource m_source = TimecodeSourceSdi;
    int m_extLTCChannelNumber = -1;
    QPointer<CaptureManager> m_capture;
};
