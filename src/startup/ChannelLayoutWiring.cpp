/*
 * Walks the device list twice at start-up, once to connect warnings and once to register routers.
 * Both take the interface's side as callables or a plain QObject, so this code needs none of its
 * classes.
 */
#include "startup/ChannelLayoutWiring.h"

#include "base/TessarayDbg.h"
#include "videoio/VideoIOManager.h"

#include <QObject>

void connectOverheatingGuards(const VideoIOManager& devices, const OverheatingGuardOf& guardOf, QObject* ui)
{
    for (size_t i = 0; i < devices.deviceCount(); ++i) {
        QObject* guard = guardOf(devices.device(i));
        if (!guard)
            continue;
        // The interface is only known as a Qt object here, so its slots are found by name.
        const bool connected =
            QObject::connect(guard, SIGNAL(onPanic()), ui, SLOT(showPanicOverheatingMessage())) &&
            QObject::connect(guard, SIGNAL(onFanSpeedFailed()), ui, SLOT(showOverheatingMessage())) &&
            QObject::connect(guard, SIGNAL(onOverheating()), ui, SLOT(showOverheatingMessage()));
        // The && chain stops at the first refused connection, so one log line covers the device
        // and any connection made before it stays.
        if (!connected)
            TSY_LOG("Cannot connect the overheating warnings of video device %d", int(i));
    }
}

void registerDeviceRouters(const VideoIOManager& devices, const RouterRegistration& registerRouter)
{
    for (size_t i = 0; i < devices.deviceCount(); ++i) {
        TessarayVideoIODevice& device = devices.device(i);
        // The index counts devices without routing too: if only devices 0 and 2 route, they
        // register as 0 and 2.
        if (device.supportsRouting())
            registerRouter(device.router(), int(i));
    }
}
