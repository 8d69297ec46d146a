#include "settings/BaseBlockSettings.h"

#include <algorithm>
#include <cmath>

BaseBlockSettings::BaseBlockSettings(QObject* parent) : BaseBlockSettings(QPointF(0, 0), 0, parent) {}

BaseBlockSettings::BaseBlockSettings(QPointF position, uint fontSize, QObject* parent)
    : QObject(parent), m_x(position.x()), m_y(position.y()), m_fontSize(fontSize)
{
}

template <class T>
void BaseBlockSettings::store(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit baseSettingsChanged();
}

uint BaseBlockSettings::opacity() const
{
    // Single precision on purpose: with it every percent 0..100 written by setOpacity reads
    // back unchanged.
    return uint(std::ceil(float(m_backColor.alpha()) * 0.39215687f));
}

void BaseBlockSettings::setX(double x)
{
    if (!std::isnan(x))
        store(m_x, x);
}

void BaseBlockSettings::setY(double y)
{
    if (!std::isnan(y))
        store(m_y, y);
}

void BaseBlockSettings::setWidth(int width)
{
    store(m_width, width);
}

void BaseBlockSettings::setHeight(int height)
{
    store(m_height, height);
}

void BaseBlockSettings::setFontSize(uint size)
{
    store(m_fontSize, std::clamp(size, MinFontSize, MaxFontSize));
}

void BaseBlockSettings::setTextColor(const QColor& color)
{
    store(m_textColor, color);
}

void BaseBlockSettings::setBackColor(const QColor& color)
{
    store(m_backColor, color);
}

void BaseBlockSettings::setOpacity(uint percent)
{
    if (percent == opacity())
        return;
    const int clamped = std::clamp(int(percent), 0, 100);
    const int alpha = int(float(clamped) * 2.55f);
    m_textColor.setAlpha(alpha);
    m_backColor.setAlpha(alpha);
    emit baseSettingsChanged();
}

void BaseBlockSettings::setMinSize(int w, int h)
{
    store(m_width, std::max(m_width, w));
    store(m_height, std::max(m_height, h));
}
