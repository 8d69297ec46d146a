#pragma once
// What the stereo stages share: a framebuffer of the display size for one eye's picture, whose
// samples beyond its edges are transparent black (a convergence shift shows dark bands at the
// sides), and the drawing of a stage into it.

#include <QSize>

#include <memory>

class AbstractVideoTexture;
class QOpenGLFramebufferObject;

std::unique_ptr<QOpenGLFramebufferObject> eyeFramebuffer(QSize displaySize);

// Draws the stage into the framebuffer over its whole size; the framebuffer and viewport bound
// before are bound again afterwards.
void drawInto(QOpenGLFramebufferObject& framebuffer, AbstractVideoTexture& stage);
