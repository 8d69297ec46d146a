// The preview's shader programs: every one compiles and links on the software renderer, and one
// that does not is never used as if it did.

#include "GlContext.h"

#include "../support/LogCapture.h"

#include "qtui/ui/preferences/preview/textures/ShaderProgramSet.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLShaderProgram>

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

} // namespace
