/*
 * Creates the framebuffers that hold an eye's finished picture and renders a stage into one of
 * them. Both functions take their OpenGL functions from the current context, so one must be
 * current.
 */
#include "qtui/ui/preferences/preview/stereo/EyeFramebuffer.h"

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#ifndef GL_CLAMP_TO_BORDER
// Some OpenGL headers, those of ES 2 for example, do not define this name.
#define GL_CLAMP_TO_BORDER 0x812D
#endif

std::unique_ptr<QOpenGLFramebufferObject> eyeFramebuffer(QSize displaySize)
{
    auto framebuffer = std::make_unique<QOpenGLFramebufferObject>(displaySize, GL_TEXTURE_2D);
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    gl.glBindTexture(GL_TEXTURE_2D, framebuffer->texture());
    // No border colour is set, so OpenGL's default of transparent black applies. Clamping to the
    // edge instead would smear the outermost pixels across the bands that a shift uncovers.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return framebuffer;
}

void drawInto(QOpenGLFramebufferObject& framebuffer, AbstractVideoTexture& stage)
{
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {};
    // The binding is saved and restored by hand because QOpenGLFramebufferObject::release() would
    // bind the context's default framebuffer, which need not be the one bound before.
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gl.glGetIntegerv(GL_VIEWPORT, previousViewport);
    framebuffer.bind();
    gl.glViewport(0, 0, framebuffer.width(), framebuffer.height());
    stage.draw();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    gl.glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}
