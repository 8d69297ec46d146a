/*
 * Draws an uploaded texture with the program that matches its colour form. Flipping costs no extra
 * pass, as it only selects other texture coordinates, and subclasses add their own uniforms
 * through the two hooks around the draw.
 */
#include "qtui/ui/preferences/preview/textures/Adaptor.h"

#include "qtui/ui/preferences/preview/textures/FullViewportQuad.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"
#include "qtui/ui/preferences/preview/textures/VideoTexture.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

namespace {

// By flip index, flipV x 2 + flipH. The upload's first row is the picture's top line.
const QuadTexCoords kFlipTexCoords[4] = {
    {0, 1, 0, 0, 1, 1, 1, 0}, // upright
    {1, 1, 1, 0, 0, 1, 0, 0}, // mirrored left-right
    {0, 0, 0, 1, 1, 0, 1, 1}, // upside down
    {1, 0, 1, 1, 0, 0, 0, 1}, // both
};

} // namespace

Adaptor::Adaptor(QOpenGLShaderProgram* yuvProgram, QOpenGLShaderProgram* rgbProgram)
    : m_yuvProgram(yuvProgram)
    , m_rgbProgram(rgbProgram)
{
}

void Adaptor::draw(const VideoUpload& upload)
{
    QOpenGLShaderProgram* program = upload.isRgb ? m_rgbProgram : m_yuvProgram;
    // Without a program for this colour form nothing is drawn, and the framebuffer keeps its
    // contents.
    if (!program)
        return;
    program->bind();
    setUniforms(*program);
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    // Unit 0 is selected after setUniforms, so a subclass may leave another unit active there.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, upload.texture);
    program->setUniformValue("source", 0);
    drawViewportQuad(*program, kFlipTexCoords[int(flipV) * 2 + int(flipH)]);
    releaseUniforms(*program);
    program->release();
}

SimpleAdaptor::SimpleAdaptor() : Adaptor(shaderProgram(ShaderProgram::YuvToRgb), shaderProgram(ShaderProgram::Rgb)) {}
