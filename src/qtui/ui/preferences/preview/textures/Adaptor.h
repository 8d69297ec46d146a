#pragma once
// How an uploaded picture is drawn: with the program for its colour form (Y'CbCr or RGB),
// flipped as asked. The plain adaptor converts Y'CbCr to RGB and shows RGB as it is; the
// look-up-table adaptors apply their tables while they draw.

class QOpenGLShaderProgram;
struct VideoUpload;

class Adaptor {
public:
    Adaptor(QOpenGLShaderProgram* yuvProgram, QOpenGLShaderProgram* rgbProgram);
    virtual ~Adaptor() = default;

    // Draws the upload's texture over the whole viewport.
    void draw(const VideoUpload& upload);

    bool flipH = false; // mirrored left-right
    bool flipV = false; // upside down

protected:
    // Around the draw call, with the chosen program bound.
    virtual void setUniforms(QOpenGLShaderProgram& /*program*/) {}
    virtual void releaseUniforms(QOpenGLShaderProgram& /*program*/) {}

private:
    QOpenGLShaderProgram* m_yuvProgram;
    QOpenGLShaderProgram* m_rgbProgram;
};

// The pass-through programs.
class SimpleAdaptor final : public Adaptor {
public:
    SimpleAdaptor();
};
