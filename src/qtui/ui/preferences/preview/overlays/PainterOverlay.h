#pragma once
// An overlay painted with a QPainter into the bound framebuffer, one pixel to the right of the
// painter's origin, inside a native-painting bracket so that the scene graph finds its OpenGL
// state as it left it.

#include "qtui/ui/preferences/preview/overlays/Overlay.h"

#include <QLineF>
#include <QPen>
#include <QSize>
#include <QVector>

class QOpenGLPaintDevice;
class QPainter;

class PainterOverlay : public Overlay {
public:
    explicit PainterOverlay(QSize displaySize);
    ~PainterOverlay() override;
    PainterOverlay(const PainterOverlay&) = delete;
    PainterOverlay& operator=(const PainterOverlay&) = delete;

    // Needs a current OpenGL context; the paint device is made at the first draw.
    void draw() final;
    // The overlay's strokes in display coordinates (origin top left), on any paint device.
    virtual void paint(QPainter& painter) const = 0;

protected:
    QSize displaySize() const { return m_displaySize; }

private:
    QSize m_displaySize;
    std::unique_ptr<QOpenGLPaintDevice> m_device;
};

// One pixel wide, whatever the frame size.
QPen overlayPen(const QColor& color);

// An overlay of straight lines, each group with its own pen.
class LinesOverlay : public PainterOverlay {
public:
    struct Stroke {
        QPen pen;
        QVector<QLineF> lines;
    };

    void paint(QPainter& painter) const override;
    const QVector<Stroke>& strokes() const { return m_strokes; }

protected:
    LinesOverlay(QSize displaySize, QVector<Stroke> strokes);

private:
    QVector<Stroke> m_strokes;
};

// The four sides of the rectangle from (x1, y1) to (x2, y2).
QVector<QLineF> outline(double x1, double y1, double x2, double y2);
