/*
 * Alternates the eyes by a counter that only draw advances. load, update and draw of one painted
 * frame therefore pick the same eye, and the new eye is first chosen by the next load. The eye is
 * rendered into a framebuffer first, so the shift applies to its finished picture, flips and
 * tables included.
 */
#include "qtui/ui/preferences/preview/stereo/FlipFlopTexture.h"

#include "qtui/ui/preferences/preview/stereo/EyeFramebuffer.h"
#include "qtui/ui/preferences/preview/textures/FullViewportQuad.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

FlipFlopTexture::FlipFlopTexture(QSize textureSize, QSize displaySize, float conv, Adaptor* leftAdaptor,
                                 Adaptor* rightAdaptor)
    : StereoPairTexture(textureSize, conv, leftAdaptor, rightAdaptor), m_framebuffer(eyeFramebuffer(displaySize))
{
}

FlipFlopTexture::~FlipFlopTexture() = default;

void FlipFlopTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                           uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    shownEye().load(frame, frameWidth, frameHeight, pixelFormat, skip);
}

void FlipFlopTexture::update()
{
    VideoTexture& eye = shownEye();
    eye.update();
    // The upload has to come first, because this renders the eye's current texture.
    drawInto(*m_framebuffer, eye);
}

void FlipFlopTexture::draw()
{
    QOpenGLShaderProgram& program = *shaderProgram(ShaderProgram::FlipFlop);
    program.bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
    program.setUniformValue("source", 0);
    program.setUniformValue("conv", showsLeft() ? -conv() : conv());
    drawViewportQuad(program, kFramebufferTexCoords);
    program.release();
    // The counter runs from 0 to 19: 0 to 9 show the left eye, 10 to 19 the right, and 19 wraps to
    // 0. It must stay the last step, as showsLeft() above depends on it.
    m_counter = (m_counter + 1) % (2 * kPeriod);
}
