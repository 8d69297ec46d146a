#include "settings/OverlayData.h"

#include <cmath>

namespace {

constexpr auto anyValue = [](const auto&) { return true; };

bool isPercent(const int& value)
{
    return value >= 0 && value <= 100;
}

bool isPercentSize(const QSize& size)
{
    return isPercent(size.width()) && isPercent(size.height());
}

// An infinite ratio could not be stored in the project's JSON and read back.
bool isRatio(const double& value)
{
    return std::isfinite(value) && value > 0;
}

bool isGridSize(const QSize& size)
{
    return size.width() >= 2 && size.width() <= 16 && size.height() >= 2 && size.height() <= 10;
}

bool isGridOrCrosshair(const QSize& size)
{
    return isGridSize(size) || size == GridOverlayData::Crosshair;
}

} // namespace

OverlayPartData::OverlayPartData(const QColor& basicColor, int drawingOpacity, QObject* parent)
    : QObject(parent), m_basicColor(basicColor), m_drawingOpacity(drawingOpacity)
{
}

void OverlayPartData::setEnabled(bool enabled)
{
    store(m_enabled, enabled, anyValue);
}

QColor OverlayPartData::color() const
{
    QColor color = m_basicColor;
    color.setAlphaF(m_drawingOpacity * 0.01);
    return color;
}

void OverlayPartData::setBasicColor(const QColor& color)
{
    store(m_basicColor, color, anyValue);
}

void OverlayPartData::setDrawingOpacity(int percent)
{
    store(m_drawingOpacity, percent, isPercent);
}

AspectOverlayData::AspectOverlayData(QObject* parent)
    : OverlayValuePartData({16.0 / 9.0, isRatio, 2.0, isRatio, Qt::white, 50}, parent)
{
}

LetterboxOverlayData::LetterboxOverlayData(QObject* parent) : OverlayPartData(Qt::black, 50, parent) {}

void LetterboxOverlayData::setUserValue(int percent)
{
    store(m_userValue, percent, isPercent);
}

SafeOverlayData::SafeOverlayData(QObject* parent)
    : OverlayValuePartData({QSize(90, 90), isPercentSize, QSize(80, 80), isPercentSize, Qt::white, 50}, parent)
{
}

void SafeOverlayData::setBox(bool box)
{
    store(m_box, box, anyValue);
}

GridOverlayData::GridOverlayData(QObject* parent)
    : OverlayValuePartData({QSize(2, 2), isGridOrCrosshair, QSize(5, 5), isGridSize, Qt::white, 30}, parent)
{
}
