#include "settings/BaseBlockSettings.h"

#include "settings/ColorChooser.h"
#include "settings/XmlNodes.h"

#include <algorithm>
#include <cmath>

BaseBlockSettings::BaseBlockSettings(QObject* parent) : BaseBlockSettings(QPointF(0, 0), 0, parent) {}

BaseBlockSettings::BaseBlockSettings(QPointF position, uint fontSize, QObject* parent)
    : QObject(parent), m_defaultPosition(position), m_defaultFontSize(fontSize), m_x(position.x()),
      m_y(position.y()), m_fontSize(fontSize)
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

void BaseBlockSettings::chooseTextColor()
{
    setTextColor(chooseColor(m_textColor));
}

void BaseBlockSettings::chooseBackColor()
{
    setBackColor(chooseColor(m_backColor));
}

void BaseBlockSettings::assignFrom(const BaseBlockSettings& other)
{
    setX(other.m_x);
    setY(other.m_y);
    setWidth(other.m_width);
    setHeight(other.m_height);
    setFontSize(other.m_fontSize);
    setTextColor(other.m_textColor);
    setBackColor(other.m_backColor);
}

void BaseBlockSettings::readXml(pugi::xml_node element)
{
    const auto text = [element](const char* name) { return xmlTrimmedText(xmlChild(element, name)); };
    const auto color = [element](const char* name, Qt::GlobalColor fallback) {
        const QColor read = xmlColor(xmlChild(element, name));
        return read.isValid() ? read : QColor(fallback);
    };
    // A coordinate written from the starting place reads back as exactly that place.
    const auto coordinate = [&text](const char* name, double start) {
        const double read = xmlReal(text(name).c_str()).value_or(start);
        return xmlRealNearlyEqual(read, start) ? start : read;
    };
    setX(coordinate("x", m_defaultPosition.x()));
    setY(coordinate("y", m_defaultPosition.y()));
    setWidth(xmlInt(text("width").c_str()).value_or(0));
    setHeight(xmlInt(text("height").c_str()).value_or(0));
    setFontSize(xmlUInt(text("font_size").c_str()).value_or(m_defaultFontSize));
    setTextColor(color("text_color", Qt::white));
    setBackColor(color("back_color", Qt::black));
    setOpacity(xmlUInt(text("opacity").c_str()).value_or(100));
}

void BaseBlockSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "x", xmlRealText(m_x));
    xmlAddTextChild(element, "y", xmlRealText(m_y));
    xmlAddTextChild(element, "width", std::to_string(m_width));
    xmlAddTextChild(element, "height", std::to_string(m_height));
    xmlAddTextChild(element, "font_size", std::to_string(m_fontSize));
    xmlAddTextChild(element, "text_color", xmlRgbText(m_textColor));
    xmlAddTextChild(element, "back_color", xmlRgbText(m_backColor));
    xmlAddTextChild(element, "opacity", std::to_string(opacity()));
}
