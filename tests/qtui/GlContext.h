#pragma once
// An OpenGL context made current for a test, with a framebuffer to draw into and read back.
//
// The offscreen platform of the suites draws through GLX when the process can reach an X server:
// the first test that draws starts a virtual X server of the process's own (Mesa's software
// renderer draws on it) and points the process at it. The server and one context on it serve
// every test of the process, as the render thread's context serves every preview: the shader
// programs, linked once a process, belong to it. Both live as long as the process, since Qt keeps
// its connection to the server until the process ends.

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSize>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

class QOpenGLFramebufferObject;

// One pixel read back: red, green, blue and alpha, 0 to 1.
using GlPixel = std::array<float, 4>;

class GlContext {
public:
    // Makes the context current with a framebuffer of `size` (16 bits a component) bound and
    // the viewport set to it.
    explicit GlContext(QSize size = QSize(64, 64));
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False when this machine has no virtual X server to draw on.
    static bool serverExists();

    bool isCurrent() const;
    QOpenGLFunctions& gl() { return *QOpenGLContext::currentContext()->functions(); }
    QSize size() const { return m_size; }

    // Binds the framebuffer again (after a stage drew into one of its own), with its viewport.
    void bindFramebuffer();
    // Every pixel of the framebuffer, rows from the picture's top line down.
    std::vector<GlPixel> readPixels();
    // The pixel at column x of row y, counted from the top line.
    GlPixel pixel(int x, int y);

private:
    QSize m_size;
    QOpenGLContext* m_context = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
};

// A test that draws: skipped where no virtual X server exists, failed where one exists and
// gives no context.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GlContext::serverExists())
            GTEST_SKIP() << "no virtual X server to draw on";
        m_gl = std::make_unique<GlContext>(framebufferSize());
        ASSERT_TRUE(m_gl->isCurrent()) << "no OpenGL context on the virtual X server";
    }
    void TearDown() override { m_gl.reset(); }

    virtual QSize framebufferSize() const { return QSize(64, 64); }
    GlContext& gl() { return *m_gl; }

private:
    std::unique_ptr<GlContext> m_gl;
};
