#include "deckctrl/TessarayDeckCtrlSystem.h"

#include "base/TessarayDbg.h"
#include "deckctrl/ComDevicePath.h"
#include "deckctrl/DeckChannelImpl.h"
#include "deckctrl/TessarayAmpCmdHandler.h"
#include "deckctrl/TessarayAmpServerTcpListener.h"
#include "deckctrl/TessarayCtrlDevice.h"
#include "deckctrl/TessarayDeckCtrlMaster.h"
#include "deckctrl/TessarayDeckCtrlRS422Master.h"
#include "deckctrl/TessarayDeckCtrlRS422Listener.h"
#include "deckctrl/TessarayVdcpPortMgrImpl.h"
#include "deckctrl/TessarayVdcpSlaveSerialPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalInputPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalOutputPort.h"
#include "deckctrl/TessarayVdcpSlaveTcpPort.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DeckEmulationSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/TessarayTimecode.h"

#include <QTimerEvent>

#include <string>

namespace {

constexpr int kPollMs = 5;

// The COM port of the RS-422 switch box.
constexpr int kSwitchBoxCom = 8;

// The 9-pin device type of the deck the channel's project emulates.
int deckEmulationOf(const ChannelUIManager& channel)
{
    return channel.projectSettingsObject()->deckEmulationModeSettings()->current();
}

TessarayTimecodeValue prerollTimecode(uint32_t seconds)
{
    TessarayTimecodeValue preroll;
    preroll.seconds = int32_t(seconds);
    return preroll;
}

} // namespace

// One channel's deck control: the emulated deck of its serial line with the 9-pin slave listener
// on the line, the master that drives an external deck over the same line, and its VDCP ports, one set on the line and one on the channel's TCP port, each
// with the channel's record and play ports. At most one role runs on the line, as the RS-422
// mode says; VDCP over TCP runs only while the line has no role and the TCP/IP mode asks for
// it. The deck is disabled before the listener stops, and the VDCP signal ports let their
// readers go before those stop, which wakes a reader thread that waits for a command only this
// (the interface) thread would run, so that stopping never waits for itself.
struct TessarayDeckCtrlSystem::DeckCtrlChannel {
    ChannelUIManager* channel = nullptr;
    uint32_t comPort = 0;
    // The device the line's listener, master and VDCP port were built on.
    std::string portName;
    int rs422Mode = RemoteCtrlSettings::Off;
    int tcpIpMode = RemoteCtrlSettings::Off;
    std::shared_ptr<TessarayCtrlDevice> ctrlDevice;
    std::shared_ptr<TessarayDeckCtrlRS422Listener> listener;
    std::shared_ptr<TessarayDeckCtrlMaster> master;
    // The channel as the VDCP signal ports see it; it outlives both managers, whose ports use it.
    std::unique_ptr<DeckChannel> vdcpChannel;
    std::unique_ptr<TessarayVdcpPortMgrImpl> vdcpSerial;
    std::unique_ptr<TessarayVdcpPortMgrImpl> vdcpTcp;

    bool started = false;

    bool servesVdcpOverTcp() const
    {
        return rs422Mode == RemoteCtrlSettings::Off && tcpIpMode == RemoteCtrlSettings::SlaveVdcp;
    }
    void start()
    {
        if (rs422Mode == RemoteCtrlSettings::Slave) {
            ctrlDevice->enable();
            listener->start();
        } else if (rs422Mode == RemoteCtrlSettings::Master) {
            master->start();
        } else if (rs422Mode == RemoteCtrlSettings::SlaveVdcp) {
            vdcpSerial->startAll();
        } else if (servesVdcpOverTcp()) {
            vdcpTcp->startAll();
        } else {
            return;
        }
        started = true;
    }
    // Once: the end of the run stops every record, and the system's end again.
    void stop()
    {
        if (!started)
            return;
        if (rs422Mode == RemoteCtrlSettings::Slave) {
            ctrlDevice->disable();
            listener->stop(false);
        } else if (rs422Mode == RemoteCtrlSettings::Master) {
            master->stop();
        } else if (rs422Mode == RemoteCtrlSettings::SlaveVdcp) {
            vdcpSerial->stopAll();
        } else if (servesVdcpOverTcp()) {
            vdcpTcp->stopAll();
        }
        started = false;
    }
    // Runs what the role's reader threads queued.
    void tick()
    {
        if (rs422Mode == RemoteCtrlSettings::Slave)
            ctrlDevice->tick();
        else if (rs422Mode == RemoteCtrlSettings::SlaveVdcp)
            vdcpSerial->pollPorts();
        if (tcpIpMode == RemoteCtrlSettings::SlaveVdcp)
            vdcpTcp->pollPorts();
    }
};

TessarayDeckCtrlSystem::TessarayDeckCtrlSystem(TessarayDriveDB* driveDb, uint8_t vdcpOption0, uint8_t vdcpOption1,
                                               uint16_t ampPort)
    : m_driveDb(driveDb),
      m_vdcpOptions{vdcpOption0, vdcpOption1},
      m_ampPort(ampPort),
      m_switchBox(comDevicePath(kSwitchBoxCom))
{
    // A box that is absent or silent is logged by the box and stays closed.
    m_switchBox.open();
}

// Whatever still runs stops before the decks go.
TessarayDeckCtrlSystem::~TessarayDeckCtrlSystem()
{
    for (auto& [index, record] : m_channels)
        record->stop();
    if (m_tcpListener) {
        for (const auto& device : m_tcpDevices)
            device->disable();
        m_tcpListener->stop(false);
    }
}

void TessarayDeckCtrlSystem::startComChannel(ChannelUIManager* channel, uint32_t comPort)
{
    if (!channel)
        return;
    const auto index = size_t(channel->number());
    TSY_LOG("Deck System: enabling deck control for channel %d over COM%d", int(index), int(comPort));
    auto record = std::make_unique<DeckCtrlChannel>();
    record->channel = channel;
    record->comPort = comPort;
    const RemoteCtrlSettings* remote = channel->channelSettings()->remoteCtrl();
    record->rs422Mode = remote->rs422Mode();
    record->tcpIpMode = remote->tcpIpMode();
    record->ctrlDevice = std::make_shared<TessarayCtrlDevice>(channel, m_driveDb, TessarayCtrlDevice::SerialInterface);
    const std::string portName = comDevicePath(int(comPort));
    record->portName = portName;
    TessarayDeckCtrlMasterCallback* const callback = m_masterCallbackSource ? m_masterCallbackSource(*channel) : nullptr;
    record->master = std::make_shared<TessarayDeckCtrlMaster>(
        index, std::make_shared<TessarayDeckCtrlRS422Master>(portName), callback);
    record->listener = std::make_shared<TessarayDeckCtrlRS422Listener>(record->ctrlDevice.get(), portName,
                                                                        ampCmdHandlerFactory());
    record->vdcpChannel = makeDeckChannel(*channel);
    record->vdcpSerial = makeVdcpPorts(*record, [&](TessarayVdcpPortMgr* manager) {
        return std::make_shared<TessarayVdcpSlaveSerialPort>(manager, m_driveDb, portName);
    });
    record->vdcpTcp = makeVdcpPorts(*record, [&](TessarayVdcpPortMgr* manager) {
        return std::make_shared<TessarayVdcpSlaveTcpPort>(manager, m_driveDb,
                                                          TessarayVdcpSlaveTcpPort::portOfChannel(int(index)));
    });
    if (const auto old = m_channels.find(index); old != m_channels.end()) {
        old->second->stop();
        old->second->ctrlDevice->disable();
    }
    DeckCtrlChannel& added = *(m_channels[index] = std::move(record));
    added.ctrlDevice->enable();
    added.ctrlDevice->prerollTimePreset(prerollTimecode(channel->channelSettings()->preroll()));
    applyPinout(added);
    added.start();

    connect(channel, &ChannelUIManager::rs422ModeChanged, this, &TessarayDeckCtrlSystem::onRs422ModeChanged,
            Qt::UniqueConnection);
}

std::unique_ptr<TessarayVdcpPortMgrImpl> TessarayDeckCtrlSystem::makeVdcpPorts(DeckCtrlChannel& record,
                                                                            const VdcpCommPortMaker& makeCommPort)
{
    auto manager = std::make_unique<TessarayVdcpPortMgrImpl>();
    manager->addCommPort(makeCommPort(manager.get()));
    const int index = record.channel->number();
    if (record.channel->captureManager())
        manager->addSignalPort(-(index + 1),
                               std::make_shared<TessarayVdcpSlaveSignalInputPort>(*record.vdcpChannel, index));
    if (record.channel->playback())
        manager->addSignalPort(index + 1, std::make_shared<TessarayVdcpSlaveSignalOutputPort>(*record.vdcpChannel,
                                                                                               m_driveDb, index));
    return manager;
}

void TessarayDeckCtrlSystem::startTcpControl(const std::vector<ChannelUIManager*>& channels)
{
    if (channels.empty()) {
        TSY_LOG("Deck System: no channels, TCP control not enabled");
        return;
    }
    TSY_LOG("Deck System: enabling deck control over TCP");
    std::vector<TessarayAmpDevice*> decks;
    for (ChannelUIManager* channel : channels) {
        m_tcpDevices.push_back(std::make_shared<TessarayCtrlDevice>(channel, m_driveDb, TessarayCtrlDevice::TcpInterface));
        decks.push_back(m_tcpDevices.back().get());
    }
    m_tcpListener = std::make_shared<TessarayAmpServerTcpListener>(decks, ampCmdHandlerFactory(), m_ampPort);
}

void TessarayDeckCtrlSystem::enableTcpDevices()
{
    for (const auto& device : m_tcpDevices)
        device->enable();
}

bool TessarayDeckCtrlSystem::startTcpListener()
{
    if (!m_tcpListener)
        return false;
    m_timerId = startTimer(kPollMs, Qt::PreciseTimer);
    m_tcpListener->start();
    return true;
}

uint16_t TessarayDeckCtrlSystem::ampPort() const { return m_tcpListener ? m_tcpListener->boundPort() : 0; }

void TessarayDeckCtrlSystem::onPrerollChanged(size_t channelIndex, uint32_t preroll)
{
    const auto found = m_channels.find(channelIndex);
    if (found == m_channels.end())
        return;
    DeckCtrlChannel& record = *found->second;
    if (record.rs422Mode == RemoteCtrlSettings::Slave) {
        record.ctrlDevice->prerollTimePreset(prerollTimecode(preroll));
        record.ctrlDevice->tick();
    } else if (record.rs422Mode == RemoteCtrlSettings::Master) {
        record.master->setPrerollTime(uint16_t(preroll));
    }
}

std::shared_ptr<TessarayDeckCtrlMaster> TessarayDeckCtrlSystem::getMaster(size_t channelIndex) const
{
    const auto found = m_channels.find(channelIndex);
    return found == m_channels.end() ? nullptr : found->second->master;
}

// The TCP decks are disabled before the server stops, for the same reason as a serial record's.
void TessarayDeckCtrlSystem::stopTcpControl()
{
    if (!m_tcpListener)
        return;
    for (auto& [index, record] : m_channels)
        record->stop();
    for (const auto& device : m_tcpDevices)
        device->disable();
    m_tcpListener->stop(false);
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void TessarayDeckCtrlSystem::shutdown()
{
    for (auto& [index, record] : m_channels)
        record->ctrlDevice->disable();
    for (const auto& device : m_tcpDevices)
        device->disable();
    m_switchBox.close();
}

void TessarayDeckCtrlSystem::onRs422ModeChanged()
{
    for (auto& [index, record] : m_channels) {
        const RemoteCtrlSettings* remote = record->channel->channelSettings()->remoteCtrl();
        if (remote->rs422Mode() == record->rs422Mode && remote->tcpIpMode() == record->tcpIpMode)
            continue;
        // A device that prefs.ini names for the COM port since the line was set up, such as a
        // pseudo-terminal made while the program runs, is taken up: the line is built anew on
        // it, as after a change of COM port. The record is replaced, not added.
        if (comDevicePath(int(record->comPort)) != record->portName) {
            startComChannel(record->channel, record->comPort);
            continue;
        }
        record->stop();
        record->rs422Mode = remote->rs422Mode();
        record->tcpIpMode = remote->tcpIpMode();
        applyPinout(*record);
        record->start();
    }
}

void TessarayDeckCtrlSystem::onDeckEmulationModeChanged()
{
    for (auto& [index, record] : m_channels)
        applyDeckEmulation(*record);
}

void TessarayDeckCtrlSystem::onDeckEmulationModeChangedByChannel(size_t index)
{
    if (const auto found = m_channels.find(index); found != m_channels.end())
        applyDeckEmulation(*found->second);
}

void TessarayDeckCtrlSystem::applyDeckEmulation(DeckCtrlChannel& record)
{
    record.stop();
    const int code = deckEmulationOf(*record.channel);
    const uint8_t deviceType[2] = {uint8_t(code >> 8), uint8_t(code & 0xFF)};
    record.ctrlDevice->setDeviceType(deviceType);
    record.start();
}

// Every role but master (off included) takes the slave pinout. The box's answer is only logged.
void TessarayDeckCtrlSystem::applyPinout(const DeckCtrlChannel& record)
{
    if (m_switchBox.isOpen())
        m_switchBox.setPinout(unsigned(record.channel->number()) + 1, record.rs422Mode != RemoteCtrlSettings::Master);
}

// Runs on the interface thread what the listener, connection and VDCP reader threads queued.
void TessarayDeckCtrlSystem::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return QObject::timerEvent(event);
    for (auto& [index, record] : m_channels)
        record->tick();
    for (const auto& device : m_tcpDevices)
        device->tick();
}
