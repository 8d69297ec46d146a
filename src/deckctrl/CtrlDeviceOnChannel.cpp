// The emulated deck built on a channel: its face of the channel, the deck type the project
// emulates, and the connections to the channel's record side.

#include "deckctrl/DeckChannelImpl.h"
#include "deckctrl/TessarayCtrlDevice.h"

#include "capture/TessarayCaptureMgr.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/DeckEmulationSettings.h"

#include <thread>

namespace {

// Read once, while the deck is being built; a channel without project settings emulates type
// 0x20A1.
uint16_t emulatedDeckType(const ChannelUIManager& channel)
{
    const ProjectSettings* project = channel.projectSettingsObject();
    return project ? uint16_t(project->deckEmulationModeSettings()->current()) : 0x20A1;
}

} // namespace

// Delegating runs the main constructor to its end first, so the deck is fully built before a
// signal can reach it through the connections below.
TessarayCtrlDevice::TessarayCtrlDevice(ChannelUIManager* channel, TessarayDriveDB* driveDB, int interfaceKind)
    : TessarayCtrlDevice(makeDeckChannel(*channel), driveDB, interfaceKind, emulatedDeckType(*channel),
                         std::thread::hardware_concurrency())
{
    connect(this, &TessarayCtrlDevice::standbyChanged, channel, &ChannelUIManager::onStandbyChanged);
    CaptureManager* capture = channel->captureManager();
    // A channel without a record side still gets its deck, with just the standby connection.
    if (!capture)
        return;
    connect(capture, &CaptureManager::recordFinished, this, &TessarayCtrlDevice::recordFinished);
    if (TessarayCaptureMgr* engine = capture->engine()) {
        // Queued, so the deck handles an engine error later in its own thread's event loop, not
        // inside the engine's emitting call.
        connect(engine, &TessarayCaptureMgr::captureError, this, &TessarayCtrlDevice::captureError,
                Qt::QueuedConnection);
        connect(engine, &TessarayCaptureMgr::encoderError, this, &TessarayCtrlDevice::encoderError,
                Qt::QueuedConnection);
        // writerError is overloaded, so the slot's parameter list has to be spelled out.
        connect(engine, &TessarayCaptureMgr::writerError, this,
                qOverload<int, bool, bool, QString>(&TessarayCtrlDevice::writerError), Qt::QueuedConnection);
    }
}
