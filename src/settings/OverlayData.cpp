#include "settings/OverlayData.h"

#include <cmath>

namespace {

// The write rule of every guide property: a value is stored, and announced, only when it
// differs from the stored one and `accepted` takes it.
template <class Part, class T, class Accept>
void storeAccepted(Part* part, T& field, const T& value, Accept accepted)
{
    if (field == value || !accepted(value))
        return;
    field = value;
    emit part->dataChanged();
}

template <class Part, class T>
void storeAny(Part* part, T& field, const T& value)
{
    storeAccepted(part, field, value, [](const T&) { return true; });
}

bool isPercent(int value)
{
    return value >= 0 && value <= 100;
}

bool isPercentSize(const QSize& size)
{
    return isPercent(size.width()) && isPercent(size.height());
}

// An infinite ratio could not be stored in the project's JSON and read back.
bool isRatio(double value)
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

QColor withOpacity(QColor color, int percent)
{
    color.setAlphaF(percent * 0.01);
    return color;
}

} // namespace

AspectOverlayData::AspectOverlayData(QObject* parent) : QObject(parent) {}

void AspectOverlayData::setEnabled(bool enabled)
{
    storeAny(this, m_enabled, enabled);
}

void AspectOverlayData::setValue(double ratio)
{
    storeAccepted(this, m_value, ratio, isRatio);
}

void AspectOverlayData::setUserValue(double ratio)
{
    storeAccepted(this, m_userValue, ratio, isRatio);
}

QColor AspectOverlayData::color() const
{
    return withOpacity(m_basicColor, m_opacity);
}

void AspectOverlayData::setBasicColor(const QColor& color)
{
    storeAny(this, m_basicColor, color);
}

void AspectOverlayData::setOpacity(int percent)
{
    storeAccepted(this, m_opacity, percent, isPercent);
}

LetterboxOverlayData::LetterboxOverlayData(QObject* parent) : QObject(parent) {}

void LetterboxOverlayData::setEnabled(bool enabled)
{
    storeAny(this, m_enabled, enabled);
}

void LetterboxOverlayData::setValue(int percent)
{
    storeAccepted(this, m_value, percent, isPercent);
}

void LetterboxOverlayData::setUserValue(int percent)
{
    storeAccepted(this, m_userValue, percent, isPercent);
}

QColor LetterboxOverlayData::color() const
{
    return withOpacity(m_basicColor, m_value);
}

void LetterboxOverlayData::setBasicColor(const QColor& color)
{
    storeAny(this, m_basicColor, color);
}

SafeOverlayData::SafeOverlayData(QObject* parent) : QObject(parent) {}

void SafeOverlayData::setEnabled(bool enabled)
{
    storeAny(this, m_enabled, enabled);
}

void SafeOverlayData::setBox(bool box)
{
    storeAny(this, m_box, box);
}

void SafeOverlayData::setValue(const QSize& percent)
{
    storeAccepted(this, m_value, percent, isPercentSize);
}

void SafeOverlayData::setUserValue(const QSize& percent)
{
    storeAccepted(this, m_userValue, percent, isPercentSize);
}

QColor SafeOverlayData::color() const
{
    return withOpacity(m_basicColor, m_opacity);
}

void SafeOverlayData::setBasicColor(const QColor& color)
{
    storeAny(this, m_basicColor, color);
}

void SafeOverlayData::setOpacity(int percent)
{
    storeAccepted(this, m_opacity, percent, isPercent);
}

GridOverlayData::GridOverlayData(QObject* parent) : QObject(parent) {}

void GridOverlayData::setEnabled(bool enabled)
{
    storeAny(this, m_enabled, enabled);
}

void GridOverlayData::setValue(const QSize& divisions)
{
    storeAccepted(this, m_value, divisions, isGridOrCrosshair);
}

void GridOverlayData::setUserValue(const QSize& divisions)
{
    storeAccepted(this, m_userValue, divisions, isGridSize);
}

QColor GridOverlayData::color() const
{
    return withOpacity(m_basicColor, m_opacity);
}

void GridOverlayData::setBasicColor(const QColor& color)
{
    storeAny(this, m_basicColor, color);
}

void GridOverlayData::setOpacity(int percent)
{
    storeAccepted(this, m_opacity, percent, isPercent);
}
