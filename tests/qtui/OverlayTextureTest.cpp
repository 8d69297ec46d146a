// The overlay stage drawn on the software renderer and read back: the picture first, then the
// overlays over it, on the pixels their positions name (OpenGL's paint engine draws a thin line
// a pixel left of where an image's would, which the stage's shift to the right makes good).

#include "GlContext.h"

#include "qtui/ui/preferences/preview/overlays/GridOverlay.h"
#include "qtui/ui/preferences/preview/overlays/OverlayTexture.h"

#include <gmock/gmock.h>

namespace {

// A picture of one colour, drawn by clearing the viewport.
class FlatPicture final : public AbstractVideoTexture {
public:
    explicit FlatPicture(QColor colour) : m_colour(colour) {}
    void load(const std::shared_ptr<TessarayVideoFrameBuffer>&, uint32_t, uint32_t, int32_t, uint32_t) override {}
    void update() override {}
    void draw() override
    {
        QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
        gl.glClearColor(float(m_colour.redF()), float(m_colour.greenF()), float(m_colour.blueF()), 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    QColor m_colour;
};

using OverlayTextureTest = GlTest;

::testing::Matcher<GlPixel> shows(const QColor& colour)
{
    using ::testing::FloatNear;
    constexpr float within = 0.5f / 255;
    return ::testing::ElementsAre(FloatNear(float(colour.redF()), within), FloatNear(float(colour.greenF()), within),
                                  FloatNear(float(colour.blueF()), within), FloatNear(1, within));
}

TEST_F(OverlayTextureTest, TheOverlaysAreDrawnOverThePictureOnTheirOwnPixels)
{
    const QColor picture(Qt::blue);
    const QColor lines(Qt::yellow);
    // Three columns and rows on 64 x 64: lines at 0, 21, 42 and 63.
    auto overlays = std::make_unique<CompositeOverlay>();
    overlays->add(std::make_unique<GridOverlay>(3, overlayPen(lines), 3, overlayPen(lines), gl().size()));
    OverlayTexture stage(new FlatPicture(picture), std::move(overlays));
    stage.update();
    gl().bindFramebuffer();
    stage.draw();

    for (int i : {0, 21, 42, 63}) {
        EXPECT_THAT(gl().pixel(i, 10), shows(lines)) << "column " << i;
        EXPECT_THAT(gl().pixel(10, i), shows(lines)) << "row " << i;
    }
    for (int x : {1, 10, 20, 22, 62})
        EXPECT_THAT(gl().pixel(x, 10), shows(picture)) << "column " << x;
}

} // namespace
