#pragma once
// The frame of a picture aspect ratio, with the bars outside it when asked: letterbox bars above
// and below a wider picture, pillarbox bars beside a narrower one. Bars are filled only when
// their colour is opaque; otherwise only their outlines are drawn.

#include "qtui/ui/preferences/preview/overlays/PainterOverlay.h"

#include <QBrush>
#include <QRectF>

class AspectOverlay final : public LinesOverlay {
public:
    AspectOverlay(double targetAspect, const QPen& pen, bool bars, const QBrush& barBrush, QSize displaySize,
                  double displayAspect);

    void paint(QPainter& painter) const override;
    const QVector<QRectF>& bars() const { return m_bars; }

private:
    QBrush m_barBrush;
    QVector<QRectF> m_bars;
};
