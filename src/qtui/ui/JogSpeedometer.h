#pragma once
// Turns the steps of a jog wheel into a jog speed. Each step (moveLeft, moveRight) counts in the
// current 250 ms window; when the window closes its count becomes one speed signal by the table
// in JogSpeedometer.cpp, and a window without steps ends the jog with stopped().
//
// Threads: moveLeft and moveRight may come from any thread; the timer runs, and every signal is
// emitted, on the object's own thread. The step count is the only state both touch, an atomic.

#include <QObject>

#include <atomic>

struct QmlModule;

class JogSpeedometer : public QObject {
    Q_OBJECT
public:
    explicit JogSpeedometer(QObject* parent = nullptr);

    static void registerQmlType(const QmlModule& module);

public slots:
    // One step backwards (left) or forwards (right); a step against the running direction starts
    // the count again from that step.
    void moveLeft();
    void moveRight();
    // Ends the jog at once: the count is dropped and stopped() emitted, even when idle.
    void stop();
    void startTimer();
    void stopTimer();

signals:
    void forwardSpeedChanged(float speed);
    void reverseSpeedChanged(float speed);
    void stopped();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void step(int direction);

    std::atomic<int> m_ticks{0};
    int m_timerId = 0;
};
