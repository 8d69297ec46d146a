#include "qtui/ui/preferences/preview/textures/LutTexture.h"

#include "base/TessarayDbg.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QVector3D>

namespace {

using TexImage1D = void(QOPENGLF_APIENTRYP)(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                             GLint border, GLenum format, GLenum type, const void* pixels);

// 1D textures exist only in desktop OpenGL's compatibility profile, outside Qt's function sets.
TexImage1D texImage1D()
{
    static const auto entry =
        reinterpret_cast<TexImage1D>(QOpenGLContext::currentContext()->getProcAddress("glTexImage1D"));
    return entry;
}

} // namespace

LutTexture::LutTexture(LutKind kind, int size, const uint16_t* data) : m_kind(kind), m_size(size)
{
    initializeOpenGLFunctions();
    glGenTextures(1, &m_texture);
    glBindTexture(target(), m_texture);
    // Rows of three 16-bit components: a size that is not a multiple of 4 needs a smaller
    // alignment. The table is client memory, not an unpack buffer left bound.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (size % 4 != 0)
        glPixelStorei(GL_UNPACK_ALIGNMENT, size % 2 == 0 ? 2 : 1);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    if (kind == LutKind::ThreeD)
        QOpenGLContext::currentContext()->extraFunctions()->glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, size, size, size, 0,
                                                                          GL_RGB, GL_UNSIGNED_SHORT, data);
    else if (TexImage1D upload = texImage1D())
        upload(GL_TEXTURE_1D, 0, GL_RGBA, size, 0, GL_RGB, GL_UNSIGNED_SHORT, data);
    else
        TSY_LOG("LutTexture: the OpenGL context has no 1D textures, the table is not shown");
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(target(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Colours are mapped onto entry centres, so the edge clamp of every profile gives what the
    // border-blending clamp would; the third direction is clamped too.
    glTexParameteri(target(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target(), GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(target(), 0);
}

LutTexture::~LutTexture()
{
    glDeleteTextures(1, &m_texture);
}

void LutTexture::bind(QOpenGLShaderProgram& program, int unit, const char* sampler, const char* scale,
                      const char* offset)
{
    const float n = float(m_size);
    program.setUniformValue(scale, QVector3D(1, 1, 1) * ((n - 1) / n));
    program.setUniformValue(offset, QVector3D(1, 1, 1) * (1 / (2 * n)));
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target(), m_texture);
    program.setUniformValue(sampler, unit);
    glActiveTexture(GL_TEXTURE0);
}

unsigned LutTexture::target() const
{
    return m_kind == LutKind::ThreeD ? GL_TEXTURE_3D : GL_TEXTURE_1D;
}
