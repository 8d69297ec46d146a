#pragma once
// The deck-control system on one channel built over fake record and playback sides, whose
// serial line is one end of a pseudo-terminal pair as prefs.ini names it; and controllers that
// come and go over loopback TCP as automation systems make them, one connection a command: an
// AMP connection that asks the clip count of a clip database of the rig's own, and a VDCP
// controller that opens and closes the channel's play port. The deck-control suite counts the
// open files over a thousand of them, the endurance benchmark over ten thousand.

#include "AmpPeer.h"
#include "PtyPair.h"
#include "VdcpFakes.h"
#include "VdcpTcpPeer.h"
#include "../qtui/ChannelSidesFake.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include "deckctrl/TessarayDeckCtrlSystem.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "library/TessarayDriveDB.h"
#include "output/NoOutputStreamer.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/RemoteCtrlSettings.h"
#include "utils/Prefs.h"

#include <QGuiApplication>
#include <QString>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

inline const VdcpBytes kOpenPlayPort = {0x02, 0x04, 0x30, 0x01, 0x01, 0x00, 0xCE};
inline const VdcpBytes kOpened = {0x02, 0x03, 0x30, 0x81, 0x01, 0x4E};
inline const VdcpBytes kClosePlayPort = {0x02, 0x03, 0x20, 0x21, 0x01, 0xBE};

// A port on 127.0.0.1 that nothing listens on now.
inline uint16_t unusedLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

inline size_t openFiles()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return size_t(std::distance(begin(entries), end(entries)));
}

// A channel whose serial line is one end of a pseudo-terminal pair, as prefs.ini names it.
struct ChannelOnALine {
    ChannelOnALine()
    {
        ensureQtApplication<QGuiApplication>();
        initEnumNameTables();
        channel = std::make_unique<ChannelUIManager>(ChannelUIManager::Single, &source, &output, nullptr, nullptr,
                                                     nullptr, 0, nullptr);
        channel->setCaptureSide(&fake);
        channel->setPlaybackSide(&fake.playback);
        channel->setProjectId(channel->projectId());
        writePrefsValue(("com_device_" + std::to_string(channel->comPort())).c_str(),
                        QString::fromStdString(line.path()));
    }
    RemoteCtrlSettings& remote() const { return *channel->channelSettings()->remoteCtrl(); }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TessaraySignalGeneratorSrc source{0, 0};
    NoOutputStreamer output{0, 0, 0, 0};
    ChannelSidesFake fake;
    PtyPair line;
    std::unique_ptr<ChannelUIManager> channel;
};

// The channel serves AMP and, its line having no role, VDCP over TCP.
class LoopbackControllers {
public:
    // The replies of one AMP connection (the bind, then no clip) and of one VDCP controller.
    static inline const std::string kAmpReplies = "1001\n822600020000";
    static inline const VdcpBytes kVdcpReplies = [] {
        VdcpBytes replies = kOpened;
        replies.insert(replies.end(), kVdcpAck.begin(), kVdcpAck.end());
        return replies;
    }();

    LoopbackControllers()
    {
        writePrefsValue("vdcp_tcp_port_base", QString::number(m_vdcpPort));
        writePrefsValue("amp_listen_address", "127.0.0.1");
        m_rig.remote().setRs422Mode(RemoteCtrlSettings::Off);
        m_rig.remote().setTcpIpMode(RemoteCtrlSettings::SlaveVdcp);
        if (!m_database.open(m_rig.folder / "tessaray.db"))
            return;
        m_decks = std::make_unique<TessarayDeckCtrlSystem>(&m_database, 1, 0, 0);
        m_decks->startComChannel(m_rig.channel.get(), m_rig.channel->comPort());
        m_decks->startTcpControl({m_rig.channel.get()});
        m_decks->enableTcpDevices();
        m_started = m_decks->startTcpListener();
    }
    ~LoopbackControllers()
    {
        if (!m_decks)
            return;
        m_decks->stopTcpControl();
        m_decks->shutdown();
    }
    LoopbackControllers(const LoopbackControllers&) = delete;
    LoopbackControllers& operator=(const LoopbackControllers&) = delete;

    bool started() const { return m_started; }

    // What the server answered a connection that binds, asks the clip count and goes.
    std::string ampConnection() const
    {
        const AmpPeer controller(m_decks->ampPort());
        std::string replies = controller.bind();
        if (controller.send("CMDS0004A026\n"))
            replies += controller.read(kAmpReplies.size() - replies.size());
        return replies;
    }

    // What the port answered a controller that opens the play port, closes it and goes.
    VdcpBytes vdcpCycle() const
    {
        const VdcpTcpPeer controller(m_vdcpPort);
        VdcpBytes replies;
        if (controller.send(kOpenPlayPort))
            replies = controller.receive(kOpened.size());
        if (controller.send(kClosePlayPort)) {
            const VdcpBytes closed = controller.receive(kVdcpAck.size());
            replies.insert(replies.end(), closed.begin(), closed.end());
        }
        return replies;
    }

private:
    ChannelOnALine m_rig;
    const uint16_t m_vdcpPort = unusedLoopbackPort();
    TessarayDriveDB m_database;
    std::unique_ptr<TessarayDeckCtrlSystem> m_decks;
    bool m_started = false;
};
