#pragma once
// Watches one video card's core and board temperatures and its fan once a minute. A reading at or
// over the card's limit (or a sensor that answers 0) is logged, stops the checks and raises
// onPanic, so the interface can stop what the card records; a reading within 10 degrees of the
// limit is logged when "debug/coretemp_log" is set; a standing fan raises onFanSpeedFailed on
// every check. The timer and the slots run on the thread that made the guard.

#include <QObject>
#include <QTimer>

class TessarayCardStateMonitor;

class TessarayCardOverheatingGuard : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 60000;

    explicit TessarayCardOverheatingGuard(QObject* parent = nullptr);

    // Not owned; taken only while the guard is stopped.
    void setMonitor(TessarayCardStateMonitor* monitor);
    // Starts the checks when a monitor is set; nothing when running already.
    void start();
    void stop();
    bool isRunning() const;

    bool stopOnCritical() const { return m_stopOnCritical; }
    void setStopOnCritical(bool on) { m_stopOnCritical = on; }
    bool checkCoreTemperature() const { return m_checkCoreTemperature; }
    void setCheckCoreTemperature(bool on) { m_checkCoreTemperature = on; }
    bool checkBoardTemperature() const { return m_checkBoardTemperature; }
    void setCheckBoardTemperature(bool on) { m_checkBoardTemperature = on; }
    bool checkFanSpeed() const { return m_checkFanSpeed; }
    void setCheckFanSpeed(bool on) { m_checkFanSpeed = on; }

signals:
    void onPanic();
    void onOverheating();
    void onFanSpeedFailed();

public slots:
    // One check: both temperatures, then the fan.
    void onTimer();
    // Logs and powers the workstation off.
    void onPCShutdown();

private:
    void checkTemperatures();

    bool m_stopOnCritical = true;
    bool m_checkCoreTemperature = true;
    bool m_checkBoardTemperature = true;
    bool m_checkFanSpeed = true;
    QTimer m_timer;
    TessarayCardStateMonitor* m_monitor = nullptr;
};
