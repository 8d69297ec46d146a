/*
 * Uploads one vertex per texel at construction and draws the same points from that buffer on each
 * draw, so only the sampled picture changes between frames. VertexDrawTexture holds the buffer and
 * the drawing sequence; its two subclasses choose the vertices and describe their layout through
 * the enable and disable hooks. A subclass constructor has to call setVertices, and with exactly
 * width x height vertices, because draw takes its count from the display size.
 */
#include "qtui/ui/preferences/preview/analysis/VertexDrawTexture.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

namespace {
constexpr float kPointSize = 2.0f;
constexpr uint8_t kGreenSelector = 76;
} // namespace

// Needs a current OpenGL context, which is asked for glPointSize here.
VertexDrawTexture::VertexDrawTexture(AbstractVideoTexture* source, QSize displaySize, QOpenGLShaderProgram* program)
    : PassThroughTexture(source, displaySize),
      m_program(program),
      m_pointSize(reinterpret_cast<PointSizeFunction>(QOpenGLContext::currentContext()->getProcAddress("glPointSize")))
{
}

// Taking raw bytes lets both vertex types share this code. The buffer keeps its own copy, so the
// caller's vector may be a temporary.
void VertexDrawTexture::fillVertexBuffer(const void* vertices, int bytes)
{
    m_vertices.setUsagePattern(QOpenGLBuffer::StaticDraw);
    m_vertices.create();
    m_vertices.bind();
    m_vertices.allocate(vertices, bytes);
    m_vertices.release();
}

void VertexDrawTexture::draw()
{
    m_program->bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The lookup can give null, for instance on OpenGL ES 2, which has no glPointSize; the size is
    // then left alone.
    if (m_pointSize)
        m_pointSize(kPointSize);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_vertices.bind();
    // Attribute offsets refer to the buffer bound at this moment, so this has to follow
    // m_vertices.bind().
    enableAttributes(*m_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, framebuffer().texture());
    // The 0 is the texture unit activated above, not a texture's name.
    m_program->setUniformValue("source", 0);
    glDrawArrays(GL_POINTS, 0, displaySize().width() * displaySize().height());
    disableAttributes(*m_program);
    m_vertices.release();
    glDisable(GL_BLEND);
    m_program->release();
}

std::vector<float> texelCoordinates(QSize size)
{
    std::vector<float> vertices;
    vertices.reserve(2 * static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()));
    for (int i = 0; i < size.height(); ++i) {
        for (int j = 0; j < size.width(); ++j) {
            // The division is by the size, not the size - 1, so a width of 4 gives 0, 0.25, 0.5
            // and 0.75 and never reaches 1.
            vertices.push_back(static_cast<float>(j) / static_cast<float>(size.width()));
            vertices.push_back(static_cast<float>(i) / static_cast<float>(size.height()));
        }
    }
    return vertices;
}

std::vector<ColourVertex> paradeVertices(QSize size)
{
    const int width = size.width();
    std::vector<ColourVertex> vertices;
    vertices.reserve(static_cast<size_t>(width) * static_cast<size_t>(size.height()));
    for (int i = 0; i < size.height(); ++i) {
        for (int j = 0; j < width; ++j) {
            // Tripling j and wrapping it walks the picture's columns three times per row. With a
            // width of 9, j = 1, 4 and 7 all sample column 3, once for each colour.
            ColourVertex vertex{static_cast<float>((3 * j) % width) / static_cast<float>(width),
                                static_cast<float>(i) / static_cast<float>(size.height()), 0, 255, 0, kGreenSelector};
            if (j < width / 3)
                vertex = {vertex.x, vertex.y, 255, 0, 0, 0};
            else if (j > 2 * width / 3)
                vertex = {vertex.x, vertex.y, 0, 0, 255, 255};
            vertices.push_back(vertex);
        }
    }
    return vertices;
}

SimpleVertexDrawTexture::SimpleVertexDrawTexture(AbstractVideoTexture* source, QSize displaySize,
                                                 QOpenGLShaderProgram* program)
    : VertexDrawTexture(source, displaySize, program)
{
    setVertices(texelCoordinates(displaySize));
}

void SimpleVertexDrawTexture::enableAttributes(QOpenGLShaderProgram& program)
{
    program.enableAttributeArray("vertex");
    // Two floats per vertex without padding, the layout texelCoordinates produces.
    program.setAttributeBuffer("vertex", GL_FLOAT, 0, 2);
}

void SimpleVertexDrawTexture::disableAttributes(QOpenGLShaderProgram& program)
{
    program.disableAttributeArray("vertex");
}

ColorVertexDrawTexture::ColorVertexDrawTexture(AbstractVideoTexture* source, QSize displaySize,
                                               QOpenGLShaderProgram* program)
    : VertexDrawTexture(source, displaySize, program)
{
    setVertices(paradeVertices(displaySize));
}

void ColorVertexDrawTexture::enableAttributes(QOpenGLShaderProgram& program) { enableColourVertexAttributes(program); }

void ColorVertexDrawTexture::disableAttributes(QOpenGLShaderProgram& program)
{
    disableColourVertexAttributes(program);
}
