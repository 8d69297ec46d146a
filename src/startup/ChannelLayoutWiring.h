#pragma once
// The two wiring steps the start-up runs before the channel layout: the cards' overheating
// guards to the interface's warnings, and the cards' routers to the interface's routing
// manager.

#include <functional>

class QObject;
class TessarayRouter;
class TessarayVideoIODevice;
class VideoIOManager;

// A device's overheating guard as a Qt object, or null when the device has none.
using OverheatingGuardOf = std::function<QObject*(TessarayVideoIODevice& device)>;
// Registers a device's router with the routing manager under the device's list position.
using RouterRegistration = std::function<void(TessarayRouter* router, int deviceIndex)>;

// Connects each guard's onPanic() to the interface's showPanicOverheatingMessage() and its
// onFanSpeedFailed() and onOverheating() to showOverheatingMessage(); a connection that Qt
// refuses is logged.
void connectOverheatingGuards(const VideoIOManager& devices, const OverheatingGuardOf& guardOf, QObject* ui);
// Registers the router of every device that supports routing.
void registerDeviceRouters(const VideoIOManager& devices, const RouterRegistration& registerRouter);
