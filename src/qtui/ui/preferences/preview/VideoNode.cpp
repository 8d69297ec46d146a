/*
 * Draws one quad whose geometry and material are members of the node, so the base node only points
 * at them. setTexture swaps the picture and preprocess refreshes it.
 */
#include "qtui/ui/preferences/preview/VideoNode.h"

#include "qtui/ui/preferences/preview/PreviewTexture.h"

#include <QQuickWindow>

VideoNode::VideoNode(QSize displaySize, QQuickWindow* window)
    : m_displaySize(displaySize), m_window(window), m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
{
    const auto width = float(displaySize.width());
    const auto height = float(displaySize.height());
    QSGGeometry::TexturedPoint2D* corners = m_geometry.vertexDataAsTexturedPoint2D();
    corners[0].set(0, 0, 0, 1);
    corners[1].set(width, 0, 1, 1);
    corners[2].set(0, height, 0, 0);
    corners[3].set(width, height, 1, 0);
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
    setGeometry(&m_geometry);
    setMaterial(&m_material);
    // Without this flag the scene graph would not call preprocess, and the picture would stay
    // stale.
    setFlag(UsePreprocess);
}

VideoNode::~VideoNode() = default;

void VideoNode::setTexture(std::unique_ptr<PreviewTexture> texture, QSize textureSize)
{
    // The material gets the new pointer before the assignment deletes the old texture, so it is
    // not left with a freed one.
    m_material.setTexture(texture.get());
    m_texture = std::move(texture);
    m_textureSize = textureSize;
    markDirty(DirtyMaterial);
}

void VideoNode::preprocess()
{
    if (!m_texture)
        return;
    m_texture->updateTexture();
    if (m_window)
        m_window->resetOpenGLState();
}
