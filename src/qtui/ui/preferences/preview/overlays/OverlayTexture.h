#pragma once
// A stage that draws its inner stage and then the overlays over it.

#include "qtui/ui/preferences/preview/overlays/Overlay.h"
#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

class OverlayTexture final : public AbstractVideoTexture {
public:
    // Takes ownership of the inner stage.
    OverlayTexture(AbstractVideoTexture* inner, std::unique_ptr<CompositeOverlay> overlays);

    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip) override;
    void update() override;
    void draw() override;

private:
    std::unique_ptr<AbstractVideoTexture> m_inner;
    std::unique_ptr<CompositeOverlay> m_overlays;
};
