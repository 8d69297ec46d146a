#pragma once
// The point plots of the waveform monitor and the vectorscope: the picture is rendered into a
// framebuffer of the display size, and every texel of it becomes one point whose program
// samples the picture there and places the point by the texel's level or chroma. The points are
// nearly transparent, so the density of a plot shows as its brightness.

#include "qtui/ui/preferences/preview/analysis/ColourVertex.h"
#include "qtui/ui/preferences/preview/textures/PassThroughTexture.h"

#include <QOpenGLBuffer>

#include <vector>

class QOpenGLShaderProgram;

class VertexDrawTexture : public PassThroughTexture {
public:
    // Clears the framebuffer bound now and draws one point per texel of the picture.
    void draw() override;

protected:
    // Takes ownership of the source; the program is shared.
    VertexDrawTexture(AbstractVideoTexture* source, QSize displaySize, QOpenGLShaderProgram* program);

    // Fills the vertex buffer once: one vertex per texel of a picture of the display size.
    template <typename Vertex>
    void setVertices(const std::vector<Vertex>& vertices)
    {
        fillVertexBuffer(vertices.data(), static_cast<int>(vertices.size() * sizeof(Vertex)));
    }

    // Point the program's attributes at the vertex buffer, which is bound.
    virtual void enableAttributes(QOpenGLShaderProgram& program) = 0;
    virtual void disableAttributes(QOpenGLShaderProgram& program) = 0;

private:
    void fillVertexBuffer(const void* vertices, int bytes);

    using PointSizeFunction = void (*)(GLfloat);

    QOpenGLBuffer m_vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLShaderProgram* m_program;
    // Not among the functions Qt wraps for every context: fetched by name.
    PointSizeFunction m_pointSize;
};

// Vertices that are the texels' coordinates in the picture, row by row.
class SimpleVertexDrawTexture : public VertexDrawTexture {
protected:
    SimpleVertexDrawTexture(AbstractVideoTexture* source, QSize displaySize, QOpenGLShaderProgram* program);

    void enableAttributes(QOpenGLShaderProgram& program) override;
    void disableAttributes(QOpenGLShaderProgram& program) override;
};

// Vertices for a plot of three parts side by side: each third of the vertices walks every third
// column of the picture and carries its part's colour; the colour's alpha tells the parts apart
// (0 red, 76 green, 255 blue).
class ColorVertexDrawTexture : public VertexDrawTexture {
protected:
    ColorVertexDrawTexture(AbstractVideoTexture* source, QSize displaySize, QOpenGLShaderProgram* program);

    void enableAttributes(QOpenGLShaderProgram& program) override;
    void disableAttributes(QOpenGLShaderProgram& program) override;
};

// The vertices of the two kinds, for a picture of the given size.
std::vector<float> texelCoordinates(QSize size);
std::vector<ColourVertex> paradeVertices(QSize size);
