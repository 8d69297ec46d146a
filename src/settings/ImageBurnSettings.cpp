/*
 * Moves an image element's path and its base-class values between objects and to and from XML,
 * going through the setters on the way in.
 */
#include "settings/ImageBurnSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

void ImageBurnSettings::setFilePath(const QString& path)
{
    storeAndNotify(this, m_filePath, path, &ImageBurnSettings::filePathChanged);
}

void ImageBurnSettings::copyFrom(const ImageBurnSettings& other)
{
    setEnabled(other.enabled());
    setPosition(other.position());
    setSafe(other.safe());
    setFilePath(other.filePath());
}

void ImageBurnSettings::readXml(pugi::xml_node element)
{
    if (!element)
        return;
    // The XML child is called "path", while visitAttributes() uses "filePath" for JSON. A rename
    // here must be matched in writeXml(), or saved elements lose their path when read back.
    setFilePath(QString::fromStdString(xmlText(xmlChild(element, "path"))));
    setEnabled(xmlBool(xmlText(xmlChild(element, "enabled")).c_str()));
    setPosition(xmlNumber(xmlChild(element, "position")));
    setSafe(xmlNumber(xmlChild(element, "safe")));
}

void ImageBurnSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "path", m_filePath.toStdString());
    xmlAddTextChild(element, "enabled", xmlBoolText(enabled()));
    xmlAddTextChild(element, "position", std::to_string(position()));
    xmlAddTextChild(element, "safe", std::to_string(safe()));
}
