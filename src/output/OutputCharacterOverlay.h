#pragma once
// The character output of the thread-based output manager: the channel's text blocks and audio
// meters burnt into a copy of each output picture, by the overlay node of the filter library run
// on its own. The output thread sets it up at its start for the overlay geometry and the block
// switches given to open, relays out on every settings change, and draws one frame at a time:
// draw() returns once the burnt-in frame is back. The frame source's buffers are never written.

#include "output/OverlaySizeRelay.h"
#include "output/TessarayOutputMgr.h"

#include "filter/FrameGeometry.h"

#include <memory>

class CharacterOutputSettings;
class OverlayFilter;
class TessarayAllocator;
class TessarayFrame;

class OutputCharacterOverlay {
public:
    OutputCharacterOverlay();
    ~OutputCharacterOverlay();
    OutputCharacterOverlay(const OutputCharacterOverlay&) = delete;
    OutputCharacterOverlay& operator=(const OutputCharacterOverlay&) = delete;

    // False when the overlay cannot run (the output then runs without character output). The
    // sizes the blocks need are reported through the size signals of `sizes`.
    bool setup(const FrameGeometry& geometry, TessarayPixelFormat_t pixelFormat, const TessarayOverlaySwitches& switches,
               const CharacterOutputSettings& layout, TessarayOutputMgr& sizes,
               std::shared_ptr<TessarayAllocator> pictures);
    void relayout(const CharacterOutputSettings& layout);
    // The frame with the burn-ins in a new picture; the frame itself when the overlay is not set up.
    std::shared_ptr<TessarayFrame> draw(std::shared_ptr<TessarayFrame> frame);
    void release();

private:
    class Catcher;
    std::unique_ptr<OverlaySizeRelay> m_relay;
    std::shared_ptr<OverlayFilter> m_filter;
    std::shared_ptr<Catcher> m_catcher;
};
