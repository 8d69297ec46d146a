#pragma once
// The deck-control system: the one object that lets edit controllers and automation drive the
// channels. Every channel gets an emulated deck for its serial line, with a 9-pin slave
// listener on the line's device that runs while the channel's RS-422 mode is slave, and VDCP
// ports on the line (RS-422 mode slave-vdcp) and on its TCP port (RS-422 mode off, TCP/IP mode
// slave-vdcp); every channel also gets an emulated deck served over TCP by the AMP server.
// Listener, connection and reader threads only queue commands on a deck or a VDCP signal port;
// a 5 ms timer on the interface thread runs them. The RS-422 switch box on
// COM 8, when it answered at the system's construction, gets each channel's port (channel index
// + 1) set to the pinout of the channel's role whenever that role is applied. Everything here
// runs on the interface thread.
//
// A channel whose RS-422 mode is master drives an external deck instead: its record holds a
// deck-control master on the line's device, started while that mode holds. The master reports
// to the callback that the callback source gives for the channel when the record is built (the
// channel's remote controller), or to no one.
//
// The start-up builds the system, hands it to the UI manager (which starts each channel's line
// as it adds the channel, and again when its COM port changes), then calls startTcpControl,
// enableTcpDevices and startTcpListener; after the event loop, stopTcpControl and shutdown.

#include "deckctrl/TessarayRS422MasterSlaveSelect.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ChannelUIManager;
class TessarayAmpServerTcpListener;
class TessarayCtrlDevice;
class TessarayDeckCtrlMaster;
class TessarayDeckCtrlMasterCallback;
class TessarayDeckCtrlRS422Listener;
class TessarayDriveDB;
class TessarayVdcpPortMgr;
class TessarayVdcpPortMgrImpl;
class TessarayVdcpSlaveCommPort;

class TessarayDeckCtrlSystem : public QObject {
    Q_OBJECT
public:
    // `driveDb` (not owned) is the clip database the emulated decks read; the two option bytes
    // go unchanged to every VDCP signal port (the start-up passes 1 and 0). The AMP server
    // listens on `ampPort` (0: a free port, as the tests ask). Probes the switch box at once.
    TessarayDeckCtrlSystem(TessarayDriveDB* driveDb, uint8_t vdcpOption0, uint8_t vdcpOption1,
                           uint16_t ampPort = 3811);
    ~TessarayDeckCtrlSystem() override;

    // Builds, or builds again, the deck of the channel's serial line on COM `comPort` and starts
    // it as the channel's RS-422 mode says; a record built before is stopped first.
    void startComChannel(ChannelUIManager* channel, uint32_t comPort);
    // `channels` in channel order. An empty list logs that TCP control is not enabled.
    void startTcpControl(const std::vector<ChannelUIManager*>& channels);
    // Enables every emulated deck served over TCP.
    void enableTcpDevices();
    // Starts the polling timer and the AMP TCP server when there is one; false when there is none.
    bool startTcpListener();
    // The channel's preroll (seconds) reaches its serial deck while that deck is a slave, and
    // the external deck while the channel is its master.
    void onPrerollChanged(size_t channelIndex, uint32_t preroll);
    // The master of the channel's record (running or not), null when the channel has none.
    std::shared_ptr<TessarayDeckCtrlMaster> getMaster(size_t channelIndex) const;

    // Where a channel's master sends its reports: asked once each time the channel's record is
    // built; null (or no source) means no one. The callback must outlive the master's runs,
    // which end at the latest with stopTcpControl or with the system.
    using MasterCallbackSource = std::function<TessarayDeckCtrlMasterCallback*(ChannelUIManager& channel)>;
    void setMasterCallbackSource(MasterCallbackSource source) { m_masterCallbackSource = std::move(source); }
    // Stops each channel's serial deck and then the TCP server, when there is one.
    void stopTcpControl();
    // Disables every emulated deck, then closes the switch box.
    void shutdown();

    // The port the AMP server listens on, once started.
    uint16_t ampPort() const;

    TessarayDriveDB* driveDb() const { return m_driveDb; }
    uint8_t vdcpOption(size_t index) const { return m_vdcpOptions[index]; }

public slots:
    // Each channel's mode change: a record whose modes changed is stopped and started again.
    void onRs422ModeChanged();
    // The project's deck emulation reaches every record's deck, or that of one channel.
    void onDeckEmulationModeChanged();
    void onDeckEmulationModeChangedByChannel(size_t index);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct DeckCtrlChannel;
    using VdcpCommPortMaker = std::function<std::shared_ptr<TessarayVdcpSlaveCommPort>(TessarayVdcpPortMgr*)>;

    // The command port `makeCommPort` makes for the manager, and the channel's record port (when
    // it has a record side) and play port (when it has a playback side).
    std::unique_ptr<TessarayVdcpPortMgrImpl> makeVdcpPorts(DeckCtrlChannel& record,
                                                           const VdcpCommPortMaker& makeCommPort);

    void applyDeckEmulation(DeckCtrlChannel& record);
    // The switch-box port of the record's channel gets the pinout of its RS-422 role, when the
    // box is there.
    void applyPinout(const DeckCtrlChannel& record);

    TessarayDriveDB* m_driveDb;
    uint8_t m_vdcpOptions[2];
    uint16_t m_ampPort;
    std::map<size_t, std::unique_ptr<DeckCtrlChannel>> m_channels;
    std::vector<std::shared_ptr<TessarayCtrlDevice>> m_tcpDevices;
    std::shared_ptr<TessarayAmpServerTcpListener> m_tcpListener;
    int m_timerId = 0;
    MasterCallbackSource m_masterCallbackSource;
    TessarayRS422MasterSlaveSelect m_switchBox;
};
