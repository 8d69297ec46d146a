#include "system/MachinePower.h"

#include "base/TessarayDbg.h"
#include "system/SystemCommand.h"

#include <QCoreApplication>

namespace {

// The program ends only when the machine is really going down: a refused request leaves the
// operator with a running program rather than with neither.
bool powerDown(const char* action)
{
    if (!runSystemCommand("systemctl", {action}))
        return false;
    QCoreApplication::quit();
    TSY_LOG("--------------------- NORMAL EXIT -------------------------");
    return true;
}

} // namespace

bool shutdownPC()
{
    return powerDown("poweroff");
}

bool rebootPC()
{
    return powerDown("reboot");
}

bool suspendPC()
{
    return runSystemCommand("systemctl", {"hibernate"});
}

bool disableScreenSaver()
{
    return runSystemCommand("xset", {"s", "off"});
}
