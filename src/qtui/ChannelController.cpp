/*
 * Holds the page's view state and emits viewChanged() just when the state really changes. A push
 * and the toggle both go through the two switch methods, whose early returns keep repeated calls
 * silent. The channel count is asked for at each decision, not cached.
 */
#include "qtui/ChannelController.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/UIManager.h"

ChannelController::ChannelController(UIManager* manager)
    : Controller(manager)
    , m_manager(manager)
{
}

void ChannelController::onActivated(Controller*, bool returning)
{
    // A return keeps the view that was shown before the page was covered.
    if (returning)
        return;
    if (canSwitchToMultiView())
        switchToMultiView();
    else
        switchToSingleView();
}

void ChannelController::switchToSingleView()
{
    if (m_view == Single)
        return;
    m_view = Single;
    emit viewChanged();
}

bool ChannelController::canSwitchToMultiView() const { return m_manager->count() >= 2; }

void ChannelController::switchToMultiView()
{
    if (m_view == Multi || !canSwitchToMultiView())
        return;
    m_view = Multi;
    emit viewChanged();
}

void ChannelController::toggleView()
{
    // With fewer than two channels, a toggle from Single changes nothing, because
    // switchToMultiView() refuses.
    if (m_view == Single)
        switchToMultiView();
    else
        switchToSingleView();
}

void ChannelController::registerQmlType(const QmlModule& module)
{
    module.uncreatable<ChannelController>("ChannelController");
}
