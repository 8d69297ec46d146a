#pragma once
// The shader programs of the preview and its analysis displays: process-wide, one per pair of
// sources, compiled and linked the first time a stage asks for one (on the render thread, which
// every preview shares) and kept until the process ends.
//
// Uniform names shared with the stages: source, lut, lut1, lut2, scale, scale1, scale2, offset,
// offset1, offset2, highlightColor, highlightCutoff, shadowColor, shadowCutoff, conv, leftSource,
// rightSource. Picture programs take the attributes "vertex" (vec4) and "texVertex" (vec2);
// programs of coloured geometry take "vertex" (vec4) and "color" (vec4).

class QOpenGLShaderProgram;

enum class ShaderProgram {
    FlatColour,        // coloured geometry: histogram bars, graticules
    YuvToRgb,          // an uploaded Y'CbCr texture shown as RGB (full range, BT.601)
    Rgb,               // an uploaded RGB texture as it is
    Luma,              // grey of the BT.601 luma of the texel
    EdgeHighlight,     // edges in red over the picture
    ClipHighlight,     // shadows and highlights beyond their cutoffs tinted
    Vectorscope,       // one point per sampled pixel at its chroma
    WaveformLuma,      // one point per sampled pixel at its luma
    WaveformRed,
    WaveformGreen,
    WaveformBlue,
    WaveformParade,    // red, green and blue side by side
    Lut3dYuv,          // one table; Yuv: the texel converted to RGB first
    Lut3dRgb,
    Lut1dYuv,
    Lut1dRgb,
    Lut3d3dYuv,        // two tables, the first one's output into the second
    Lut3d3dRgb,
    Lut3d1dYuv,
    Lut3d1dRgb,
    Lut1d3dYuv,
    Lut1d3dRgb,
    Lut1d1dYuv,
    Lut1d1dRgb,
    FlipFlop,          // the source shifted by the convergence
    AnaglyphGray,      // stereo: the two eyes' textures into one picture
    AnaglyphHcolor,
    AnaglyphColor,
    AnaglyphOptimized,
    StereoMix,         // half of each eye
    LumaDifference,
    Interlace,
};

// The linked program. One that fails to compile or link is logged once and never used: the
// program that stands in is the plain one of its kind (YuvToRgb for programs that read a
// Y'CbCr upload, Rgb for the other picture programs, FlatColour for coloured geometry), so that
// the preview still shows the picture rather than garbage. Null only when the plain program does
// not link either; a stage then draws nothing.
QOpenGLShaderProgram* shaderProgram(ShaderProgram program);
