#pragma once
// Adaptors that draw the upload through colour look-up tables in the fragment program: one
// table, or two with the first one's output going into the second. The tables are copied to
// the GPU when the adaptor is made; the adaptor keeps no LUT object.

#include "qtui/ui/preferences/preview/textures/Adaptor.h"
#include "qtui/ui/preferences/preview/textures/LutTexture.h"

class LutAdaptor final : public Adaptor {
public:
    // `data` as LutTexture takes it.
    LutAdaptor(LutKind kind, int size, const uint16_t* data);

protected:
    void setUniforms(QOpenGLShaderProgram& program) override;

private:
    LutTexture m_table;
};

class DoubleLutAdaptor final : public Adaptor {
public:
    DoubleLutAdaptor(LutKind firstKind, int firstSize, const uint16_t* firstData, LutKind secondKind, int secondSize,
                     const uint16_t* secondData);

protected:
    void setUniforms(QOpenGLShaderProgram& program) override;

private:
    LutTexture m_first;
    LutTexture m_second;
};
