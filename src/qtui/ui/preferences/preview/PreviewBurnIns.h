#pragma once
// The text burn-ins of a channel drawn into its preview: the enabled text elements of the
// burn-in settings, each on its block, placed in its safe area, blended into a copy of the
// frame, so that the frame the encoders and outputs still hold is never written. One thread at
// a time (the video item's render thread).

#include <cstdint>
#include <memory>

class BurnInSettings;
class MemoryFontManager;
class TessarayVideoFrameBuffer;

// Draws the enabled text elements of `settings` into `frame` (both eyes of a stereo frame) for
// its pixel format; formats without a blending routine, and settings without an enabled
// element, leave it unchanged.
void renderTextBurnIns(TessarayVideoFrameBuffer& frame, MemoryFontManager& fonts, const BurnInSettings& settings,
                       int32_t pixelFormat);

class BurnInPreview {
public:
    BurnInPreview();
    ~BurnInPreview();
    BurnInPreview(const BurnInPreview&) = delete;
    BurnInPreview& operator=(const BurnInPreview&) = delete;

    // A copy of `frame` with the burn-ins of `settings` drawn into it. The fonts are made for
    // the frame size and kept while it stays.
    std::shared_ptr<TessarayVideoFrameBuffer> burn(const TessarayVideoFrameBuffer& frame, const BurnInSettings& settings,
                                                   uint32_t frameWidth, uint32_t frameHeight, int32_t pixelFormat);

private:
    std::shared_ptr<uint8_t> m_copy;
    std::unique_ptr<MemoryFontManager> m_fonts;
};
