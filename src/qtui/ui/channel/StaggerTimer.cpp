/*
 * Drives the staggered ticks from one QTimer, which needs a running event loop and takes its gap
 * in milliseconds.
 */
#include "qtui/ui/channel/StaggerTimer.h"

#include <QTimer>

#include <utility>

namespace {

class QtStaggerTimer final : public StaggerTimer {
public:
    QtStaggerTimer() { m_timer.setTimerType(Qt::VeryCoarseTimer); }

    void start(int gapSeconds, std::function<void()> tick) override
    {
        // Without this a second start would leave the earlier tick connected, and both would run.
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
        m_timer.start(gapSeconds * 1000);
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<StaggerTimer> makeStaggerTimer() { return std::make_unique<QtStaggerTimer>(); }
