#pragma once
// The source of a chain: a frame's picture decimated on the CPU straight into a pixel-unpack
// buffer, copied from there into a texture and drawn through its adaptor.

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QOpenGLFunctions>
#include <QSize>

class Adaptor;

// The texture and its staging buffer, as the adaptor draws them.
struct VideoUpload {
    int width = 0;          // texels: the frame size divided by the skip
    int height = 0;
    unsigned texture = 0;   // GL_RGB10_A2, linear filters, clamped to its edges
    unsigned pixelType = 0; // of the staged texels: 2_10_10_10_REV for RGB10, bytes otherwise
    bool isRgb = false;     // RGB texels rather than Y'CbCr
    unsigned uploadBuffer = 0;
};

class VideoTexture : public AbstractVideoTexture, protected QOpenGLFunctions {
public:
    // Takes ownership of the adaptor.
    VideoTexture(QSize textureSize, Adaptor* adaptor);
    ~VideoTexture() override;
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip) override;
    void update() override;
    void draw() override;

protected:
    // The picture of the frame that this stage shows: the left (or only) eye.
    virtual const uint8_t* picture(const TessarayVideoFrameBuffer& frame) const;

private:
    VideoUpload m_upload;
    std::unique_ptr<Adaptor> m_adaptor;
};

// The right eye of a stereo frame.
class RightVideoTexture final : public VideoTexture {
public:
    using VideoTexture::VideoTexture;

protected:
    const uint8_t* picture(const TessarayVideoFrameBuffer& frame) const override;
};
