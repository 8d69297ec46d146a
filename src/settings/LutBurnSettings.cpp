#include "settings/LutBurnSettings.h"

#include "settings/XmlNodes.h"

LutBurnSettings::LutBurnSettings(QObject* parent) : QObject(parent) {}

void LutBurnSettings::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit settingsChanged();
}

void LutBurnSettings::assignFile(const QString& file)
{
    const std::string text = file.toStdString();
    if (m_file == text)
        return;
    m_file = text;
    emit settingsChanged();
}

QString LutBurnSettings::fileName() const
{
    const size_t separator = m_file.find_last_of("/\\");
    return QString::fromStdString(separator == std::string::npos ? m_file : m_file.substr(separator + 1));
}

void LutBurnSettings::readXml(pugi::xml_node element)
{
    setEnabled(xmlBool(xmlAttribute(element, "enabled").value()));
    assignFile(QString::fromStdString(xmlText(element)));
}

void LutBurnSettings::writeXml(pugi::xml_node element) const
{
    element.append_attribute("enabled").set_value(m_enabled ? "1" : "0");
    element.text().set(m_file.c_str());
}
