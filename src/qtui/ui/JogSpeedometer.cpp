/*
 * Counts steps in one signed atomic integer, left as minus and right as plus, which a timer on the
 * object's thread reads and clears at each timeout. The first step starts the timer, and a timeout
 * that finds zero goes through stop().
 */
#include "qtui/ui/JogSpeedometer.h"

#include "qtui/ui/QmlModule.h"

#include <QMetaObject>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int kWindowMs = 250;
// Speed by the steps counted in one window; nine steps or more give the last entry.
constexpr std::array<float, 10> kSpeedBySteps{0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 12.0f, 16.0f, 20.0f};

} // namespace

JogSpeedometer::JogSpeedometer(QObject* parent) : QObject(parent) {}

void JogSpeedometer::registerQmlType(const QmlModule& module) { module.creatable<JogSpeedometer>("JogSpeedometer"); }

void JogSpeedometer::moveLeft() { step(-1); }

void JogSpeedometer::moveRight() { step(1); }

void JogSpeedometer::step(int direction)
{
    // Direct on the object's own thread, queued from another, because a QObject timer must be
    // started on the thread it belongs to.
    QMetaObject::invokeMethod(this, "startTimer", Qt::AutoConnection);
    int ticks = m_ticks.load();
    // A step against the direction counted so far starts a new count.
    while (!m_ticks.compare_exchange_weak(ticks, (ticks * direction >= 0 ? ticks : 0) + direction)) {
    }
}

void JogSpeedometer::stop()
{
    QMetaObject::invokeMethod(this, "stopTimer", Qt::AutoConnection);
    m_ticks = 0;
    emit stopped();
}

void JogSpeedometer::startTimer()
{
    // A running timer is left alone, so further steps do not prolong the current window.
    if (m_timerId == 0)
        m_timerId = QObject::startTimer(kWindowMs, Qt::CoarseTimer);
}

void JogSpeedometer::stopTimer()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void JogSpeedometer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return QObject::timerEvent(event);
    // Reading and clearing are one atomic operation, so a step arriving meanwhile counts in the
    // next window and is not lost.
    const int ticks = m_ticks.exchange(0);
    if (ticks == 0)
        return stop();
    // Three steps give entry 3, speed 1.0; a count of -12 is cut to entry 9 and gives reverse
    // speed 20.0.
    const float speed = kSpeedBySteps[std::min(size_t(std::abs(ticks)), kSpeedBySteps.size() - 1)];
    if (ticks > 0)
        emit forwardSpeedChanged(speed);
    else
        emit reverseSpeedChanged(speed);
}
