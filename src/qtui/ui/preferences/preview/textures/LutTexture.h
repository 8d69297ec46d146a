#pragma once
// A colour look-up table on the GPU, for the look-up-table adaptors: a 3D texture of N x N x N
// entries or a 1D texture of N, linearly filtered, made from the table once and kept as long as
// the adaptor that draws with it.

#include <QOpenGLFunctions>

#include <cstdint>

class QOpenGLShaderProgram;

enum class LutKind { OneD, ThreeD };

class LutTexture : protected QOpenGLFunctions {
public:
    // Copies the table: entries of three 16-bit components (red, green, blue), red varying
    // fastest, then green, then blue; N^3 entries of a 3D table, N of a 1D one.
    LutTexture(LutKind kind, int size, const uint16_t* data);
    ~LutTexture();
    LutTexture(const LutTexture&) = delete;
    LutTexture& operator=(const LutTexture&) = delete;

    // Binds the table to texture unit `unit` for the program's sampler, and sets the scale and
    // offset that map colours 0 to 1 onto the centres of the first and last entries, so that
    // filtering interpolates between entries and never blends in the border. Unit 0 is active
    // again afterwards.
    void bind(QOpenGLShaderProgram& program, int unit, const char* sampler, const char* scale, const char* offset);

private:
    unsigned target() const;

    LutKind m_kind;
    int m_size;
    unsigned m_texture = 0;
};
