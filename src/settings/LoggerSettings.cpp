#include "settings/LoggerSettings.h"

#include "settings/XmlNodes.h"

namespace {

constexpr const char* kXmlNames[] = {"show_errors", "show_warnings", "show_info_messages", "osd_errors",
                                     "osd_warnings"};

} // namespace

LoggerSettings::LoggerSettings(QObject* parent) : QObject(parent) {}

void LoggerSettings::setSwitch(Switch which, bool on)
{
    if (m_switches[which] == on)
        return;
    m_switches[which] = on;
    emit settingsChanged();
}

void LoggerSettings::writeXml(pugi::xml_node element) const
{
    for (int i = 0; i < SwitchCount; ++i)
        element.append_attribute(kXmlNames[i]).set_value(m_switches[i] ? "1" : "0");
}

void LoggerSettings::readXml(pugi::xml_node element)
{
    for (int i = 0; i < SwitchCount; ++i) {
        const pugi::xml_attribute attribute = xmlAttribute(element, kXmlNames[i]);
        if (attribute)
            setSwitch(Switch(i), xmlBool(attribute.value()));
    }
}
