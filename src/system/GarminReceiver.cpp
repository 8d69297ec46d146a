/*
 * Keeps the GPS position current from one thread, which alternates between searching for a
 * receiver and asking it for positions. gpsThreadMain calls openGps until a session stands, then
 * readGpsPosition, which builds each reading from packets delivered by receiveGpsPacket. A failed
 * read clears m_connected through loseReceiver, and the empty results passed back up return the
 * thread to the search. m_stop and m_connected are atomic because they are also used from outside
 * the thread.
 */
#include "system/GarminReceiver.h"

#include "base/TessarayDbg.h"
#include "utils/GpsPosition.h"
#include "utils/Prefs.h"

#include <chrono>
#include <numbers>

namespace {

constexpr size_t kGarminChunkSize = 64;
// A bulk packet has to fit one read: 4096 bytes leave 4084 for data after the header.
constexpr size_t kGarminBulkReadSize = 4096;
// A receiver that keeps filling whole chunks past this is sending garbage, not a packet.
constexpr size_t kGarminLargestPacket = kGarminHeaderSize + 0x10000;
constexpr auto kGarminSearchInterval = std::chrono::milliseconds(100);

float garminDegrees(double radians)
{
    return float(radians * 180.0 / std::numbers::pi);
}

void logGarminFix(const GarminPositionRecord& p)
{
    TSY_LOG("lat: %lf  lon: %f alt: %f  fix: %d\n", double(garminDegrees(p.latitude)), double(garminDegrees(p.longitude)),
            double(p.altitude), int(p.fix));
    TSY_LOG("lon_vel: %f  lat_vel: %f ", double(p.eastVelocity), double(p.northVelocity));
    TSY_LOG("pos err (m): %f  horiz: %f  vert: %f", double(p.positionError), double(p.horizontalError),
            double(p.verticalError));
    TSY_LOG("time of week: %f mean sea level %f,  days since 31dec89: %d", p.timeOfWeek,
            double(p.meanSeaLevelHeight), int(p.days));
}

} // namespace

GarminReceiver::GarminReceiver(std::unique_ptr<GarminTransport> transport) : m_transport(std::move(transport)) {}

GarminReceiver::~GarminReceiver()
{
    // The thread uses the transport, so it has to end before the transport is closed.
    stop();
    if (m_connected)
        m_transport->close();
}

void GarminReceiver::setGpsPositionCallback(std::function<void(bool)> callback)
{
    m_callback = std::move(callback);
}

TessarayResult GarminReceiver::startGarminThread()
{
    if (m_thread)
        return TSY_E_FAIL;
    // Cleared before the thread starts, as its first act is to test this flag.
    m_stop = false;
    // The leading :: picks the free function; without it the name would mean this method.
    m_thread = ::startGarminThread("Garmin", &GarminReceiver::threadEntry, this);
    return m_thread ? TSY_OK : TSY_E_FAIL;
}

void GarminReceiver::stop()
{
    {
        // Setting the flag under the lock keeps it from falling between pause()'s test and its
        // sleep, where the notification would be missed and the full 100 ms waited.
        const std::lock_guard hold(m_wakeLock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void GarminReceiver::threadEntry(void* self)
{
    static_cast<GarminReceiver*>(self)->gpsThreadMain();
}

bool GarminReceiver::pause()
{
    std::unique_lock hold(m_wakeLock);
    // wait_for returns the value of stopping(), so a plain timeout gives true and a stop gives
    // false.
    return !m_wake.wait_for(hold, kGarminSearchInterval, [this] { return stopping(); });
}

void GarminReceiver::sendPacket(const GarminPacket& packet)
{
    const std::vector<uint8_t> bytes = encodeGarminPacket(packet);
    // The receiver takes a write that fills its last USB packet exactly as unfinished until
    // an empty write follows.
    m_transport->write(bytes.data(), bytes.size());
    // With 64-byte USB packets, the 13 bytes of a session start need no empty write, while 51 data
    // bytes make 64 and do. The test for 0 avoids a division by zero.
    if (m_usbPacketSize != 0 && bytes.size() % m_usbPacketSize == 0)
        m_transport->write(bytes.data(), 0);
}

void GarminReceiver::loseReceiver()
{
    if (!m_connected)
        return;
    TSY_LOG("garmin: receiver lost, searching again");
    m_transport->close();
    m_connected = false;
    // A receiver lost during the session handshake was never announced, so its loss stays silent.
    if (m_announced && m_callback)
        m_callback(false);
    m_announced = false;
}

bool GarminReceiver::openGps()
{
    switch (m_transport->open()) {
    case GarminTransport::OpenResult::NotFound:
        // Nothing clears this flag, so the line appears once in the object's life; the flag for
        // refusals is cleared by the next successful opening.
        if (!m_notFoundLogged) {
            TSY_LOG("couldn't find garmin (no more items)");
            m_notFoundLogged = true;
        }
        return false;
    case GarminTransport::OpenResult::OpenFailed:
        // Once for each spell of refusals, not ten times a second while it lasts.
        if (!m_openFailureLogged) {
            TSY_LOG("CreateFile USB: failed \n \n");
            m_openFailureLogged = true;
        }
        return false;
    case GarminTransport::OpenResult::Opened:
        break;
    }
    m_openFailureLogged = false;
    // Set before the handshake, because receiveGpsPacket reads only while connected and
    // loseReceiver closes only then. The packet size likewise has to be known before the first
    // sendPacket.
    m_connected = true;
    m_usbPacketSize = m_transport->packetSize();
    sendPacket({kGarminUsbLayer, kGarminStartSession, {}});
    for (;;) {
        const std::optional<GarminPacket> packet = receiveGpsPacket();
        if (!packet)
            return false;
        if (packet->type == kGarminUsbLayer && packet->id == kGarminSessionStarted)
            break;
        // A stop leaves the receiver open with the session unfinished; gpsThreadMain tests for it
        // before announcing anything, and the destructor closes the transport.
        if (stopping())
            return true;
    }
    sendPacket(garminCommandPacket(kGarminCommandNone));
    return true;
}

std::optional<GarminPacket> GarminReceiver::receiveGpsPacket()
{
    while (m_connected && !stopping()) {
        std::vector<uint8_t> bytes;
        int count = 0;
        // Gathers chunks until one is shorter than 64 bytes. The limit of 65548 bytes is tested
        // after each chunk, so endless full chunks stop at 1025 of them, 65600 bytes.
        do {
            uint8_t chunk[kGarminChunkSize];
            count = m_transport->asyncRead(chunk, sizeof chunk);
            if (count < 0) {
                loseReceiver();
                return std::nullopt;
            }
            bytes.insert(bytes.end(), chunk, chunk + count);
        } while (count == int(kGarminChunkSize) && bytes.size() < kGarminLargestPacket);
        std::optional<GarminPacket> packet = decodeGarminPacket(bytes.data(), bytes.size());
        // This packet is only a notice; the packet itself waits in the bulk pipe and replaces it.
        if (packet && packet->type == kGarminUsbLayer && packet->id == kGarminDataAvailable) {
            std::vector<uint8_t> bulk(kGarminBulkReadSize);
            count = m_transport->bulkRead(bulk.data(), bulk.size());
            if (count < 0) {
                loseReceiver();
                return std::nullopt;
            }
            packet = decodeGarminPacket(bulk.data(), size_t(count));
        }
        if (packet)
            return packet;
        // No bytes at all means silence, not damage: the loop waits 100 ms before it reads again,
        // so a quiet receiver does not keep the thread spinning.
        if (!bytes.empty())
            TSY_LOG("garmin: damaged packet of %zu bytes skipped", bytes.size());
        else if (!pause())
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<GarminReading> GarminReceiver::readGpsPosition()
{
    GarminReading reading;
    // Files a packet into its half of the reading and returns false when its data is too short.
    // Any id other than satellite data is taken for a position, so ids are checked before the
    // call.
    auto store = [&reading](const GarminPacket& packet) {
        if (packet.id == kGarminSatelliteData) {
            if (packet.data.size() < kGarminSatelliteDataSize)
                return false;
            std::copy_n(packet.data.begin(), kGarminSatelliteDataSize, reading.satellites.begin());
            return true;
        }
        const std::optional<GarminPositionRecord> record = decodeGarminPosition(packet.data);
        if (record)
            reading.position = *record;
        return record.has_value();
    };
    // Passes over USB-layer packets, which carry no answer to a position request.
    auto next = [this]() -> std::optional<GarminPacket> {
        for (;;) {
            std::optional<GarminPacket> packet = receiveGpsPacket();
            if (!packet || packet->type == kGarminApplicationLayer)
                return packet;
        }
    };
    while (!stopping()) {
        // Each continue below comes back here and sends a new request. A reading is returned only
        // when both halves were stored in the same pass, so halves of different passes never mix.
        sendPacket(garminCommandPacket(kGarminCommandStartPositionData));
        std::optional<GarminPacket> first = next();
        if (!first)
            return std::nullopt;
        if (first->id != kGarminPositionData && first->id != kGarminSatelliteData) {
            TSY_LOG("Packet Type is %i GETPvtData\n", int(first->id));
            continue;
        }
        if (!store(*first)) {
            TSY_LOG("garmin: short packet %d skipped", int(first->id));
            continue;
        }
        // The two halves may come in either order; after 51 the other has to be 114, and the
        // reverse. Two of the same kind start the request over.
        const uint16_t wanted = first->id == kGarminPositionData ? kGarminSatelliteData : kGarminPositionData;
        std::optional<GarminPacket> second = next();
        if (!second)
            return std::nullopt;
        if (second->id != wanted) {
            TSY_LOG("Packet Type is %i GetPVTData\n", int(second->id));
            continue;
        }
        if (store(*second))
            return reading;
        TSY_LOG("garmin: short packet %d skipped", int(second->id));
    }
    return std::nullopt;
}

void GarminReceiver::gpsThreadMain()
{
    while (!stopping()) {
        while (!m_connected) {
            if (openGps())
                break;
            if (!m_plugInLogged) {
                TSY_LOG("no garmin - plug in");
                m_plugInLogged = true;
            }
            if (!pause())
                return;
        }
        if (stopping())
            return;
        m_announced = true;
        if (m_callback)
            m_callback(true);
        // Ends when the receiver is lost or a stop is asked for; the outer loop then searches
        // again or finishes.
        while (const std::optional<GarminReading> reading = readGpsPosition()) {
            const GarminPositionRecord& p = reading->position;
            // Longitude goes before latitude here, both turned from radians into degrees.
            setGpsPosition({garminDegrees(p.longitude), garminDegrees(p.latitude), p.altitude, p.fix});
            if (readPrefsInt("gps_pf", 0) == 1)
                logGarminFix(p);
        }
    }
}
