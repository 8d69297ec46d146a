// The preview's shader programs: every one compiles and links on the software renderer, one that
// does not is never used as if it did, and each computes what its display shows.

#include "GlContext.h"

#include "../support/LogCapture.h"

#include "qtui/ui/preferences/preview/textures/FullViewportQuad.h"
#include "qtui/ui/preferences/preview/textures/ShaderProgramSet.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLShaderProgram>
#include <QVector4D>

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>

namespace {

using ShaderProgramsTest = GlTest;

TEST_F(ShaderProgramsTest, EveryProgramLinksInTheOrderOfItsId)
{
    const std::vector<ShaderSource>& sources = shaderSources();
    ASSERT_EQ(sources.size(), size_t(ShaderProgram::Interlace) + 1);
    LogCapture log;
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].name);
        EXPECT_EQ(size_t(sources[i].id), i);
        QOpenGLShaderProgram* program = shaderProgram(sources[i].id);
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->isLinked());
        if (sources[i].standIn != sources[i].id)
            EXPECT_NE(program, shaderProgram(sources[i].standIn)) << "stood in for";
    }
    EXPECT_EQ(log.text(), "");
}

TEST_F(ShaderProgramsTest, AProgramThatDoesNotCompileIsLoggedOnceAndItsStandInServes)
{
    struct Case {
        ShaderProgram broken;
        bool fragment;
    };
    const Case cases[] = {
        {ShaderProgram::Lut3dYuv, true},      // a Y'CbCr picture program: the Y'CbCr pass-through
        {ShaderProgram::EdgeHighlight, true}, // another picture program: the RGB pass-through
        {ShaderProgram::WaveformLuma, false}, // coloured points: the flat colour program
    };
    for (const Case& c : cases) {
        std::vector<ShaderSource> sources = shaderSources();
        ShaderSource& broken = sources[size_t(c.broken)];
        SCOPED_TRACE(broken.name);
        (c.fragment ? broken.fragment : broken.vertex) += "this is not GLSL\n";
        const ShaderProgram standIn = broken.standIn;
        ShaderProgramSet set(sources);
        LogCapture log;
        QOpenGLShaderProgram* first = set.program(c.broken);
        QOpenGLShaderProgram* again = set.program(c.broken);
        const std::string text = log.text();
        EXPECT_EQ(first, set.program(standIn));
        EXPECT_EQ(again, first);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isLinked());
        const std::string line = std::string("Shader program ") + broken.name + " cannot be used";
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(text.find(line), text.rfind(line)) << "logged more than once: " << text;
    }
}

// With its stand-in broken too there is nothing to draw with: the stages then draw nothing.
TEST_F(ShaderProgramsTest, AProgramWhoseStandInDoesNotLinkEitherGivesNone)
{
    std::vector<ShaderSource> sources = shaderSources();
    sources[size_t(ShaderProgram::Rgb)].fragment += "this is not GLSL\n";
    sources[size_t(ShaderProgram::EdgeHighlight)].fragment += "this is not GLSL\n";
    ShaderProgramSet set(sources);
    LogCapture log;
    EXPECT_EQ(set.program(ShaderProgram::EdgeHighlight), nullptr);
    EXPECT_EQ(set.program(ShaderProgram::Rgb), nullptr);
    EXPECT_NE(set.program(ShaderProgram::YuvToRgb), nullptr);
    log.text();
}

// What the programs draw, on 8-bit textures of known colours drawn over the whole framebuffer.
class ShaderProgramOutputTest : public GlTest {
protected:
    using Colour = std::array<float, 3>;
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 8;

    QSize framebufferSize() const override { return QSize(kWidth, kHeight); }
    void TearDown() override
    {
        if (!m_textures.empty())
            gl().gl().glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
        GlTest::TearDown();
    }

    // Texel (x, y) of the texture's rows as stored, the first row first.
    GLuint texture(int width, int height, const std::function<Colour(int, int)>& colour)
    {
        std::vector<uint8_t> texels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (float c : colour(x, y))
                    texels.push_back(uint8_t(std::lround(c * 255)));
        QOpenGLFunctions& f = gl().gl();
        GLuint name = 0;
        f.glGenTextures(1, &name);
        f.glBindTexture(GL_TEXTURE_2D, name);
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_textures.push_back(name);
        return name;
    }
    GLuint plain(Colour colour)
    {
        return texture(kWidth, kHeight, [colour](int, int) { return colour; });
    }

    // The left (and only) picture on unit 0, the right one on unit 1, as the stereo stages bind them.
    void drawPicture(ShaderProgram id, GLuint left, GLuint right,
                     const std::function<void(QOpenGLShaderProgram&)>& uniforms = {})
    {
        QOpenGLShaderProgram& program = *shaderProgram(id);
        QOpenGLFunctions& f = gl().gl();
        program.bind();
        f.glActiveTexture(GL_TEXTURE1);
        f.glBindTexture(GL_TEXTURE_2D, right);
        f.glActiveTexture(GL_TEXTURE0);
        f.glBindTexture(GL_TEXTURE_2D, left);
        program.setUniformValue("source", 0);
        program.setUniformValue("leftSource", 0);
        program.setUniformValue("rightSource", 1);
        program.setUniformValue("conv", 0.f);
        if (uniforms)
            uniforms(program);
        gl().bindFramebuffer();
        drawViewportQuad(program, kFramebufferTexCoords);
        program.release();
    }

    // One point a vertex (x, y of the source) with the colour's alpha choosing the parade's channel.
    void drawPoints(ShaderProgram id, GLuint source, float x, float y, float channel = 0)
    {
        QOpenGLShaderProgram& program = *shaderProgram(id);
        QOpenGLFunctions& f = gl().gl();
        const float vertex[2] = {x, y};
        const float colour[4] = {1, 1, 1, channel};
        program.bind();
        f.glActiveTexture(GL_TEXTURE0);
        f.glBindTexture(GL_TEXTURE_2D, source);
        program.setUniformValue("source", 0);
        gl().bindFramebuffer();
        f.glBindBuffer(GL_ARRAY_BUFFER, 0);
        program.enableAttributeArray("vertex");
        program.setAttributeArray("vertex", vertex, 2);
        if (program.attributeLocation("color") >= 0) {
            program.enableAttributeArray("color");
            program.setAttributeArray("color", colour, 4);
        }
        f.glDrawArrays(GL_POINTS, 0, 1);
        program.disableAttributeArray("vertex");
        program.release();
    }

private:
    std::vector<GLuint> m_textures;
};

float luma(const std::array<float, 3>& c)
{
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

::testing::Matcher<GlPixel> shows(float r, float g, float b, float a = 1)
{
    using ::testing::FloatNear;
    constexpr float kWithin = 0.003f;
    return ::testing::ElementsAre(FloatNear(r, kWithin), FloatNear(g, kWithin), FloatNear(b, kWithin),
                                  FloatNear(a, kWithin));
}

TEST_F(ShaderProgramOutputTest, ThePictureProgramsComputeTheirColour)
{
    const Colour l{0.2f, 0.6f, 0.4f};
    const Colour r{0.8f, 0.2f, 0.6f};
    struct Case {
        ShaderProgram program;
        Colour left, right;
        Colour shown;
    };
    const Case cases[] = {
        {ShaderProgram::Rgb, l, r, l},
        {ShaderProgram::Luma, l, r, {luma(l), luma(l), luma(l)}},
        {ShaderProgram::FlipFlop, l, r, l},
        {ShaderProgram::AnaglyphGray, l, r, {luma(l), luma(r), luma(r)}},
        {ShaderProgram::AnaglyphHcolor, l, r, {luma(l), r[1], r[2]}},
        {ShaderProgram::AnaglyphColor, l, r, {l[0], r[1], r[2]}},
        {ShaderProgram::AnaglyphOptimized, l, r, {0.7f * l[1] + 0.3f * l[2], r[1], r[2]}},
        {ShaderProgram::StereoMix, l, r, {0.5f, 0.4f, 0.5f}},
        {ShaderProgram::LumaDifference, l, r, {luma(l) - luma(r) + 0.5f, luma(l) - luma(r) + 0.5f,
                                               luma(l) - luma(r) + 0.5f}},
        {ShaderProgram::LumaDifference, r, r, {0.5f, 0.5f, 0.5f}}, // equal eyes: mid-grey
        {ShaderProgram::EdgeHighlight, l, r, l},                   // no edge in a plain picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shaderSources()[size_t(c.program)].name);
        drawPicture(c.program, plain(c.left), plain(c.right));
        EXPECT_THAT(gl().pixel(5, 3), shows(c.shown[0], c.shown[1], c.shown[2]));
    }
}

TEST_F(ShaderProgramOutputTest, TheClippingHighlightTintsBeyondItsCutoffs)
{
    struct Case {
        const char* name;
        Colour texel;
        Colour shown;
    };
    // Shadows below 0.3 half blue, highlights above 0.7 fully red.
    const Case cases[] = {
        {"shadow", {0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.6f}},
        {"mid-tone", {0.4f, 0.6f, 0.4f}, {0.4f, 0.6f, 0.4f}},
        {"highlight", {0.8f, 0.8f, 0.8f}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawPicture(ShaderProgram::ClipHighlight, plain(c.texel), 0, [](QOpenGLShaderProgram& program) {
            program.setUniformValue("shadowCutoff", 0.3f);
            program.setUniformValue("shadowColor", QVector4D(0, 0, 1, 0.5f));
            program.setUniformValue("highlightCutoff", 0.7f);
            program.setUniformValue("highlightColor", QVector4D(1, 0, 0, 1));
        });
        EXPECT_THAT(gl().pixel(5, 3), shows(c.shown[0], c.shown[1], c.shown[2]));
    }
}

// Edges are found a 1024th of the texture apart: a step from black to white at texel 544 of a
// 1024-texel picture lies under framebuffer column 8 (centre 8.5 / 16 = 544 / 1024).
TEST_F(ShaderProgramOutputTest, AnEdgeIsShownRed)
{
    const GLuint step = texture(1024, kHeight, [](int x, int) { return x < 544 ? Colour{0, 0, 0} : Colour{1, 1, 1}; });
    drawPicture(ShaderProgram::EdgeHighlight, step, 0);
    EXPECT_THAT(gl().pixel(8, 3), shows(1, 0, 0));
    EXPECT_THAT(gl().pixel(2, 3), shows(0, 0, 0));
    EXPECT_THAT(gl().pixel(13, 3), shows(1, 1, 1));
}

// A framebuffer's first row is its bottom one: texture rows 1, 3, 5 and 7 are framebuffer rows 6,
// 4, 2 and 0 counted from the top.
TEST_F(ShaderProgramOutputTest, TheInterlacedViewShowsTheLeftEyeOnOddRows)
{
    drawPicture(ShaderProgram::Interlace, plain({1, 0, 0}), plain({0, 1, 0}));
    for (int y = 0; y < kHeight; ++y) {
        const bool leftEye = (kHeight - 1 - y) % 2 == 1;
        EXPECT_THAT(gl().pixel(4, y), leftEye ? shows(1, 0, 0) : shows(0, 1, 0)) << "row " << y << " from the top";
    }
}

// A point of a sampled pixel lands at (x, value) of the display: value 0.2 at row 1.6 of 8 from the
// bottom, the source's column 0.53125 at column 8.5 of 16.
TEST_F(ShaderProgramOutputTest, AWaveformPointLandsAtItsValue)
{
    struct Case {
        ShaderProgram program;
        Colour texel;
        float channel;
        int column;
        Colour colour;
    };
    const Case cases[] = {
        {ShaderProgram::WaveformRed, {0.2f, 0.8f, 0.8f}, 0, 8, {1, 0, 0}},
        {ShaderProgram::WaveformGreen, {0.8f, 0.2f, 0.8f}, 0, 8, {0, 1, 0}},
        {ShaderProgram::WaveformBlue, {0.8f, 0.8f, 0.2f}, 0, 8, {0, 0, 1}},
        {ShaderProgram::WaveformLuma, {0.2f, 0.2f, 0.2f}, 0, 8, {1, 1, 1}},
        // The parade puts red in its first third (x / 3: column 2.8) and green in the middle one
        // (x / 3 + 1 / 3: column 8.2).
        {ShaderProgram::WaveformParade, {0.2f, 0.8f, 0.8f}, 0, 2, {1, 1, 1}},
        {ShaderProgram::WaveformParade, {0.8f, 0.2f, 0.8f}, 0.5f, 8, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shaderSources()[size_t(c.program)].name);
        gl().gl().glClearColor(0, 0, 0, 0);
        gl().bindFramebuffer();
        gl().gl().glClear(GL_COLOR_BUFFER_BIT);
        drawPoints(c.program, plain(c.texel), 0.53125f, 0.5f, c.channel);
        EXPECT_THAT(gl().pixel(c.column, kHeight - 1 - 1), shows(c.colour[0], c.colour[1], c.colour[2], 0.07f));
        EXPECT_THAT(gl().pixel(c.column, 2), shows(0, 0, 0, 0)) << "nothing elsewhere";
    }
}

// Grey has no chroma: its point is the scope's centre.
TEST_F(ShaderProgramOutputTest, AGreyVectorscopePointIsAtTheCentre)
{
    gl().gl().glClearColor(0, 0, 0, 0);
    gl().bindFramebuffer();
    gl().gl().glClear(GL_COLOR_BUFFER_BIT);
    drawPoints(ShaderProgram::Vectorscope, plain({0.5f, 0.5f, 0.5f}), 0.5f, 0.5f);
    EXPECT_NEAR(gl().pixel(kWidth / 2, kHeight / 2 - 1)[3], 0.03f, 0.003f);
    EXPECT_EQ(gl().pixel(2, 2)[3], 0);
}

} // namespace
