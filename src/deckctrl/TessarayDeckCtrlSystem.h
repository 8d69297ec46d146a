#pragma once
// The deck-control system, which the start-up builds, starts and stops in the order it will keep
// once the emulated decks exist. It has no emulated decks yet, so it opens no serial line and no
// TCP port, and the AMP TCP server never starts.

#include <QObject>

#include <cstdint>
#include <vector>

class ChannelUIManager;
class TessarayDriveDB;

class TessarayDeckCtrlSystem : public QObject {
    Q_OBJECT
public:
    // `driveDb` (not owned) is the clip database the emulated decks will read; the two option
    // bytes go unchanged to every VDCP signal port (the start-up passes 1 and 0).
    TessarayDeckCtrlSystem(TessarayDriveDB* driveDb, uint8_t vdcpOption0, uint8_t vdcpOption1);
    ~TessarayDeckCtrlSystem() override;

    // `channels` in channel order. An empty list logs that TCP control is not enabled.
    void startTcpControl(const std::vector<ChannelUIManager*>& channels);
    // Enables every emulated deck served over TCP.
    void enableTcpDevices();
    // Starts the AMP TCP server and its polling timer when there is one; false when there is none.
    bool startTcpListener();
    // Stops each channel's deck control and then the TCP server, when there is one.
    void stopTcpControl();
    // Disables every emulated deck.
    void shutdown();

    TessarayDriveDB* driveDb() const { return m_driveDb; }
    uint8_t vdcpOption(size_t index) const { return m_vdcpOptions[index]; }

private:
    TessarayDriveDB* m_driveDb;
    uint8_t m_vdcpOptions[2];
};
