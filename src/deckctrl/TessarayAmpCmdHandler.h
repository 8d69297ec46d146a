#pragma once
// Turns one framed deck-control command into calls on a channel's emulated deck and into the
// bytes of its reply: CMD1, CMD2 and data, without checksum, which the transport frames. The
// serial slave and every AMP connection own one each, used by that one thread alone. The
// transports call only `handleCommand`, `appendNak` and the tables of the base.

#include "deckctrl/TessarayDeckCtrlCmdParserUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TessarayAmpDevice;

class TessarayAmpCmdHandler : public TessarayDeckCtrlCmdParserUtils {
public:
    // Clears `reply`, acts on the command of `key` with its `byteCount` bytes of `data` (which
    // the transport has checked are all there) and appends the reply. Always true.
    virtual bool handleCommand(int key, uint64_t byteCount, const uint8_t* data, std::vector<uint8_t>& reply) = 0;

    // The error bits of a NAK.
    static constexpr uint8_t kNakUnknownCommand = 0x01;
    static constexpr uint8_t kNakChecksumError = 0x04;
    static constexpr uint8_t kNakTimeOut = 0x80;

    // Appends 11 12 and the error bits, by default the unknown-command bit: the transports send
    // it for a command too short for its extended byte count, with the checksum-error bit for a
    // frame whose checksum fails, and with the time-out bit for a frame the line left unfinished.
    static void appendNak(std::vector<uint8_t>& reply, uint8_t error = kNakUnknownCommand)
    {
        const std::vector<uint8_t> bytes = nak(error);
        reply.insert(reply.end(), bytes.begin(), bytes.end());
    }
    // The NAK alone, for an answer that is nothing else.
    static std::vector<uint8_t> nak(uint8_t error) { return {0x11, 0x12, error}; }
    static void appendAck(std::vector<uint8_t>& reply) { reply.insert(reply.end(), {0x10, 0x01}); }
};

// The handler of one port or connection on the channel's emulated deck (not owned).
std::unique_ptr<TessarayAmpCmdHandler> makeAmpCmdHandler(TessarayAmpDevice& device);

// How a transport makes the handler of its port or connection on a deck: `makeAmpCmdHandler`
// in the program, a handler of their own in the transports' tests. The transports never use the
// deck themselves.
using AmpCmdHandlerFactory = std::function<std::unique_ptr<TessarayAmpCmdHandler>(TessarayAmpDevice*)>;

// The program's factory: `makeAmpCmdHandler` on the deck.
AmpCmdHandlerFactory ampCmdHandlerFactory();
