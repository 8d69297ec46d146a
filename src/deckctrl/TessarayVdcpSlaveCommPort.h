#pragma once
// One VDCP control connection of a channel: the base of its serial and TCP transports, which
// fill in start, stop and the write. The transport's reader thread feeds every received chunk
// to runCmdProcSM; the port cuts frames out of it, answers each with ACK, NAK or a reply
// frame, and runs the command: it opens, selects and closes the channel's signal ports through
// the port manager, answers status and clip-ID requests from its own state and the clip
// database, and posts transport and cue commands to the selected signal port.
//
// Everything but construction runs on the reader thread, so the port's state needs no lock;
// only `status`, which the selected signal port writes from the main thread, has one. The clip
// database gives each thread that runs a statement a connection of its own, so the reader
// thread's lookups never touch another thread's connection. A clip ID from a peer is only ever
// looked up in the database, never opened as a path.

#include "deckctrl/TessarayVdcpPortStatus.h"
#include "deckctrl/VdcpFrameReceiver.h"
#include "deckctrl/VdcpPortCmd.h"
#include "utils/TYDbTakeInfo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TessarayDriveDB;
class TessarayVdcpPortMgr;
class TessarayVdcpSlaveSignalPort;

class TessarayVdcpSlaveCommPort {
public:
    // Neither is owned; `driveDb` may be null (no clips then).
    TessarayVdcpSlaveCommPort(TessarayVdcpPortMgr* portMgr, TessarayDriveDB* driveDb);
    virtual ~TessarayVdcpSlaveCommPort();
    TessarayVdcpSlaveCommPort(const TessarayVdcpSlaveCommPort&) = delete;
    TessarayVdcpSlaveCommPort& operator=(const TessarayVdcpSlaveCommPort&) = delete;

    // Open the transport and start its reader thread; stop it and close the transport.
    virtual bool start() = 0;
    virtual void stop(bool force) = 0;
    // The transport's write: true when every byte went out.
    virtual bool writeBuffer(const uint8_t* bytes, size_t length) = 0;

    // Feeds a received chunk (any length, 0 included). False when the last frame that ended in
    // it was refused with NAK or its answer could not be written, true otherwise: a TCP
    // transport then drops its controller.
    bool runCmdProcSM(const uint8_t* bytes, size_t length);

protected:
    // A controller has gone: closes every signal port this connection holds, as CLOSE PORT
    // does, so that one gone without closing them leaves none open for the next one, and ends
    // its ID list, so that the next one's ID NEXT goes on with no list of another's.
    void endController();

private:
    using Handler = bool (TessarayVdcpSlaveCommPort::*)(int key, bool extendedIds, const uint8_t* data,
                                                       unsigned length, std::vector<uint8_t>& reply);
    struct OpenPort {
        int handle = -1;
        std::shared_ptr<TessarayVdcpSlaveSignalPort> port;
    };

    bool dispatchCmd(const uint8_t* body, unsigned byteCount);
    // Frames the reply (CMD1, CMD2 and its data) and writes it in one call.
    bool sendReply(const std::vector<uint8_t>& reply);
    void setError(unsigned byte, uint8_t mask, bool set = true);
    const std::string& nameOf(int key) const;

    // Signal ports.
    bool procOpenPort(int key, bool extendedIds, const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);
    bool procSelectPort(int key, bool extendedIds, const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);
    bool procClosePort(int key, bool extendedIds, const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);
    bool procPortStatusRequest(int key, bool extendedIds, const uint8_t* data, unsigned length,
                               std::vector<uint8_t>& reply);
    bool procSignalPortCmd(int key, bool extendedIds, const uint8_t* data, unsigned length,
                           std::vector<uint8_t>& reply);
    // The open entry of the port the first data byte names (0 without data); null when not open.
    OpenPort* openPortOf(const uint8_t* data, unsigned length, int& port);
    void closeAllPorts();
    // Unselects the open port when it is selected and closes it; the entry is gone after.
    void closeOpenPort(int port, const OpenPort& open);
    // Fills the command from the frame's data; false when nothing is to be posted.
    bool readPortCmd(const uint8_t* data, unsigned length, bool extendedIds, VdcpPortCmd& command);
    void appendPosition(const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);

    // Clip IDs.
    bool procIdList(int key, bool extendedIds, const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);
    bool procIdNext(int key, bool extendedIds, const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);
    bool procIdSizeRequest(int key, bool extendedIds, const uint8_t* data, unsigned length,
                           std::vector<uint8_t>& reply);
    bool procIdRequest(int key, bool extendedIds, const uint8_t* data, unsigned length, std::vector<uint8_t>& reply);
    bool procIdsChangedList(int key, bool extendedIds, const uint8_t* data, unsigned length,
                            std::vector<uint8_t>& reply);
    void refreshIdList();
    void appendIdBatch(std::vector<uint8_t>& reply);
    // Leaves nothing for ID NEXT until the next extended ID LIST.
    void endIdWalk();
    // The take of a clip ID: from the ID list, else from the clip database.
    bool findTake(const std::string& id, TYDbTakeInfo& take);

    TessarayDriveDB* m_driveDb;
    TessarayVdcpPortMgr* m_portMgr;
    int8_t m_selectedPort = 0;
    std::map<int, OpenPort> m_openPorts;
    TessarayVdcpPortStatus m_status{0};
    VdcpFrameReceiver m_receiver;
    const std::map<int, std::string> m_cmdNames;
    const std::map<int, Handler> m_cmdHandlers;
    std::vector<std::string> m_idList;
    std::map<std::string, TYDbTakeInfo> m_idInfo;
    size_t m_idCursor = 0;
};
