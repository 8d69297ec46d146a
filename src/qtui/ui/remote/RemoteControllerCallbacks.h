#pragma once
// The receiver of the deck-control master's reports for one remote deck controller. The master
// calls it on its own thread; each report that matters to the controller is queued to the
// controller's thread and runs there, in the order the master made the reports, so no state of
// the controller or of its channel is ever touched from the master's thread. Reports the
// controller has no use for are dropped at once. Once detached (the controller is going away)
// it queues nothing more, and reports already queued go with the controller.

#include "deckctrl/TessarayDeckCtrlMasterCallback.h"

#include <functional>
#include <mutex>

class RemoteController;

class RemoteControllerCallbacks final : public TessarayDeckCtrlMasterNoCallback {
public:
    explicit RemoteControllerCallbacks(RemoteController& controller) : m_controller(&controller) {}

    void detach();

    void onMasterStarted() override;
    void onMasterStopped() override;
    void onConnectedChanged(bool connected) override;
    void onPlayChanged(bool on) override;
    void onCueChanged(bool on) override;
    void onCurrentTimeChanged() override;
    void onRemainingTimeChanged() override;
    void onInPointSet(bool set) override;
    void onInPointChanged() override;
    void onOutPointSet(bool set) override;
    void onOutPointChanged() override;
    void onAudioInPointSet(bool set) override;
    void onAudioInPointChanged() override;
    void onAudioOutPointSet(bool set) override;
    void onAudioOutPointChanged() override;
    void onCueComplete() override;
    void onPrerollTimeReceived(uint16_t seconds) override;
    void onDeviceTypeChanged(uint16_t type) override;
    void onEditPresetStatusChanged() override;
    void onStatusChanged() override;

private:
    void post(std::function<void(RemoteController&)> report);

    std::mutex m_lock;
    RemoteController* m_controller;
};
