/*
 * Keeps the switches of a text block in one list, so that copying, reading and writing are loops
 * over it and a concrete block supplies little more than a position, a font size and its switches.
 * The base values are handled first, then the switches, and the user text last. Values are changed
 * through setOn and setText, which share the signal settingsChanged.
 */
#include "settings/CharacterOutputBlocks.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

#include <algorithm>

namespace {

// The set-up view lays the blocks out on a 688 by 388 picture; the text blocks start 240
// pixels from its left edge.
constexpr double kTextLeft = 240.0 / 688.0;
constexpr uint kLargeFont = 45;
constexpr uint kSmallFont = 24;

} // namespace

SwitchedBlockSettings::SwitchedBlockSettings(QPointF position, uint fontSize, std::vector<Switch> switches,
                                             QObject* parent)
    : BaseBlockSettings(position, fontSize, parent), m_switches(std::move(switches))
{
    // Every change of the block's base values is one of the block's own.
    connect(this, &BaseBlockSettings::baseSettingsChanged, this, &SwitchedBlockSettings::settingsChanged);
}

// The index is not checked. Callers pass a constant that fits the list given by their own
// constructor, or loop up to its size.
void SwitchedBlockSettings::setOn(size_t index, bool on)
{
    storeAndNotify(this, m_switches[index].on, on, &SwitchedBlockSettings::settingsChanged);
}

void SwitchedBlockSettings::assignFrom(const SwitchedBlockSettings& other)
{
    BaseBlockSettings::assignFrom(other);
    // Stopping at the shorter list keeps both indices valid: a block with four switches given one
    // with a single switch changes index 0 and keeps the other three.
    for (size_t k = 0; k < std::min(m_switches.size(), other.m_switches.size()); ++k)
        setOn(k, other.isOn(k));
}

void SwitchedBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    for (size_t k = 0; k < m_switches.size(); ++k)
        setOn(k, xmlEnabledAttribute(xmlChild(element, m_switches[k].xmlName)));
}

void SwitchedBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    for (const Switch& s : m_switches)
        xmlAddEnabledAttribute(xmlAddChild(element, s.xmlName), s.on);
}

// The order of the list must match the enum Status, Timecode, Captions, EncName, whose values 0 to
// 3 index it. The position is a fraction of the picture: 240 / 688 is about 0.35 across, 340 / 388
// about 0.88 down.
TimecodeBlockSettings::TimecodeBlockSettings(QObject* parent)
    : SwitchedBlockSettings(QPointF(kTextLeft, 340.0 / 388.0), kLargeFont,
                            {{"statusEnabled", "status", true},
                             {"timecodeEnabled", "timecode", true},
                             {"captionsEnabled", "captions", true},
                             {"encNameEnabled", "enc_name", true}},
                            parent)
{
}

RemTimecodeBlockSettings::RemTimecodeBlockSettings(QObject* parent)
    : SwitchedBlockSettings(QPointF(kTextLeft, 0.6), kLargeFont, {{"remTimecodeEnabled", "rem_timecode", true}}, parent)
{
}

FilenameBlockSettings::FilenameBlockSettings(QObject* parent)
    : SwitchedBlockSettings(QPointF(kTextLeft, 0.0), kSmallFont, {{"fileNameEnabled", "file_name", true}}, parent)
{
}

GpsBlockSettings::GpsBlockSettings(QObject* parent)
    : SwitchedBlockSettings(QPointF(0.0, 0.0), kSmallFont, {{"gpsEnabled", "gps", false}}, parent)
{
}

UserTextBlockSettings::UserTextBlockSettings(QObject* parent)
    : SwitchedBlockSettings(QPointF(kTextLeft, 0.3), kSmallFont, {{"textEnabled", "text", true}}, parent)
{
}

void UserTextBlockSettings::setText(const QString& text)
{
    storeAndNotify<SwitchedBlockSettings>(this, m_text, text, &SwitchedBlockSettings::settingsChanged);
}

void UserTextBlockSettings::assignFrom(const UserTextBlockSettings& other)
{
    SwitchedBlockSettings::assignFrom(other);
    setText(other.m_text);
}

void UserTextBlockSettings::readXml(pugi::xml_node element)
{
    SwitchedBlockSettings::readXml(element);
    setText(QString::fromStdString(xmlText(xmlChild(element, "text"))));
}

void UserTextBlockSettings::writeXml(pugi::xml_node element) const
{
    // The base call must come first: it adds the "text" child with the switch's attribute, and the
    // lookup below finds that child to put the text in.
    SwitchedBlockSettings::writeXml(element);
    xmlChild(element, "text").text().set(m_text.toStdString().c_str());
}
