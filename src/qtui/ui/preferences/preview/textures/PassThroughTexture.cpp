/*
 * Renders an inner stage into a framebuffer of its own, so that a later stage can sample the
 * result as a texture. load only forwards the frame; the rendering happens in update, which has to
 * run before the framebuffer is read.
 */
#include "qtui/ui/preferences/preview/textures/PassThroughTexture.h"

#include <QOpenGLFramebufferObject>

PassThroughTexture::PassThroughTexture(AbstractVideoTexture* inner, QSize displaySize)
    : m_inner(inner)
    , m_framebuffer(std::make_unique<QOpenGLFramebufferObject>(displaySize, GL_TEXTURE_2D))
    , m_displaySize(displaySize)
{
    initializeOpenGLFunctions();
}

PassThroughTexture::~PassThroughTexture() = default;

void PassThroughTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                              uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    m_inner->load(frame, frameWidth, frameHeight, pixelFormat, skip);
}

void PassThroughTexture::update()
{
    m_inner->update();
    // The framebuffer and viewport of the caller are put back for the caller's own draw.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint previous = 0;
    // The caller may be drawing into a framebuffer other than 0, so the binding is read back
    // rather than assumed.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    m_framebuffer->bind();
    glViewport(0, 0, m_displaySize.width(), m_displaySize.height());
    m_inner->draw();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
