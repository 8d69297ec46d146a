#pragma once
// Finds the SDI cards at start-up and owns the resulting devices for the life of the program.
// The start-up runs the three scans once, on its own thread, in the order AJA, Bluefish444,
// DeckLink, ignoring their results; devices keep the order in which the scans add them.

#include "videoio/TessarayVideoIODevice.h"

#include <memory>
#include <vector>

class VideoIOManager {
public:
    VideoIOManager() = default;
    // Deletes every device.
    ~VideoIOManager();
    VideoIOManager(const VideoIOManager&) = delete;
    VideoIOManager& operator=(const VideoIOManager&) = delete;

    bool scanAJA();
    // Lays the Bluefish444 cards out as devices (BluefishLayout.h) and then opens every device
    // in the list, the AJA devices included.
    bool scanBluefish();
    // One device per DeckLink interface the card library lists, opened at once, numbered after
    // the devices already in the list. A device that does not open ends the scan.
    bool scanDeckLink();

    // Throws std::invalid_argument for null.
    void addDevice(std::unique_ptr<TessarayVideoIODevice> device);
    // Throws std::out_of_range past the end.
    TessarayVideoIODevice& device(size_t index) const;
    size_t deviceCount() const { return m_devices.size(); }
    // "%d video i/o device(s) found!" and one line per device.
    void logDevices() const;

private:
    std::vector<std::unique_ptr<TessarayVideoIODevice>> m_devices;
};
