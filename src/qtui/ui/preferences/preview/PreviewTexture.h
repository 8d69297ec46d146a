#pragma once
// The texture a video item's node shows: a framebuffer of the display size into which the outer
// stage of the item's chain draws. It owns the chain. Render thread only.

#include <QOpenGLFunctions>
#include <QSGDynamicTexture>

#include <memory>

class AbstractVideoTexture;
class QOpenGLFramebufferObject;
class TessarayVideoFrameBuffer;

class PreviewTexture final : public QSGDynamicTexture, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // Takes ownership of the chain.
    PreviewTexture(QSize displaySize, std::unique_ptr<AbstractVideoTexture> chain);
    ~PreviewTexture() override;

    // Passes the frame to the chain; the next update draws it.
    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip);

    int textureId() const override;
    QSize textureSize() const override;
    bool hasAlphaChannel() const override { return false; }
    bool hasMipmaps() const override { return false; }
    void bind() override;
    // Renders the chain into the framebuffer when a frame was loaded since the last update.
    bool updateTexture() override;

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::unique_ptr<AbstractVideoTexture> m_chain;
    bool m_dirty = false;
};
