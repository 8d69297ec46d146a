#pragma once
// What both output managers give their character overlay node: the relay that announces the
// block sizes the overlay measures as the manager's size signals, and the node's settings made
// from the manager's overlay switches and layout.

#include "filter/OverlayFilter.h"

class TessarayOutputMgr;
struct TessarayOverlaySwitches;

class OverlaySizeRelay final : public OverlayFilterCallback {
public:
    explicit OverlaySizeRelay(TessarayOutputMgr& manager) : m(manager) {}
    ~OverlaySizeRelay() = default;
    OverlaySizeRelay(const OverlaySizeRelay&) = delete;
    OverlaySizeRelay& operator=(const OverlaySizeRelay&) = delete;

    void charTimecodeSizeUpdated(int32_t width, int32_t height) override;
    void charRemTimecodeSizeUpdated(int32_t width, int32_t height) override;
    void fileNameSizeUpdated(int32_t width, int32_t height) override;
    void gpsSizeUpdated(int32_t width, int32_t height) override;
    void userTextSizeUpdated(int32_t width, int32_t height) override;
    void masterAudioLevelsWidthUpdated(int32_t width) override;
    void masterAudioLevelsHeightUpdated(int32_t height) override;
    void proxyAudioLevelsWidthUpdated(int32_t width) override;
    void proxyAudioLevelsHeightUpdated(int32_t height) override;
    void playbackAudioLevelsWidthUpdated(int32_t width) override;
    void playbackAudioLevelsHeightUpdated(int32_t height) override;

private:
    TessarayOutputMgr& m;
};

// The overlay node's settings: a text block for each switch that is set, sizes reported to
// `relay`, pictures from `pictures`, and a copy of `layout`.
void fillOverlaySettings(OverlayFilterSettings& settings, const FrameGeometry& geometry,
                         TessarayPixelFormat_t pixelFormat, const TessarayOverlaySwitches& switches,
                         const CharacterOutputSettings& layout, OverlaySizeRelay& relay,
                         std::shared_ptr<TessarayAllocator> pictures);
