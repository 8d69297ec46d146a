#pragma once
// A channel's output manager as the engines that play into it see it: one player at a time is
// opened on it, frames are pushed into that player, and its audio monitoring and character
// overlay are switched. Every call takes the player handle first; a call whose handle is not
// the open one does nothing (sendFrame: TSY_E_FAIL).

#include "base/TessarayResult.h"

#include <array>
#include <cstdint>
#include <memory>

class CharacterOutputSettings;
class TessarayFrame;

// The picture a player sends, and two values of the player's own output settings.
struct TessarayOutputSettings {
    int32_t resolution = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    int32_t frameRate = 0;
    int32_t pixelFormat = 0;
    int32_t pitch = 0;
    int32_t inputValue = 0; // a value of the input's settings, carried for the output
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    int32_t encoderValue = 0; // a value of the channel's first encoder
    int32_t reserved = 0;
    int32_t playerOutput1 = 0;
    int32_t playerOutput2 = 0;
};

using TessarayOutputFlags = std::array<uint8_t, 5>;
// 0: no player.
using TessarayPlayerHandle = uint64_t;
// Two channel numbers; -1 none.
struct TessarayChannelPair {
    int16_t first = -1;
    int16_t second = -1;
};

// The per-frame clock of the side that plays into an output: called once per output frame.
class TessarayOutputStreamerCallback {
public:
    virtual ~TessarayOutputStreamerCallback() = default;
    virtual void frameSync() = 0;
};

class TessarayOutputMgr {
public:
    virtual ~TessarayOutputMgr() = default;

    // Opens a new player: TSY_E_FAIL when one is open, else 0 with its handle. `source` is the
    // clock callback of the side that plays (may be null).
    virtual TessarayResult open(const TessarayOutputSettings& settings, const TessarayOutputFlags& flags,
                                TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                                bool link) = 0;
    // Stops the player; `release` also frees the output's resources.
    virtual void close(TessarayPlayerHandle handle, bool release) = 0;
    virtual bool isOpen() const = 0;
    virtual TessarayResult sendFrame(TessarayPlayerHandle handle, std::shared_ptr<TessarayFrame> frame) = 0;
    virtual void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled) = 0;
    virtual void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) = 0;
    virtual void setCharacterOutputEnabled(TessarayPlayerHandle handle, bool enabled) = 0;
    virtual void setCharacterOutputSettings(TessarayPlayerHandle handle, const CharacterOutputSettings& settings) = 0;
};
