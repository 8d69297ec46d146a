#include "qtui/ui/preferences/preview/PreviewTexture.h"

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QOpenGLFramebufferObject>

PreviewTexture::PreviewTexture(QSize displaySize, std::unique_ptr<AbstractVideoTexture> chain)
    : m_framebuffer(std::make_unique<QOpenGLFramebufferObject>(displaySize, QOpenGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D))
    , m_chain(std::move(chain))
{
    initializeOpenGLFunctions();
}

PreviewTexture::~PreviewTexture() = default;

void PreviewTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                          uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    m_chain->load(frame, frameWidth, frameHeight, pixelFormat, skip);
    m_dirty = true;
}

int PreviewTexture::textureId() const { return int(m_framebuffer->texture()); }

QSize PreviewTexture::textureSize() const { return m_framebuffer->size(); }

void PreviewTexture::bind()
{
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
    updateBindOptions();
}

// The scene graph sets its own viewport and binds its own target after the pre-process step
// that calls this.
bool PreviewTexture::updateTexture()
{
    if (m_dirty) {
        const QSize size = m_framebuffer->size();
        glViewport(0, 0, size.width(), size.height());
        m_chain->update();
        m_framebuffer->bind();
        glViewport(0, 0, size.width(), size.height());
        // The stencil is there for the overlays' painter alone; the scene graph may leave depth
        // and stencil tests on, which would hold back the chain's own quads.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        m_chain->draw();
        m_framebuffer->release();
        m_dirty = false;
    }
    return true;
}
