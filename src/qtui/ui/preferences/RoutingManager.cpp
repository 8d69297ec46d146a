/*
 * Keeps the video routes and char-out switches in step between the routers, prefs.ini and the
 * page. addDevice() must run first for each router, as it builds the defaults that reset() returns
 * to; open() loads the file and takes the snapshot that cancel() restores. onRoute() and
 * setCharOverlay() edit in memory, and attach() stores and applies the result. The routes live in
 * the routers and the char-out switches in vectors here, so open(), attach(), reset() and cancel()
 * each handle both. One signal, routeInputStateChanged(), refreshes the route and char-out
 * properties together.
 */
#include "qtui/ui/preferences/RoutingManager.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/QmlModule.h"
#include "utils/Prefs.h"
#include "videoio/RouteConnectors.h"
#include "videoio/TessarayRouter.h"

#include <QSettings>

#include <iterator>
#include <span>

namespace {

// Inputs take 1 to 4 and outputs 6 to 9; 0 stays free, as connectorOf() returns it for a channel
// without a connector.
constexpr int32_t kInputA = 1, kInputB = 2, kInputC = 3, kInputD = 4;
constexpr int32_t kOutputA = 6, kOutputB = 7, kOutputC = 8, kOutputD = 9;

struct Route {
    int32_t source;
    int32_t destination;
    bool enabled;
};

// The rows of the route properties, in the order of their getters: the device position and the
// routes that must all be on; an empty second route is none.
struct RouteRow {
    uint64_t position;
    Route routes[2];
};

// The getters in the header address these rows by number: channel1_outA reads row 0 and
// channelOut1_aux2 row 10. A row inserted in the middle would shift the answer of each getter
// after it.
constexpr RouteRow kRouteRows[] = {
    {0, {{kInputA, kOutputA, true}, {kOutputA, kOutputA, true}}},
    {0, {{kInputB, kOutputA, true}, {kOutputB, kOutputA, true}}},
    {0, {{kInputA, kOutputB, true}, {kOutputA, kOutputB, true}}},
    {0, {{kInputB, kOutputB, true}, {kOutputB, kOutputB, true}}},
    {1, {{kInputA, kOutputA, true}, {kOutputA, kOutputA, true}}},
    {1, {{kInputB, kOutputA, true}, {kOutputB, kOutputA, true}}},
    {1, {{kInputA, kOutputB, true}, {kOutputA, kOutputB, true}}},
    {1, {{kInputB, kOutputB, true}, {kOutputB, kOutputB, true}}},
    {0, {{kOutputA, kOutputC, true}, {}}},
    {0, {{kOutputB, kOutputC, true}, {}}},
    {1, {{kOutputA, kOutputC, true}, {}}},
    {1, {{kOutputB, kOutputC, true}, {}}},
    {2, {{kInputA, kOutputA, true}, {kOutputA, kOutputA, true}}},
    {2, {{kInputB, kOutputA, true}, {kOutputB, kOutputA, true}}},
    {3, {{kInputA, kOutputB, true}, {kOutputA, kOutputB, true}}},
    {3, {{kInputB, kOutputB, true}, {kOutputB, kOutputB, true}}},
    {4, {{kInputC, kOutputC, true}, {kOutputC, kOutputC, true}}},
    {4, {{kInputD, kOutputC, true}, {kOutputD, kOutputC, true}}},
    {5, {{kInputC, kOutputD, true}, {kOutputC, kOutputD, true}}},
    {5, {{kInputD, kOutputD, true}, {kOutputD, kOutputD, true}}},
};

// A soft-routed device (one channel per device) feeds its own output from its own channel.
constexpr Route kSoftDefaults[4][4] = {
    {{kInputA, kOutputA, true}, {kOutputA, kOutputA, true}, {kInputB, kOutputA, false}, {kOutputB, kOutputA, false}},
    {{kInputA, kOutputB, false}, {kOutputA, kOutputB, false}, {kInputB, kOutputB, true}, {kOutputB, kOutputB, true}},
    {{kInputC, kOutputC, true}, {kOutputC, kOutputC, true}, {kInputD, kOutputC, false}, {kOutputD, kOutputC, false}},
    {{kInputC, kOutputD, false}, {kOutputC, kOutputD, false}, {kInputD, kOutputD, true}, {kOutputD, kOutputD, true}},
};

// A card crosspoint: channel 1 on output A, channel 2 on output B and on the aux output C.
constexpr Route kCardDefaults[] = {
    {kInputA, kOutputA, true},   {kOutputA, kOutputA, true},  {kInputB, kOutputA, false}, {kOutputB, kOutputA, false},
    {kInputA, kOutputB, false},  {kOutputA, kOutputB, false}, {kInputB, kOutputB, true},  {kOutputB, kOutputB, true},
    {kOutputA, kOutputC, false}, {kOutputB, kOutputC, true},
};

constexpr int kAuxRouteType = 2;

std::span<const Route> defaultRoutes(const TessarayRouter& router)
{
    // Routers of another kind share one table whatever their index; the index matters for soft
    // routing alone.
    if (router.kind() != kSoftRouting)
        return kCardDefaults;
    const int64_t index = router.deviceIndex();
    // A soft device with an index outside 0 to 3 gets no routes. The check runs on the signed
    // value, so a negative index never reaches the array.
    if (index < 0 || index >= int64_t(std::size(kSoftDefaults)))
        return {};
    return kSoftDefaults[index];
}

// The slash makes the part before it a QSettings group, one per device position. loadDevice() and
// attach() both build their keys here, so a changed format would leave stored routes unread.
QString routeKey(uint64_t position, int32_t source, int32_t destination)
{
    return QStringLiteral("device_routing_%1/%2_to_%3")
        .arg(position)
        .arg(QLatin1String(connectorName(source)), QLatin1String(connectorName(destination)));
}

// Numbered by the router's device index, not by the position that routeKey() uses: device 1,
// output 0 gives device_charout_1_0/charout_enabled.
QString charOutKey(uint64_t device, uint64_t output)
{
    return QStringLiteral("device_charout_%1_%2/%3").arg(device).arg(output).arg(QLatin1String("charout_enabled"));
}

// The connector of channel 0 to 4 in the group starting at `first`; 0 for any other channel.
int32_t connectorOf(size_t channel, int32_t first)
{
    return channel < size_t(kConnectorsPerGroup) ? first + int32_t(channel) : 0;
}

} // namespace

RoutingManager::RoutingManager(QObject* parent) : QObject(parent) {}

RoutingManager::~RoutingManager() = default;

void RoutingManager::addDevice(uint64_t position, TessarayRouter* router)
{
    // A second router at a position would add switches that no open() loads.
    if (!router || m_routers.count(position) != 0) {
        TSY_LOG("RoutingManager: device position %llu refused: %s", static_cast<unsigned long long>(position),
                router ? "registered already" : "no router");
        return;
    }
    // The built-in table is saved as the defaults before the stored values are loaded over it; in
    // the other order reset() would bring back the user's routes.
    for (const Route& route : defaultRoutes(*router))
        router->addRoute(route.source, route.destination, route.enabled);
    router->saveDefaults();
    // One entry per output, all off, in the same form as loadDevice() makes them, so that reset()
    // can copy the whole vector.
    for (int32_t i = 0; i < router->outputCount(); ++i)
        m_defaultCharOverlays.push_back({uint64_t(router->deviceIndex()), uint64_t(i), false});
    m_routers.emplace(position, router);
    const std::unique_ptr<QSettings> prefs = openPrefsIni();
    loadDevice(*prefs, position, *router);
}

// Reads one device's routes and applies them to the card, then appends its char-out entries. As it
// appends, a caller that loads again has to empty m_charOverlays first, as open() does, or each
// output would get a second entry.
void RoutingManager::loadDevice(QSettings& prefs, uint64_t position, TessarayRouter& router)
{
    // The default table is the one addDevice built.
    for (const Route& route : defaultRoutes(router)) {
        const QString key = routeKey(position, route.source, route.destination);
        const bool value = prefs.value(key, route.enabled).toBool();
        // A value that differs from the default can only have come from the file, so it needs no
        // writing. Writing the others creates the missing keys.
        if (value == route.enabled)
            prefs.setValue(key, value);
        router.setRoute(route.source, route.destination, value);
    }
    router.apply();
    for (int32_t i = 0; i < router.outputCount(); ++i) {
        const auto device = uint64_t(router.deviceIndex());
        m_charOverlays.push_back({device, uint64_t(i), prefs.value(charOutKey(device, uint64_t(i)), false).toBool()});
    }
}

void RoutingManager::open()
{
    // Back from the character-output page: the tables in memory hold unsaved edits, and loading
    // would overwrite them. The flag covers one open(), so the next one loads again.
    if (m_frozen) {
        m_frozen = false;
    } else {
        m_charOverlays.clear();
        const std::unique_ptr<QSettings> prefs = openPrefsIni();
        for (const auto& [position, router] : m_routers)
            loadDevice(*prefs, position, *router);
        // Taken after the devices are loaded, so the snapshot holds the stored state. A frozen
        // open() takes none, and cancel() then still undoes the edits made before the freeze.
        for (const auto& [position, router] : m_routers)
            router->saveBackup();
        m_savedCharOverlays = m_charOverlays;
    }
    emit routeInputStateChanged();
}

void RoutingManager::attach()
{
    const std::unique_ptr<QSettings> prefs = openPrefsIni();
    for (const auto& [position, router] : m_routers) {
        // The whole current table is stored before the channels are stopped, so the file holds the
        // new routes even when a card refuses them below.
        for (const auto& [source, target] : router->routes())
            prefs->setValue(routeKey(position, source, target.destination), target.enabled);
    }
    TSY_LOG("RoutingManager: routing started - stopping of the inputs and outputs");
    emit routingStarted();
    for (const auto& [position, router] : m_routers) {
        // A failing card is logged and the loop goes on, so the other cards are still routed and
        // routingFinished() still follows to restart the channels.
        if (!router->apply())
            TSY_LOG("RoutingManager: failed to apply routing to device: %d", int(router->deviceIndex()));
    }
    TSY_LOG("RoutingManager: router finished - restarting of the inputs and outputs");
    emit routingFinished();
    // A receiver may change the switches while it handles a request.
    const std::vector<CharOverlay> entries = m_charOverlays;
    // Sent after the restart, from a copy, so that a receiver calling setCharOverlay() or reset()
    // cannot disturb the loop.
    for (const CharOverlay& entry : entries) {
        prefs->setValue(charOutKey(entry.device, entry.output), entry.enabled);
        requestCharOverlay(entry);
    }
    emit charoverlayChanged();
    emit routeInputStateChanged();
}

// The output is fed by the first route to it that is on; a picture routed from a card input
// comes before one from a playout, as the table is ordered by source connector.
void RoutingManager::requestCharOverlay(const CharOverlay& entry)
{
    const auto found = m_routers.find(entry.device);
    // No request goes out for an entry without a router under its device number or with an output
    // beyond the connector group; attach() has stored its switch by then.
    if (found == m_routers.end() || entry.output >= uint64_t(kConnectorsPerGroup))
        return;
    const int32_t destination = kFirstOutputConnector + int32_t(entry.output);
    for (const auto& [source, target] : found->second->routes()) {
        if (target.destination == destination && target.enabled) {
            emit charoverlayRequest(size_t(connectorChannel(source)), isInputConnector(source), entry.enabled);
            return;
        }
    }
}

void RoutingManager::reset()
{
    TSY_LOG("RoutingManager: reseting routing to default");
    for (const auto& [position, router] : m_routers)
        router->restoreDefaults();
    // Neither the cards nor the file change here; attach() carries the defaults to both.
    m_charOverlays = m_defaultCharOverlays;
    emit routeInputStateChanged();
}

void RoutingManager::cancel()
{
    TSY_LOG("RoutingManager: canceling");
    for (const auto& [position, router] : m_routers)
        router->restoreBackup();
    m_charOverlays = m_savedCharOverlays;
    emit routeInputStateChanged();
}

void RoutingManager::onRoute(size_t device, size_t sourceChannel, size_t destChannel, size_t type, bool isActive,
                             bool notifyUI)
{
    const auto found = m_routers.find(device);
    if (found == m_routers.end())
        return;
    TessarayRouter& router = *found->second;
    // Only type 1 starts from an input connector. Channel 0 is then the first input; with any
    // other type it is the first output, meaning the playout of that channel.
    const int32_t source = connectorOf(sourceChannel, type == 1 ? kFirstInputConnector : kFirstOutputConnector);
    const int32_t destination = connectorOf(destChannel, kFirstOutputConnector);
    switch (int32_t(type)) {
    case 0:
    case 1:
    case 3:
        // A silent switch-on first clears the destination, leaving the new route alone there. With
        // notifyUI the other routes stay, since a row such as input A and output A to output A
        // needs two routes on at once.
        if (!isActive && !notifyUI)
            router.clearRoutesTo(destination);
        break;
    case kAuxRouteType:
        // The only source of an aux output stays on.
        if (isActive && router.countRoutesTo(destination) == 1)
            return;
        router.clearRoutesTo(destination);
        break;
    default:
        break;
    }
    // isActive is the state before the press, so the route gets its opposite: a lit button (true)
    // switches the route off.
    router.setRoute(source, destination, !isActive);
    if (notifyUI)
        emit routeInputStateChanged();
}

void RoutingManager::onRoute(size_t device, size_t sourceChannel, size_t destChannel, size_t type, bool isActive)
{
    onRoute(device, sourceChannel, destChannel, type, isActive, true);
}

// The row is used as an index unchecked; the getters pass 0 to 19.
bool RoutingManager::routeRowOn(size_t row) const
{
    const RouteRow& routes = kRouteRows[row];
    const auto found = m_routers.find(routes.position);
    if (found == m_routers.end())
        return false;
    for (const Route& route : routes.routes) {
        // An empty second route has enabled false and is skipped, so an aux row depends on its
        // first route alone.
        if (route.enabled && !found->second->hasRoute(route.source, route.destination))
            return false;
    }
    return true;
}

bool RoutingManager::charOverlay(uint64_t device, uint64_t output) const
{
    for (const CharOverlay& entry : m_charOverlays) {
        if (entry.device == device && entry.output == output)
            return entry.enabled;
    }
    // An output without an entry, such as one of a card that is not registered, reads as off.
    return false;
}

// Changes the entry in memory; the file and the overlay request wait for attach(). Without a
// matching entry no signal is sent either.
void RoutingManager::setCharOverlay(uint64_t device, uint64_t output, bool on)
{
    for (CharOverlay& entry : m_charOverlays) {
        if (entry.device == device && entry.output == output) {
            entry.enabled = on;
            emit routeInputStateChanged();
            return;
        }
    }
}

void RoutingManager::registerQmlType(const QmlModule& module)
{
    // The routers reach the object through addDevice(), which QML cannot call, so QML uses an
    // existing instance and makes none.
    module.uncreatable<RoutingManager>("RoutingManager");
}
