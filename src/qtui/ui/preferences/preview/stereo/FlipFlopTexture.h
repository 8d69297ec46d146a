#pragma once
// The two eyes of a stereo frame in turn, ten painted frames each, beginning with the left one,
// each shifted by its share of the convergence. Only the eye on show is uploaded.

#include "qtui/ui/preferences/preview/stereo/StereoPairTexture.h"

class QOpenGLFramebufferObject;

class FlipFlopTexture final : public StereoPairTexture {
public:
    // Takes ownership of the adaptors.
    FlipFlopTexture(QSize textureSize, QSize displaySize, float conv, Adaptor* leftAdaptor, Adaptor* rightAdaptor);
    ~FlipFlopTexture() override;

    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip) override;
    void update() override;
    void draw() override;

private:
    static constexpr int kPeriod = 10;

    bool showsLeft() const { return m_counter < kPeriod; }
    VideoTexture& shownEye() { return showsLeft() ? left() : right(); }

    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    int m_counter = 0;
};
