#pragma once
// What the stages that show both eyes of a stereo frame hold: an upload stage per eye, each with
// its own adaptor, and the convergence shift, a share of the picture's width that moves the left
// eye by -conv and the right eye by +conv.

#include "qtui/ui/preferences/preview/textures/VideoTexture.h"

class StereoPairTexture : public AbstractVideoTexture, protected QOpenGLFunctions {
public:
    StereoPairTexture(const StereoPairTexture&) = delete;
    StereoPairTexture& operator=(const StereoPairTexture&) = delete;

protected:
    // Takes ownership of the adaptors.
    StereoPairTexture(QSize textureSize, float conv, Adaptor* leftAdaptor, Adaptor* rightAdaptor);

    VideoTexture& left() { return m_left; }
    VideoTexture& right() { return m_right; }
    float conv() const { return m_conv; }

private:
    VideoTexture m_left;
    RightVideoTexture m_right;
    float m_conv;
};
