#include "GlContext.h"

#include "GuiTestSupport.h"
#include "../startup/helpers/VirtualDisplay.h"

#include <QOffscreenSurface>
#include <QOpenGLFramebufferObject>

#include <cstdlib>
#include <string>

namespace {

const char* xServer()
{
#ifdef TSY_XVFB
    return TSY_XVFB;
#else
    return "";
#endif
}

// The server, and the context current on a surface of its own; made once and never deleted.
struct Drawing {
    VirtualDisplay* display = nullptr;
    QOpenGLContext* context = nullptr;
    QOffscreenSurface* surface = nullptr;
};

Drawing& drawing()
{
    static Drawing made = [] {
        Drawing d;
        if (!GlContext::serverExists())
            return d;
        d.display = new VirtualDisplay(xServer(), "640x480x24");
        if (d.display->name().empty())
            return d;
        setenv("DISPLAY", d.display->name().c_str(), 1);
        // The software OpenGL draws on the calling thread: its worker threads are now and then
        // in a state where the leak checker, stopping every thread at exit, cannot stop them.
        setenv("LP_NUM_THREADS", "0", 1);
        // The preview's stages use 1D and 3D textures of the compatibility profile.
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        d.context = new QOpenGLContext();
        d.context->setFormat(format);
        if (!d.context->create())
            return d;
        d.surface = new QOffscreenSurface();
        d.surface->setFormat(d.context->format());
        d.surface->create();
        return d;
    }();
    return made;
}

} // namespace

bool GlContext::serverExists()
{
    return !std::string(xServer()).empty();
}

GlContext::GlContext(QSize size) : m_size(size)
{
    guiApp();
    Drawing& d = drawing();
    if (!d.surface || !d.context->makeCurrent(d.surface))
        return;
    m_context = d.context;
    QOpenGLFramebufferObjectFormat framebufferFormat;
    framebufferFormat.setInternalTextureFormat(GL_RGBA16);
    m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(size, framebufferFormat);
    bindFramebuffer();
    gl().glClearColor(0, 0, 0, 1);
    gl().glClear(GL_COLOR_BUFFER_BIT);
}

GlContext::~GlContext()
{
    if (!isCurrent())
        return;
    m_framebuffer.reset();
    m_context->doneCurrent();
}

bool GlContext::isCurrent() const
{
    return m_framebuffer && m_framebuffer->isValid() && QOpenGLContext::currentContext() == m_context;
}

void GlContext::bindFramebuffer()
{
    m_framebuffer->bind();
    gl().glViewport(0, 0, m_size.width(), m_size.height());
}

std::vector<GlPixel> GlContext::readPixels()
{
    bindFramebuffer();
    const int width = m_size.width();
    const int height = m_size.height();
    std::vector<GlPixel> bottomUp(size_t(width) * height);
    gl().glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl().glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, bottomUp.data());
    std::vector<GlPixel> topDown;
    topDown.reserve(bottomUp.size());
    for (int y = height - 1; y >= 0; --y)
        topDown.insert(topDown.end(), bottomUp.begin() + ptrdiff_t(y) * width,
                       bottomUp.begin() + ptrdiff_t(y + 1) * width);
    return topDown;
}

GlPixel GlContext::pixel(int x, int y)
{
    return readPixels()[size_t(y) * m_size.width() + x];
}
