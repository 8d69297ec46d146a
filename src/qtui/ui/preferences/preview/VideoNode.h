#pragma once
// The scene-graph node of a video item: a quad of the display size it was made for, textured
// with the item's preview texture, which it owns and brings up to date before each render.
// The texture's framebuffer has its origin at the bottom, so the quad samples it upside down.
// Render thread only.

#include <QSGGeometryNode>
#include <QSGOpaqueTextureMaterial>
#include <QSize>

#include <memory>

class PreviewTexture;
class QQuickWindow;

class VideoNode final : public QSGGeometryNode {
public:
    // `window`: the item's, whose OpenGL state is given back after the chain drew.
    VideoNode(QSize displaySize, QQuickWindow* window);
    ~VideoNode() override;

    QSize displaySize() const { return m_displaySize; }
    // The chain's texture size the preview texture was built for.
    QSize textureSize() const { return m_textureSize; }
    PreviewTexture* texture() const { return m_texture.get(); }
    // Shows `texture` (deleting the previous one with its chain), built for `textureSize`.
    void setTexture(std::unique_ptr<PreviewTexture> texture, QSize textureSize);

    void preprocess() override;

private:
    QSize m_displaySize;
    QQuickWindow* m_window;
    QSize m_textureSize;
    QSGGeometry m_geometry;
    QSGOpaqueTextureMaterial m_material;
    std::unique_ptr<PreviewTexture> m_texture;
};
