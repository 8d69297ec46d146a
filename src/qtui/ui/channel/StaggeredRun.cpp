/*
 * Takes commands from the back of a reversed queue, whose emptiness marks the end of the run. The
 * first step runs inside start(), so finished() can come before start() returns and has to be
 * connected beforehand.
 */
#include "qtui/ui/channel/StaggeredRun.h"

#include <QtGlobal>

#include <utility>

StaggeredRun::StaggeredRun(std::vector<Command> commands, std::unique_ptr<StaggerTimer> timer, QObject* parent)
    : QObject(parent), m_queue(commands.rbegin(), commands.rend()), m_timer(std::move(timer))
{
    Q_ASSERT(!m_queue.empty());
}

StaggeredRun::~StaggeredRun() = default;

void StaggeredRun::start(int gapSeconds)
{
    step();
    if (!m_queue.empty())
        m_timer->start(gapSeconds, [this] {
            step();
            finishWhenDone();
        });
    finishWhenDone();
}

void StaggeredRun::step()
{
    Q_ASSERT(!m_queue.empty());
    if (m_queue.back()()) {
        m_queue.pop_back();
        return;
    }
    m_queue.clear();
    // The caller goes on to finishWhenDone(), so finished() follows error() and a slot must not
    // delete the run here.
    emit error();
}

void StaggeredRun::finishWhenDone()
{
    if (!m_queue.empty())
        return;
    m_timer->stop();
    emit finished();
}
