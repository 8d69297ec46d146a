#pragma once
// The GPS receiver: a thread named "Garmin" that finds the receiver, opens a session with it and
// asks it for positions for as long as it answers, keeping the process-wide GPS position
// (utils/GpsPosition.h) current. A receiver that stops answering is closed and searched for
// again; stop() (and the destructor) ends the thread.

#include "base/TessarayResult.h"
#include "base/TessarayThread.h"
#include "system/GarminPacket.h"
#include "system/GarminTransport.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What one position request returns: the satellite data and the position record.
struct GarminReading {
    std::array<uint8_t, kGarminSatelliteDataSize> satellites{};
    GarminPositionRecord position;
};

class GarminReceiver {
public:
    explicit GarminReceiver(std::unique_ptr<GarminTransport> transport);
    ~GarminReceiver();
    GarminReceiver(const GarminReceiver&) = delete;
    GarminReceiver& operator=(const GarminReceiver&) = delete;

    // Called on the thread with true each time a receiver has been opened and with false when
    // an open one is lost. Set before the thread starts.
    void setGpsPositionCallback(std::function<void(bool)> callback);
    // TSY_E_FAIL when the thread cannot be started or already runs.
    TessarayResult startGarminThread();
    // Asks the thread to end and waits for it.
    void stop();
    bool isGpsConnected() const { return m_connected.load(); }

    // One attempt to find and open the receiver and start its session; true when it is open.
    bool openGps();
    // One packet; none when the receiver stopped answering (it is closed then). Damaged
    // packets are logged and skipped.
    std::optional<GarminPacket> receiveGpsPacket();
    // Asks for a position until the receiver answers with the satellite and position pair;
    // none when the receiver was lost or stop() was called.
    std::optional<GarminReading> readGpsPosition();

private:
    static void threadEntry(void* self);
    void gpsThreadMain();
    void sendPacket(const GarminPacket& packet);
    void loseReceiver();
    // Waits up to 100 ms or until stop(); false once stop() was called.
    bool pause();
    bool stopping() const { return m_stop.load(); }

    std::unique_ptr<GarminTransport> m_transport;
    std::function<void(bool)> m_callback;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_stop{false};
    uint32_t m_usbPacketSize = 0;
    // Whether the callback was told of the open receiver, so that only a told opening is
    // followed by news of its loss.
    bool m_announced = false;
    bool m_notFoundLogged = false;
    bool m_plugInLogged = false;
    bool m_openFailureLogged = false;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    TessarayThreadHandle m_thread;
};
