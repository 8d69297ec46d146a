/*
 * Keeps the text, size, colours and opacity of a burnt-in text element and moves them to and from
 * XML. Loading and copying go through the setters, so limits and signals apply there as well. The
 * setters depend on each other: a changed colour resets the opacity, and the opacity rewrites the
 * block's alpha, so opacity has to be set after both colours.
 */
#include "settings/TextBurnSettings.h"

#include "settings/ColorChooser.h"
#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

#include <algorithm>
#include <cmath>

TextBurnSettings::TextBurnSettings(const QString& name, const QString& shortName, QObject* parent)
    : BurnSettings(name, shortName, parent), m_text(name)
{
    // These signals fire from within opacityChanged, so setOpacity must write the alpha before it
    // emits.
    connect(this, &TextBurnSettings::opacityChanged, this, &TextBurnSettings::textColorChanged);
    connect(this, &TextBurnSettings::opacityChanged, this, &TextBurnSettings::blockColorChanged);
}

void TextBurnSettings::setSize(int size)
{
    if (size >= MinSize && size <= MaxSize)
        storeAndNotify(this, m_size, size, &TextBurnSettings::sizeChanged);
}

void TextBurnSettings::setColor(QColor& field, const QColor& color, void (TextBurnSettings::*changed)())
{
    // The same colour again leaves a reduced opacity as it is.
    if (field == color)
        return;
    // Runs before the assignment: it writes an alpha into the old block colour, which a new block
    // colour then replaces together with its own alpha. A new text colour makes the block opaque
    // too.
    setOpacity(100);
    field = color;
    emit(this->*changed)();
}

void TextBurnSettings::setTextColor(const QColor& color)
{
    setColor(m_textColor, color, &TextBurnSettings::textColorChanged);
}

void TextBurnSettings::setBlockColor(const QColor& color)
{
    setColor(m_blockColor, color, &TextBurnSettings::blockColorChanged);
}

void TextBurnSettings::setOpacity(int percent)
{
    if (m_opacity == percent)
        return;
    // The percent is stored without a limit, only the alpha is limited: 50 gives 127.5, cut to
    // 127, while 150 stays 150 but gives alpha 255.
    m_opacity = percent;
    // Limited before the cut, so that no percent overflows the integer.
    const float alpha = std::clamp(float(percent) * 2.55f, 0.0f, 255.0f);
    m_blockColor.setAlpha(int(std::trunc(alpha)));
    emit opacityChanged();
}

void TextBurnSettings::setText(const QString& text)
{
    storeAndNotify(this, m_text, text, &TextBurnSettings::textChanged);
}

void TextBurnSettings::copyFrom(const TextBurnSettings& other)
{
    setEnabled(other.enabled());
    setPosition(other.position());
    setSize(other.size());
    setSafe(other.safe());
    setTextColor(other.textColor());
    setBlockColor(other.blockColor());
    // Must follow the colours: copying an opacity of 50 with a new text colour first resets to
    // 100, and this call brings back 50.
    setOpacity(other.opacity());
    setText(other.text());
}

void TextBurnSettings::readXml(pugi::xml_node element)
{
    if (!element)
        return;
    setEnabled(xmlBool(xmlText(xmlChild(element, "enabled")).c_str()));
    setPosition(xmlNumber(xmlChild(element, "position")));
    setSize(xmlNumber(xmlChild(element, "size")));
    setSafe(xmlNumber(xmlChild(element, "safe")));
    setTextColor(xmlColor(xmlChild(element, "text_color")));
    setBlockColor(xmlColor(xmlChild(element, "block_color")));
    // After the colours for the same reason as in copyFrom.
    setOpacity(xmlNumber(xmlChild(element, "opacity")));
    setText(QString::fromStdString(xmlText(xmlChild(element, "text"))));
}

void TextBurnSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "enabled", xmlBoolText(enabled()));
    xmlAddTextChild(element, "position", std::to_string(position()));
    xmlAddTextChild(element, "size", std::to_string(m_size));
    xmlAddTextChild(element, "safe", std::to_string(safe()));
    xmlAddTextChild(element, "text_color", xmlRgbText(m_textColor));
    xmlAddTextChild(element, "block_color", xmlRgbText(m_blockColor));
    xmlAddTextChild(element, "opacity", std::to_string(m_opacity));
    xmlAddTextChild(element, "text", m_text.toStdString());
}

void TextBurnSettings::chooseBackgrountColor()
{
    setBlockColor(chooseColor(m_blockColor));
}

void TextBurnSettings::chooseTextColor()
{
    setTextColor(chooseColor(m_textColor));
}
