#pragma once
// A stage that renders its inner stage into a framebuffer of the display size, for a later
// stage to draw again: the redraw with a program of its own, the analysis displays, the stereo
// views.

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QOpenGLFunctions>
#include <QSize>

class QOpenGLFramebufferObject;

class PassThroughTexture : public AbstractVideoTexture, protected QOpenGLFunctions {
public:
    // Takes ownership of the inner stage.
    PassThroughTexture(AbstractVideoTexture* inner, QSize displaySize);
    ~PassThroughTexture() override;
    PassThroughTexture(const PassThroughTexture&) = delete;
    PassThroughTexture& operator=(const PassThroughTexture&) = delete;

    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip) override;
    // The inner stage's update, then its draw into this stage's framebuffer.
    void update() override;

protected:
    QOpenGLFramebufferObject& framebuffer() { return *m_framebuffer; }
    QSize displaySize() const { return m_displaySize; }

private:
    std::unique_ptr<AbstractVideoTexture> m_inner;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    QSize m_displaySize;
};
