#include "settings/CharacterOutputBlocks.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

namespace {

// The set-up view lays the blocks out on a 688 by 388 picture; the text blocks start 240
// pixels from its left edge.
constexpr double kTextLeft = 240.0 / 688.0;
constexpr uint kLargeFont = 45;
constexpr uint kSmallFont = 24;

bool switchChild(pugi::xml_node element, const char* name)
{
    return xmlEnabledAttribute(xmlChild(element, name));
}

void addSwitchChild(pugi::xml_node element, const char* name, bool enabled)
{
    xmlAddEnabledAttribute(xmlAddChild(element, name), enabled);
}

// Every change of the block's base values is one of the block's own.
template <class Block>
void announceBaseChanges(Block* block)
{
    QObject::connect(block, &BaseBlockSettings::baseSettingsChanged, block, &Block::settingsChanged);
}

} // namespace

TimecodeBlockSettings::TimecodeBlockSettings(QObject* parent)
    : BaseBlockSettings(QPointF(kTextLeft, 340.0 / 388.0), kLargeFont, parent)
{
    announceBaseChanges(this);
}

void TimecodeBlockSettings::setStatusEnabled(bool enabled)
{
    storeAndNotify(this, m_statusEnabled, enabled, &TimecodeBlockSettings::settingsChanged);
}

void TimecodeBlockSettings::setTimecodeEnabled(bool enabled)
{
    storeAndNotify(this, m_timecodeEnabled, enabled, &TimecodeBlockSettings::settingsChanged);
}

void TimecodeBlockSettings::setCaptionsEnabled(bool enabled)
{
    storeAndNotify(this, m_captionsEnabled, enabled, &TimecodeBlockSettings::settingsChanged);
}

void TimecodeBlockSettings::setEncNameEnabled(bool enabled)
{
    storeAndNotify(this, m_encNameEnabled, enabled, &TimecodeBlockSettings::settingsChanged);
}

void TimecodeBlockSettings::assignFrom(const TimecodeBlockSettings& other)
{
    BaseBlockSettings::assignFrom(other);
    setStatusEnabled(other.m_statusEnabled);
    setTimecodeEnabled(other.m_timecodeEnabled);
    setCaptionsEnabled(other.m_captionsEnabled);
    setEncNameEnabled(other.m_encNameEnabled);
}

void TimecodeBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    setStatusEnabled(switchChild(element, "status"));
    setTimecodeEnabled(switchChild(element, "timecode"));
    setCaptionsEnabled(switchChild(element, "captions"));
    setEncNameEnabled(switchChild(element, "enc_name"));
}

void TimecodeBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    addSwitchChild(element, "status", m_statusEnabled);
    addSwitchChild(element, "timecode", m_timecodeEnabled);
    addSwitchChild(element, "captions", m_captionsEnabled);
    addSwitchChild(element, "enc_name", m_encNameEnabled);
}

RemTimecodeBlockSettings::RemTimecodeBlockSettings(QObject* parent)
    : BaseBlockSettings(QPointF(kTextLeft, 0.6), kLargeFont, parent)
{
    announceBaseChanges(this);
}

void RemTimecodeBlockSettings::setRemTimecodeEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &RemTimecodeBlockSettings::settingsChanged);
}

void RemTimecodeBlockSettings::assignFrom(const RemTimecodeBlockSettings& other)
{
    BaseBlockSettings::assignFrom(other);
    setRemTimecodeEnabled(other.m_enabled);
}

void RemTimecodeBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    setRemTimecodeEnabled(switchChild(element, "rem_timecode"));
}

void RemTimecodeBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    addSwitchChild(element, "rem_timecode", m_enabled);
}

FilenameBlockSettings::FilenameBlockSettings(QObject* parent)
    : BaseBlockSettings(QPointF(kTextLeft, 0.0), kSmallFont, parent)
{
    announceBaseChanges(this);
}

void FilenameBlockSettings::setFileNameEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &FilenameBlockSettings::settingsChanged);
}

void FilenameBlockSettings::assignFrom(const FilenameBlockSettings& other)
{
    BaseBlockSettings::assignFrom(other);
    setFileNameEnabled(other.m_enabled);
}

void FilenameBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    setFileNameEnabled(switchChild(element, "file_name"));
}

void FilenameBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    addSwitchChild(element, "file_name", m_enabled);
}

GpsBlockSettings::GpsBlockSettings(QObject* parent) : BaseBlockSettings(QPointF(0.0, 0.0), kSmallFont, parent)
{
    announceBaseChanges(this);
}

void GpsBlockSettings::setGpsEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &GpsBlockSettings::settingsChanged);
}

void GpsBlockSettings::assignFrom(const GpsBlockSettings& other)
{
    BaseBlockSettings::assignFrom(other);
    setGpsEnabled(other.m_enabled);
}

void GpsBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    setGpsEnabled(switchChild(element, "gps"));
}

void GpsBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    addSwitchChild(element, "gps", m_enabled);
}

UserTextBlockSettings::UserTextBlockSettings(QObject* parent)
    : BaseBlockSettings(QPointF(kTextLeft, 0.3), kSmallFont, parent)
{
    announceBaseChanges(this);
}

void UserTextBlockSettings::setTextEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &UserTextBlockSettings::settingsChanged);
}

void UserTextBlockSettings::setText(const QString& text)
{
    storeAndNotify(this, m_text, text, &UserTextBlockSettings::settingsChanged);
}

void UserTextBlockSettings::assignFrom(const UserTextBlockSettings& other)
{
    BaseBlockSettings::assignFrom(other);
    setTextEnabled(other.m_enabled);
    setText(other.m_text);
}

void UserTextBlockSettings::readXml(pugi::xml_node element)
{
    BaseBlockSettings::readXml(element);
    const pugi::xml_node text = xmlChild(element, "text");
    setTextEnabled(xmlEnabledAttribute(text));
    setText(QString::fromStdString(xmlText(text)));
}

void UserTextBlockSettings::writeXml(pugi::xml_node element) const
{
    BaseBlockSettings::writeXml(element);
    xmlAddEnabledAttribute(xmlAddTextChild(element, "text", m_text.toStdString()), m_enabled);
}
