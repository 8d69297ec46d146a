/*
 * Collects typed file names for waiting capture units, one unit at a time, and acts on their
 * managers once the queue runs empty or is cancelled. addUnit() fills a queue of units and a
 * separate list of distinct managers, because several units can share one manager. accept() works
 * through the queue from the front, and reject() drops it whole.
 */
#include "qtui/ui/record/EnterFilenameHelper.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/record/CaptureUnit.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <string>
#include <utility>

EnterFilenameHelper::EnterFilenameHelper(QObject* parent) : QObject(parent) {}

EnterFilenameHelper::~EnterFilenameHelper() = default;

void EnterFilenameHelper::setChannels(std::unique_ptr<FilenameEntryChannels> channels)
{
    m_channels = std::move(channels);
}

CaptureUnit* EnterFilenameHelper::current() const
{
    return m_queue.empty() ? nullptr : m_queue.front();
}

void EnterFilenameHelper::addUnit(CaptureUnit* unit, CaptureManager* manager)
{
    m_queue.push_back(unit);
    if (std::find(m_managers.begin(), m_managers.end(), manager) == m_managers.end())
        m_managers.push_back(manager);
    // Later units change nothing in front, so they stay silent until accept() moves up to them.
    if (m_queue.size() == 1)
        emit currentChanged();
}

bool EnterFilenameHelper::accept(const QString& name)
{
    const std::string utf8 = name.toStdString();
    if (m_queue.empty() || !isSafeNameComponent(utf8))
        return false;
    m_queue.front()->setEnteredFileName(utf8);
    m_queue.pop_front();
    emit currentChanged();
    if (!m_queue.empty())
        return true;

    // The list is emptied before the calls below, so a manager queued while they run starts a new
    // list.
    const std::vector<CaptureManager*> waiting = std::exchange(m_managers, {});
    if (m_channels && !waiting.empty()) {
        // All managers are reloaded before the start, because starting one member starts its gang,
        // and the others must have their new names by then.
        for (CaptureManager* manager : waiting)
            m_channels->reload(*manager);
        m_channels->startRecord(*waiting.back());
    }
    return true;
}

void EnterFilenameHelper::reject()
{
    const std::vector<CaptureManager*> waiting = std::exchange(m_managers, {});
    if (m_channels) {
        for (CaptureManager* manager : waiting) {
            m_channels->clearManualFileNames(*manager);
            m_channels->reload(*manager);
        }
    }
    m_queue.clear();
    emit currentChanged();
}

void EnterFilenameHelper::registerQmlType(const QmlModule& module)
{
    module.uncreatable<EnterFilenameHelper>("EnterFilenameHelper");
}
