/*
 * Turns each call from the deck-control master into a closure that runs later on the controller's
 * thread. Every override goes through post(), which checks under the lock that the controller is
 * still attached and then queues the closure. Some closures carry the reported value with them,
 * while others name only what changed and leave the handler to find the value when it runs.
 */
#include "qtui/ui/remote/RemoteControllerCallbacks.h"

#include "qtui/ui/remote/RemoteController.h"
#include "qtui/ui/remote/RemoteControllerMaster.h"

#include <QMetaObject>

void RemoteControllerCallbacks::detach()
{
    // Waits for a post() already under way, so once this returns no further event can be queued
    // for the controller.
    const std::lock_guard<std::mutex> hold(m_lock);
    m_controller = nullptr;
}

// The controller cannot be destroyed while the lock is held, so the event is posted to a live
// object; Qt discards the events of an object when it is deleted.
void RemoteControllerCallbacks::post(std::function<void(RemoteController&)> report)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_controller)
        return;
    // The closure captures this local copy, because reading m_controller when the event runs would
    // happen outside the lock.
    RemoteController* controller = m_controller;
    // The explicit queued connection defers the report even when the caller is already on the
    // controller's thread, so a handler never runs inside the master's call or with m_lock held.
    QMetaObject::invokeMethod(
        controller, [controller, report = std::move(report)] { report(*controller); }, Qt::QueuedConnection);
}

void RemoteControllerCallbacks::onMasterStarted()
{
    post([](RemoteController& c) { c.bindMaster(); });
}

void RemoteControllerCallbacks::onMasterStopped()
{
    post([](RemoteController& c) { c.releaseMaster(); });
}

void RemoteControllerCallbacks::onConnectedChanged(bool)
{
    post([](RemoteController& c) { c.onConnectionChanged(); });
}

void RemoteControllerCallbacks::onPlayChanged(bool on)
{
    // The flag is captured by value: a quick on then off gives two reports, true then false, not
    // the last state twice.
    post([on](RemoteController& c) { c.onPlayChanged(on); });
}

void RemoteControllerCallbacks::onCueChanged(bool on)
{
    post([on](RemoteController& c) { c.onCueChanged(on); });
}

// The time is read when the report runs: the newest the master has by then.
void RemoteControllerCallbacks::onCurrentTimeChanged()
{
    post([](RemoteController& c) {
        // The master is checked when the report runs, since it may have been released after the
        // report was queued.
        if (c.master())
            c.onCurrentTime(c.master()->currentTime());
    });
}

void RemoteControllerCallbacks::onRemainingTimeChanged()
{
    post([](RemoteController& c) {
        if (c.master())
            c.onRemainTime(c.master()->remainingTime());
    });
}

void RemoteControllerCallbacks::onInPointSet(bool set)
{
    // RemoteController::Point and the handlers are private; the friend declaration in
    // RemoteController gives access.
    post([set](RemoteController& c) { c.onPointSet(RemoteController::Point::In, set); });
}

void RemoteControllerCallbacks::onInPointChanged()
{
    post([](RemoteController& c) { c.onPointChanged(RemoteController::Point::In); });
}

void RemoteControllerCallbacks::onOutPointSet(bool set)
{
    post([set](RemoteController& c) { c.onPointSet(RemoteController::Point::Out, set); });
}

void RemoteControllerCallbacks::onOutPointChanged()
{
    post([](RemoteController& c) { c.onPointChanged(RemoteController::Point::Out); });
}

void RemoteControllerCallbacks::onAudioInPointSet(bool set)
{
    post([set](RemoteController& c) { c.onPointSet(RemoteController::Point::AudioIn, set); });
}

void RemoteControllerCallbacks::onAudioInPointChanged()
{
    post([](RemoteController& c) { c.onPointChanged(RemoteController::Point::AudioIn); });
}

void RemoteControllerCallbacks::onAudioOutPointSet(bool set)
{
    post([set](RemoteController& c) { c.onPointSet(RemoteController::Point::AudioOut, set); });
}

void RemoteControllerCallbacks::onAudioOutPointChanged()
{
    post([](RemoteController& c) { c.onPointChanged(RemoteController::Point::AudioOut); });
}

void RemoteControllerCallbacks::onCueComplete()
{
    post([](RemoteController& c) { c.onCueComplete(); });
}

void RemoteControllerCallbacks::onPrerollTimeReceived(uint16_t seconds)
{
    post([seconds](RemoteController& c) { c.onPrerollTime(seconds); });
}

void RemoteControllerCallbacks::onDeviceTypeChanged(uint16_t type)
{
    post([type](RemoteController& c) { c.onDeviceType(type); });
}

void RemoteControllerCallbacks::onEditPresetStatusChanged()
{
    post([](RemoteController& c) { c.onEditPresetStatus(); });
}

void RemoteControllerCallbacks::onStatusChanged()
{
    post([](RemoteController& c) { c.onStatus(); });
}
