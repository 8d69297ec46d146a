/*
 * Puts overlays on top of another stage's picture: load and update go straight to the inner stage,
 * since the overlays hold nothing that depends on the frame.
 */
#include "qtui/ui/preferences/preview/overlays/OverlayTexture.h"

OverlayTexture::OverlayTexture(AbstractVideoTexture* inner, std::unique_ptr<CompositeOverlay> overlays)
    : m_inner(inner), m_overlays(std::move(overlays))
{
}

void OverlayTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                          uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    m_inner->load(frame, frameWidth, frameHeight, pixelFormat, skip);
}

void OverlayTexture::update() { m_inner->update(); }

void OverlayTexture::draw()
{
    // The inner stage fills the viewport, so it must draw first or it would cover the overlays.
    m_inner->draw();
    m_overlays->draw();
}
