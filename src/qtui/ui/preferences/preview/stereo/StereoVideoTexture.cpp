/*
 * Combines both eyes in one pass. load stages the same frame for each eye, update uploads both and
 * renders them into their framebuffers, and draw samples the two framebuffers together through the
 * mode's program. Unlike FlipFlopTexture, this needs both eyes brought up to date for every
 * painted frame.
 */
#include "qtui/ui/preferences/preview/stereo/StereoVideoTexture.h"

#include "qtui/ui/preferences/preview/stereo/EyeFramebuffer.h"
#include "qtui/ui/preferences/preview/textures/FullViewportQuad.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

StereoVideoTexture::StereoVideoTexture(QSize textureSize, QSize displaySize, float conv, Adaptor* leftAdaptor,
                                       Adaptor* rightAdaptor, QOpenGLShaderProgram* program)
    : StereoPairTexture(textureSize, conv, leftAdaptor, rightAdaptor), m_leftFramebuffer(eyeFramebuffer(displaySize)),
      m_rightFramebuffer(eyeFramebuffer(displaySize)), m_program(program)
{
}

StereoVideoTexture::~StereoVideoTexture() = default;

void StereoVideoTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                              uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    left().load(frame, frameWidth, frameHeight, pixelFormat, skip);
    right().load(frame, frameWidth, frameHeight, pixelFormat, skip);
}

void StereoVideoTexture::update()
{
    left().update();
    right().update();
    // Each eye is drawn through its own adaptor here, so flips and tables are already applied when
    // the program combines the pictures.
    drawInto(*m_leftFramebuffer, left());
    drawInto(*m_rightFramebuffer, right());
}

void StereoVideoTexture::draw()
{
    m_program->bind();
    // Unit 1 is set up first so that unit 0 is the active one when the draw ends.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_rightFramebuffer->texture());
    m_program->setUniformValue("rightSource", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_leftFramebuffer->texture());
    m_program->setUniformValue("leftSource", 0);
    // One value serves both eyes, where FlipFlopTexture chooses the sign itself. The uniforms are
    // set at each draw because the program is shared with other users.
    m_program->setUniformValue("conv", conv());
    drawViewportQuad(*m_program, kFramebufferTexCoords);
    m_program->release();
}
