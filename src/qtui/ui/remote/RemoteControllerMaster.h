#pragma once
// What the remote deck controller asks of the deck-control master that drives its channel's
// external deck. The commands only queue a 9-pin command for the master's thread and return; the
// reads give the master's mirror of the deck, each value whole. Every operation may be called from
// the interface thread while the master's thread runs. The program's master is reached through
// the adapter made by makeRemoteControllerMaster; tests put a fake in its place.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class TessarayDeckCtrlMaster;

class RemoteDeckMaster {
public:
    virtual ~RemoteDeckMaster() = default;

    // Queues a command that carries no data (key CMD1 << 8 | CMD2).
    virtual void postCmd(int key) = 0;
    virtual void cueUpWithData(const TessarayTimecodeValue& tc) = 0;
    virtual void setInPoint(const TessarayTimecodeValue& tc) = 0;
    virtual void setOutPoint(const TessarayTimecodeValue& tc) = 0;
    virtual void setAudioInPoint(const TessarayTimecodeValue& tc) = 0;
    virtual void setAudioOutPoint(const TessarayTimecodeValue& tc) = 0;
    virtual void setPrerollTime(uint16_t seconds) = 0;
    // Key 0x2111, 0x2121, 0x2112, 0x2122, 0x2113 or 0x2123 with the speed (its sign is ignored).
    virtual void speedCmd(int key, float speed) = 0;
    virtual void setAssembleEdit(bool on) = 0;
    virtual void setInsertTimecode(bool on) = 0;
    virtual void setInsertVideo(bool on) = 0;
    virtual void setInsertAudio(const std::set<uint8_t>& channels) = 0;
    // Wakes the master's thread for one poll of the deck.
    virtual void signalTick() = 0;

    // Status byte `byte` (0 to 14) of the deck's last status answer.
    virtual uint8_t statusByte(int byte) const = 0;
    // The cassette flag of the extended status answer.
    virtual bool cassetteIn() const = 0;
    virtual bool connected() const = 0;
    virtual bool portOpen() const = 0;
    // False while the deck reports no such point; otherwise the value.
    virtual bool getInPoint(TessarayTimecodeValue& tc) const = 0;
    virtual bool getOutPoint(TessarayTimecodeValue& tc) const = 0;
    virtual bool getAudioInPoint(TessarayTimecodeValue& tc) const = 0;
    virtual bool getAudioOutPoint(TessarayTimecodeValue& tc) const = 0;
    virtual TessarayTimecodeValue currentTime() const = 0;
    virtual TessarayTimecodeValue remainingTime() const = 0;
    virtual bool assembleEdit() const = 0;
    virtual bool insertTimecode() const = 0;
    virtual bool insertVideo() const = 0;
    // 0-based channel numbers the deck's edit preset selects.
    virtual std::set<uint8_t> insertAudio() const = 0;
    virtual int audioChannelCount() const = 0;
};

// The face of the program's master; null for a null master.
std::shared_ptr<RemoteDeckMaster> makeRemoteControllerMaster(std::shared_ptr<TessarayDeckCtrlMaster> master);

class TessarayDeckCtrlSystem;

// Finds the master of channel `channelIndex` in the deck-control system, when there is one.
std::function<std::shared_ptr<RemoteDeckMaster>()> deckSystemMasterLookup(std::shared_ptr<TessarayDeckCtrlSystem> system,
                                                                          int channelIndex);
