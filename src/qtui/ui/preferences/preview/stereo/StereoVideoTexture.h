#pragma once
// The two eyes of a stereo frame combined into one picture by a program: each eye drawn into a
// framebuffer of its own, then both framebuffers drawn together, shifted apart.

#include "qtui/ui/preferences/preview/stereo/StereoPairTexture.h"

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;

class StereoVideoTexture final : public StereoPairTexture {
public:
    // Takes ownership of the adaptors; the program is shared.
    StereoVideoTexture(QSize textureSize, QSize displaySize, float conv, Adaptor* leftAdaptor, Adaptor* rightAdaptor,
                       QOpenGLShaderProgram* program);
    ~StereoVideoTexture() override;

    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip) override;
    void update() override;
    void draw() override;

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_leftFramebuffer;
    std::unique_ptr<QOpenGLFramebufferObject> m_rightFramebuffer;
    QOpenGLShaderProgram* m_program;
};
