#pragma once
// A channel's output manager as the engines that play into it see it: one player at a time is
// opened on it, frames are pushed into that player, and the output streamer it opens clocks the
// player through the callback given to open. Every per-player call takes the handle first; a
// call whose handle is not the open one does nothing (pushFrame: TSY_E_FAIL).
//
// The settings switches that only some managers act on (LUT, character overlay, thumbnail,
// timecodes, preview) do nothing here, which is what a manager without that processing wants.

#include "base/TessarayResult.h"
#include "utils/TessarayTimecode.h"
#include "videoio/TessarayOutputStreamer.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class CharacterOutputSettings;
class QIODevice;
class TessarayFrame;
class TessarayPreviewHandler;

// Which text blocks of the character output exist at all; the character output settings then
// decide what each shows. Playback passes 1, 1, 1, 0, 1; capture 1, 0, 1, 1, 1.
struct TessarayOverlaySwitches {
    bool timecode = false;
    bool remTimecode = false;
    bool fileName = false;
    bool gps = false;
    bool userText = false;
};

// 0: no player.
using TessarayPlayerHandle = uint64_t;
// Two channel numbers; -1 none.
struct TessarayChannelPair {
    int16_t first = -1;
    int16_t second = -1;
};

// The pair as the headphone monitor takes it: the first channel (played left) in bits 0-15, the
// second in bits 16-31, 0xFFFF for none.
inline uint32_t monitorChannelPair(TessarayChannelPair pair)
{
    const auto side = [](int16_t channel) { return channel < 0 ? 0xFFFFu : uint32_t(channel); };
    return side(pair.first) | side(pair.second) << 16;
}

class TessarayOutputMgr : public QObject {
    Q_OBJECT

public:
    TessarayOutputMgr() = default;
    ~TessarayOutputMgr() override = default;
    TessarayOutputMgr(const TessarayOutputMgr&) = delete;
    TessarayOutputMgr& operator=(const TessarayOutputMgr&) = delete;

    // Opens a new player: TSY_E_FAIL when one is open, else 0 with its handle. `source` is the
    // clock callback of the side that plays (may be null). `previewOnly`: no output streamer is
    // opened, frames reach only the preview, monitor, statistics and thumbnail.
    virtual TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                                TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                                bool previewOnly) = 0;
    // Stops the player; `release` also frees the output's resources, the card among them,
    // before returning.
    virtual void close(TessarayPlayerHandle handle, bool release) = 0;
    virtual bool isOpen() const = 0;
    // Why the outputs cannot play what a record asks for, in words for the operator; empty
    // when they can. A player asks before its open, which would air such pictures wrongly.
    virtual std::string refusal(const TessarayOutputStreamerSettings&) const { return {}; }
    virtual void closePrimaryOutput() {}
    virtual void setPreviewHandler(std::shared_ptr<TessarayPreviewHandler>) {}
    virtual TessarayPreviewHandler* getPreviewHandler() const { return nullptr; }
    virtual void setCharacterOverlayEnabled(TessarayPlayerHandle, bool) {}
    virtual bool isCharacterOverlayEnabled() const { return false; }
    virtual void setCharacterOutputSettings(TessarayPlayerHandle, const CharacterOutputSettings&) {}
    // On with a 3D LUT file, or off.
    virtual void setLut(TessarayPlayerHandle, bool /*enabled*/, const std::string& /*lutFile*/) {}
    virtual void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled) = 0;
    virtual void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) = 0;
    // Hands one frame to the output; the caller may reuse the frame and its buffers afterwards.
    virtual TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) = 0;
    // Drops what waits for the outputs.
    virtual void flush(TessarayPlayerHandle) {}
    // The latest output thumbnail as PNG; false when there is none.
    virtual bool saveThumbnail(QIODevice*) { return false; }
    // The timecode of the frame last put out, for its own source; cleared when none is known.
    virtual void getCurrentTimecode(TessarayTimecode& timecode) const { timecode.clear(); }
    // The same for a given source key.
    virtual void getTimecode(int32_t /*source*/, TessarayTimecode&) const {}

signals:
    void outputFrameSync();
    void charTimecodeSizeUpdated(int width, int height);
    void charRemTimecodeSizeUpdated(int width, int height);
    void fileNameSizeUpdated(int width, int height);
    void gpsSizeUpdated(int width, int height);
    void userTextSizeUpdated(int width, int height);
    void masterAudioLevelsWidthUpdated(int width);
    void masterAudioLevelsHeightUpdated(int height);
    void proxyAudioLevelsWidthUpdated(int width);
    void proxyAudioLevelsHeightUpdated(int height);
    void playbackAudioLevelsWidthUpdated(int width);
    void playbackAudioLevelsHeightUpdated(int height);
    void currentTimecodeChanged();
};
