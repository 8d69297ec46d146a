#pragma once
// A pass-through stage drawn again with a program of its own (shared, not owned); the analysis
// views set their uniforms around the draw.

#include "qtui/ui/preferences/preview/textures/PassThroughTexture.h"

class QOpenGLShaderProgram;

class RedrawTexture : public PassThroughTexture {
public:
    RedrawTexture(AbstractVideoTexture* inner, QSize displaySize, QOpenGLShaderProgram* program);

    void draw() override;

protected:
    virtual void setUniforms(QOpenGLShaderProgram& /*program*/) {}
    virtual void releaseUniforms(QOpenGLShaderProgram& /*program*/) {}

private:
    QOpenGLShaderProgram* m_program;
};
