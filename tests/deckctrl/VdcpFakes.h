#pragma once
// A VDCP command port whose transport is a byte vector, and the port manager and signal ports
// it talks to, recording what they are asked.

#include "deckctrl/TessarayVdcpPortMgr.h"
#include "deckctrl/TessarayVdcpSlaveCommPort.h"
#include "deckctrl/TessarayVdcpSlaveSignalPort.h"
#include "deckctrl/VdcpFields.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using VdcpBytes = std::vector<uint8_t>;

inline const VdcpBytes kVdcpAck = {0x04};
inline const VdcpBytes kVdcpNak = {0x05, 0x01};
inline const VdcpBytes kVdcpChecksumNak = {0x05, 0x04};

// STX, the count, the body and its checksum.
inline VdcpBytes vdcpFrame(const VdcpBytes& body)
{
    VdcpBytes frame = {vdcp::kStx, uint8_t(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(vdcp::checksum(body.data(), body.size()));
    return frame;
}

inline VdcpBytes vdcpJoined(const std::vector<VdcpBytes>& parts)
{
    VdcpBytes all;
    for (const VdcpBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An ID with its length byte, as extended frames carry it.
inline VdcpBytes vdcpExtendedId(const std::string& id)
{
    VdcpBytes bytes = {uint8_t(id.size())};
    bytes.insert(bytes.end(), id.begin(), id.end());
    return bytes;
}

class FakeVdcpSignalPort : public TessarayVdcpSlaveSignalPort {
public:
    int openHandle() override
    {
        calls.push_back("openHandle");
        return nextHandle++;
    }
    void closeHandle(int handle) override { calls.push_back("closeHandle " + std::to_string(handle)); }
    void poll() override { ++polls; }
    void postCmd(int handle, const VdcpPortCmd& command) override
    {
        posted.push_back(command);
        calls.push_back("post " + std::to_string(handle));
    }
    void select(int handle, TessarayVdcpPortStatus* status) override
    {
        selectedStatus = status;
        calls.push_back("select " + std::to_string(handle));
    }
    void unselect(int handle) override
    {
        selectedStatus = nullptr;
        calls.push_back("unselect " + std::to_string(handle));
    }
    void stop() override { calls.push_back("stop"); }
    void start() override { calls.push_back("start"); }
    std::string getActiveId() override { return activeId; }
    TessarayTimecode getRemainingTc() override { return remaining; }
    TessarayTimecode getElapsedTc() override { return elapsed; }
    TessarayTimecode getCurrentTc() override { return current; }

    std::vector<VdcpPortCmd> posted;
    std::vector<std::string> calls;
    std::atomic<int> polls{0};
    int nextHandle = 0;
    TessarayVdcpPortStatus* selectedStatus = nullptr;
    std::string activeId;
    TessarayTimecode remaining{0, 0, 1, 2, false, 25};
    TessarayTimecode elapsed{0, 0, 3, 4, false, 25};
    TessarayTimecode current{10, 20, 30, 5, false, 25};
};

// The record and play ports of two channels (-2, -1, 1, 2); handles count up from 0 across them.
class FakeVdcpPortMgr : public TessarayVdcpPortMgr {
public:
    FakeVdcpPortMgr()
    {
        for (int port : {-2, -1, 1, 2})
            ports[port] = std::make_shared<FakeVdcpSignalPort>();
    }
    std::shared_ptr<TessarayVdcpSlaveSignalPort> openPort(int port, bool locked, int& handle) override
    {
        handle = -1;
        calls.push_back("open " + std::to_string(port) + (locked ? " locked" : " unlocked"));
        const auto found = ports.find(port);
        if (found == ports.end())
            return nullptr;
        handle = nextHandle++;
        return found->second;
    }
    void closePort(int port, int handle) override
    {
        calls.push_back("close " + std::to_string(port) + " " + std::to_string(handle));
    }
    FakeVdcpSignalPort& port(int number) { return *ports.at(number); }

    std::map<int, std::shared_ptr<FakeVdcpSignalPort>> ports;
    std::vector<std::string> calls;
    int nextHandle = 0;
};

// Everything written goes to `wire`; with `failWrites` nothing is written and the write fails.
class WireVdcpCommPort : public TessarayVdcpSlaveCommPort {
public:
    using TessarayVdcpSlaveCommPort::TessarayVdcpSlaveCommPort;
    bool start() override { return true; }
    void stop(bool) override {}
    bool writeBuffer(const uint8_t* bytes, size_t length) override
    {
        if (failWrites)
            return false;
        wire.insert(wire.end(), bytes, bytes + length);
        return true;
    }
    // Feeds the bytes in one chunk and returns what went out for them.
    VdcpBytes exchange(const VdcpBytes& bytes)
    {
        wire.clear();
        lastResult = runCmdProcSM(bytes.data(), bytes.size());
        return wire;
    }
    // The TCP transport's end of a controller's connection.
    void controllerGone() { endController(); }

    VdcpBytes wire;
    bool failWrites = false;
    bool lastResult = true;
};
