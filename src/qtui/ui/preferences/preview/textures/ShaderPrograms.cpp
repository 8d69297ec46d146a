/*
 * Assembles the GLSL sources from shared text blocks and serves the linked programs from one
 * process-wide set. Picture programs join a common fragment prelude with a short main; point
 * programs join a common vertex prelude with a main that places and colours each point.
 * shaderSources builds the table of pairs once, and shaderProgram passes a copy of it to the set,
 * which links a pair when it is first requested.
 */
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include "qtui/ui/preferences/preview/textures/ShaderProgramSet.h"

// GLSL 1.30 of a compatibility context: integer division, textureSize and textureLod, with the
// attributes, varyings and gl_FragColor of the older dialect.
namespace {

// Programs that draw coloured geometry.
const char* const kFlatVertex = R"(#version 130
attribute vec4 vertex;
attribute vec4 color;
varying vec4 col;
void main() { gl_Position = vertex; col = color; }
)";

// Also the fragment half of the waveform, parade and vectorscope programs, whose vertex shaders
// write the same varying, col.
const char* const kFlatFragment = R"(#version 130
varying vec4 col;
void main() { gl_FragColor = col; }
)";

// Programs that draw a picture over the viewport.
const char* const kQuadVertex = R"(#version 130
attribute vec4 vertex;
attribute vec2 texVertex;
varying vec2 tex;
void main() { gl_Position = vertex; tex = texVertex; }
)";

// Has no #version line because it is appended to a prelude that starts with one. The weights add
// up to 1, so a grey texel keeps its value.
const char* const kLuma = R"(
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
)";

// What every picture program may use: the uploaded texel as RGB, luma, the tables, the eyes.
const char* const kPictureFragment = R"(#version 130
uniform sampler2D source;
uniform sampler2D leftSource;
uniform sampler2D rightSource;
uniform float conv;
varying vec2 tex;
// A Y'CbCr texel holds Cr in r, Y' in g and Cb in b, full range with chroma centred on 0.5;
// BT.601 without range expansion, so video black stays 16/255.
const mat4 yuvToRgbMatrix = mat4(1.402, -0.714, 0.0, 0.0,
                                 1.0, 1.0, 1.0, 0.0,
                                 0.0, -0.344, 1.772, 0.0,
                                 -0.701, 0.529, -0.886, 1.0);
vec3 yuvTexel() { return (yuvToRgbMatrix * vec4(texture2D(source, tex).rgb, 1.0)).rgb; }
vec3 rgbTexel() { return texture2D(source, tex).rgb; }
vec3 through3d(sampler3D table, vec3 scale, vec3 offset, vec3 c) { return texture3D(table, scale * c + offset).rgb; }
vec3 through1d(sampler1D table, vec3 scale, vec3 offset, vec3 c)
{
    vec3 at = scale * c + offset;
    return vec3(texture1D(table, at.r).r, texture1D(table, at.g).g, texture1D(table, at.b).b);
}
vec3 leftTexel() { return texture2D(leftSource, vec2(tex.x - conv, tex.y)).rgb; }
vec3 rightTexel() { return texture2D(rightSource, vec2(tex.x + conv, tex.y)).rgb; }
)";

// Programs that place one point per sampled pixel of "source", at vertex.xy.
const char* const kPointVertex = R"(#version 130
uniform sampler2D source;
attribute vec4 vertex;
attribute vec4 color;
varying vec4 col;
vec3 sampled() { return textureLod(source, vertex.xy, 0.0).rgb; }
)";

// The order matters: #version must come before any other code, and GLSL functions must be declared
// before the body that calls them.
std::string picture(const std::string& body)
{
    return std::string(kPictureFragment) + kLuma + body;
}

// Both arguments are GLSL expressions pasted into main, where they can use the sampled colour c.
// Positions 0 to 1 are stretched to clip space -1 to 1: a pixel at x 0.25 with value 0.75 lands at
// (-0.5, 0.5), so brighter pixels sit higher.
std::string waveform(const char* value, const char* colour)
{
    return std::string(kPointVertex) + kLuma + "void main() {\n    vec3 c = sampled();\n"
           "    gl_Position = vec4(vertex.x * 2.0 - 1.0, (" + value + ") * 2.0 - 1.0, 0.0, 1.0);\n"
           "    col = " + colour + ";\n}\n";
}

// The alpha of the color attribute is a channel selector, not an opacity: below 0.1 plots red in
// the left third, below 0.8 green in the middle, anything else blue on the right. The drawn alpha
// is fixed at 0.07. A green point at x 0.5 gives 0.5 / 3 + 1 / 3 = 0.5, the centre of the
// viewport. The geometry must therefore supply each sampled position once per channel, with a
// matching alpha.
const char* const kParadeMain = R"(
void main()
{
    vec3 c = sampled();
    float value = c.b;
    float offset = 2.0 / 3.0;
    if (color.a < 0.1) {
        value = c.r;
        offset = 0.0;
    } else if (color.a < 0.8) {
        value = c.g;
        offset = 1.0 / 3.0;
    }
    gl_Position = vec4((vertex.x / 3.0 + offset) * 2.0 - 1.0, value * 2.0 - 1.0, 0.0, 1.0);
    col = vec4(color.rgb, 0.07);
}
)";

// p holds the scaled red and blue colour differences; grey gives 128/255 in both, almost the
// centre. The two sign changes cancel, so red difference runs upwards and blue difference to the
// right, narrowed by 0.59. Pure red has p.x = 240/255 and p.y of about 0.354, which puts it near
// (-0.17, 0.88). The angle is brought to roughly 0 to 1 and hsv splits it into six sectors; its
// last return takes sector 5 and also the values that rounding pushes just outside the range.
const char* const kVectorscopeMain = R"(
vec3 hsv(float h, float s, float v)
{
    if (s == 0.0)
        return vec3(v);
    float h6 = h * 6.0;
    float i = floor(h6);
    float f = h6 - i;
    float a = v * (1.0 - s);
    float b = v * (1.0 - s * f);
    float d = v * (1.0 - s * (1.0 - f));
    if (i == 0.0) return vec3(v, d, a);
    if (i == 1.0) return vec3(b, v, a);
    if (i == 2.0) return vec3(a, v, d);
    if (i == 3.0) return vec3(a, b, v);
    if (i == 4.0) return vec3(d, a, v);
    return vec3(v, a, b);
}
void main()
{
    vec3 c = sampled();
    float y = luma(c);
    vec2 p = vec2((128.0 + 224.0 * (0.5 / (1.0 - 0.299)) * (c.r - y)) / 255.0,
                  (128.0 + 224.0 * (0.5 / (1.0 - 0.114)) * (c.b - y)) / 255.0);
    vec2 q = (1.0 - p) * 2.0 - 1.0;
    gl_Position = vec4(-0.59 * q.y, -q.x, 0.0, 1.0);
    float h = (atan(-q.y, q.x) + 3.1415) / (2.0 * 3.1415);
    col = vec4(hsv(h, length(p), 1.0), 0.03);
}
)";

// Sobel filter on luma: gx is the right column minus the left, gy the lower row minus the upper,
// both weighted 1, 2, 1. The squared length is compared, which saves a square root. Across a
// straight vertical edge gx is four times the luma step, so a step of 0.05 gives 0.04 and keeps
// the picture, while 0.06 gives 0.0576 and turns red. The sample distance d is 1/1024 of the
// texture's width and height, whatever its size in pixels.
const char* const kEdgeMain = R"(
void main()
{
    const float d = 0.0078125 / 8.0;
    vec2 steps[9] = vec2[](vec2(-d, d), vec2(0.0, d), vec2(d, d), vec2(-d, 0.0), vec2(0.0, 0.0), vec2(d, 0.0),
                           vec2(-d, -d), vec2(0.0, -d), vec2(d, -d));
    float l[9];
    for (int i = 0; i < 9; ++i)
        l[i] = luma(texture2D(source, tex + steps[i]).rgb);
    float gx = l[2] + l[8] + 2.0 * l[5] - l[0] - 2.0 * l[3] - l[6];
    float gy = l[6] + 2.0 * l[7] + l[8] - l[0] - 2.0 * l[1] - l[2];
    gl_FragColor = gx * gx + gy * gy < 0.05 ? vec4(texture2D(source, tex + steps[5]).rgb, 1.0) : vec4(1.0, 0.0, 0.0, 1.0);
}
)";

// Shadows are tested first, so they win if the cutoffs overlap; a luma equal to a cutoff is left
// alone. The tint's alpha is the mixing share: grey 0.1 below the cutoff, with blue at alpha 0.5,
// becomes (0.05, 0.05, 0.55).
const char* const kClipMain = R"(
uniform vec4 highlightColor;
uniform float highlightCutoff;
uniform vec4 shadowColor;
uniform float shadowCutoff;
void main()
{
    vec3 c = rgbTexel();
    float y = luma(c);
    if (y < shadowCutoff)
        c = mix(c, shadowColor.rgb, shadowColor.a);
    else if (y > highlightCutoff)
        c = mix(c, highlightColor.rgb, highlightColor.a);
    gl_FragColor = vec4(c, 1.0);
}
)";

// The argument must be a vec3 expression, as the alpha is added here.
std::string output(const char* colour)
{
    return picture(std::string("void main() { gl_FragColor = vec4(") + colour + ", 1.0); }\n");
}

// One table ("lut", `first` of "3d" or "1d") or two ("lut1" then "lut2") over the texel.
std::string lutProgram(const std::string& first, const std::string& second, bool yuv)
{
    // The conversion happens before the first table, so tables are indexed by RGB for either
    // source.
    const std::string texel = yuv ? "yuvTexel()" : "rgbTexel()";
    // The kind is also pasted into the function names through3d and through1d, so no spelling
    // other than "3d" or "1d" would compile.
    const auto sampler = [](const std::string& kind) { return kind == "3d" ? "sampler3D" : "sampler1D"; };
    if (second.empty())
        return picture("uniform " + std::string(sampler(first)) + " lut;\nuniform vec3 scale;\nuniform vec3 offset;\n"
                        "void main() { gl_FragColor = vec4(through" + first + "(lut, scale, offset, " + texel +
                        "), 1.0); }\n");
    // The first table is the inner call: "1d" then "3d" yields through3d(lut2, ...,
    // through1d(lut1, ..., texel)). The uniform names must match those that DoubleLutAdaptor
    // binds.
    return picture("uniform " + std::string(sampler(first)) + " lut1;\nuniform " + sampler(second) +
                    " lut2;\nuniform vec3 scale1;\nuniform vec3 offset1;\nuniform vec3 scale2;\nuniform vec3 offset2;\n"
                    "void main() { gl_FragColor = vec4(through" + second + "(lut2, scale2, offset2, through" + first +
                    "(lut1, scale1, offset1, " + texel + ")), 1.0); }\n");
}

} // namespace

// ShaderProgramSet looks entries up by position and does not check the id field, so a new program
// goes at the same place here and in the enum.
const std::vector<ShaderSource>& shaderSources()
{
    using P = ShaderProgram;
    static const std::vector<ShaderSource> sources = {
        {P::FlatColour, "FlatColour", kFlatVertex, kFlatFragment, P::FlatColour},
        {P::YuvToRgb, "YuvToRgb", kQuadVertex, output("yuvTexel()"), P::YuvToRgb},
        {P::Rgb, "Rgb", kQuadVertex, output("rgbTexel()"), P::Rgb},
        {P::Luma, "Luma", kQuadVertex, output("vec3(luma(rgbTexel()))"), P::Rgb},
        {P::EdgeHighlight, "EdgeHighlight", kQuadVertex, picture(kEdgeMain), P::Rgb},
        {P::ClipHighlight, "ClipHighlight", kQuadVertex, picture(kClipMain), P::Rgb},
        {P::Vectorscope, "Vectorscope", std::string(kPointVertex) + kLuma + kVectorscopeMain, kFlatFragment,
         P::FlatColour},
        {P::WaveformLuma, "WaveformLuma", waveform("luma(c)", "vec4(1.0, 1.0, 1.0, 0.07)"), kFlatFragment,
         P::FlatColour},
        {P::WaveformRed, "WaveformRed", waveform("c.r", "vec4(1.0, 0.0, 0.0, 0.07)"), kFlatFragment, P::FlatColour},
        {P::WaveformGreen, "WaveformGreen", waveform("c.g", "vec4(0.0, 1.0, 0.0, 0.07)"), kFlatFragment,
         P::FlatColour},
        {P::WaveformBlue, "WaveformBlue", waveform("c.b", "vec4(0.0, 0.0, 1.0, 0.07)"), kFlatFragment, P::FlatColour},
        {P::WaveformParade, "WaveformParade", std::string(kPointVertex) + kParadeMain, kFlatFragment, P::FlatColour},
        {P::Lut3dYuv, "Lut3dYuv", kQuadVertex, lutProgram("3d", "", true), P::YuvToRgb},
        {P::Lut3dRgb, "Lut3dRgb", kQuadVertex, lutProgram("3d", "", false), P::Rgb},
        {P::Lut1dYuv, "Lut1dYuv", kQuadVertex, lutProgram("1d", "", true), P::YuvToRgb},
        {P::Lut1dRgb, "Lut1dRgb", kQuadVertex, lutProgram("1d", "", false), P::Rgb},
        {P::Lut3d3dYuv, "Lut3d3dYuv", kQuadVertex, lutProgram("3d", "3d", true), P::YuvToRgb},
        {P::Lut3d3dRgb, "Lut3d3dRgb", kQuadVertex, lutProgram("3d", "3d", false), P::Rgb},
        {P::Lut3d1dYuv, "Lut3d1dYuv", kQuadVertex, lutProgram("3d", "1d", true), P::YuvToRgb},
        {P::Lut3d1dRgb, "Lut3d1dRgb", kQuadVertex, lutProgram("3d", "1d", false), P::Rgb},
        {P::Lut1d3dYuv, "Lut1d3dYuv", kQuadVertex, lutProgram("1d", "3d", true), P::YuvToRgb},
        {P::Lut1d3dRgb, "Lut1d3dRgb", kQuadVertex, lutProgram("1d", "3d", false), P::Rgb},
        {P::Lut1d1dYuv, "Lut1d1dYuv", kQuadVertex, lutProgram("1d", "1d", true), P::YuvToRgb},
        {P::Lut1d1dRgb, "Lut1d1dRgb", kQuadVertex, lutProgram("1d", "1d", false), P::Rgb},
        {P::FlipFlop, "FlipFlop", kQuadVertex, output("texture2D(source, vec2(tex.x + conv, tex.y)).rgb"), P::Rgb},
        {P::AnaglyphGray, "AnaglyphGray", kQuadVertex,
         output("vec3(luma(leftTexel()), luma(rightTexel()), luma(rightTexel()))"), P::Rgb},
        {P::AnaglyphHcolor, "AnaglyphHcolor", kQuadVertex,
         output("vec3(luma(leftTexel()), rightTexel().g, rightTexel().b)"), P::Rgb},
        {P::AnaglyphColor, "AnaglyphColor", kQuadVertex, output("vec3(leftTexel().r, rightTexel().gb)"), P::Rgb},
        {P::AnaglyphOptimized, "AnaglyphOptimized", kQuadVertex,
         output("vec3(0.7 * leftTexel().g + 0.3 * leftTexel().b, rightTexel().gb)"), P::Rgb},
        {P::StereoMix, "StereoMix", kQuadVertex, output("0.5 * leftTexel() + 0.5 * rightTexel()"), P::Rgb},
        {P::LumaDifference, "LumaDifference", kQuadVertex,
         output("vec3(luma(leftTexel()) - luma(rightTexel()) + 0.5)"), P::Rgb},
        // Rows counted from 0 at the texture's first row: odd rows show the left eye.
        {P::Interlace, "Interlace", kQuadVertex,
         output("int(tex.y * float(textureSize(leftSource, 0).y)) % 2 == 1 ? leftTexel() : rightTexel()"), P::Rgb},
    };
    return sources;
}

// The first request for an id compiles it, so a context must be current. The static pointer makes
// later calls reuse the same set, and callers must not delete what they get.
QOpenGLShaderProgram* shaderProgram(ShaderProgram program)
{
    // Kept until the process ends: programs are shared by every preview of the render thread.
    static auto* const programs = new ShaderProgramSet(shaderSources());
    return programs->program(program);
}
