/*
 * Holds four integer codes and carries them between the properties and XML. The setters hand
 * storeAndNotify the field together with its own signal, while readXml assigns the fields
 * directly. A shim change goes through the ordinary setter, so it takes the same path as an edit.
 */
#include "settings/DPPAccessServiceSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

namespace {

constexpr int kSigningNo = 1;

} // namespace

DPPAccessServiceSettings::DPPAccessServiceSettings(QObject* parent) : QObject(parent) {}

void DPPAccessServiceSettings::setSigning(int value)
{
    storeAndNotify(this, m_signing, value, &DPPAccessServiceSettings::signingChanged);
}

void DPPAccessServiceSettings::setSigningLanguage(int value)
{
    storeAndNotify(this, m_signingLanguage, value, &DPPAccessServiceSettings::signingLanguageChanged);
}

void DPPAccessServiceSettings::setOpenCaption(int value)
{
    storeAndNotify(this, m_openCaption, value, &DPPAccessServiceSettings::openCaptionChanged);
}

void DPPAccessServiceSettings::setCaptionLanguage(int value)
{
    storeAndNotify(this, m_captionLanguage, value, &DPPAccessServiceSettings::captionLanguageChanged);
}

void DPPAccessServiceSettings::onShimChanged(int shim)
{
    // Acts on shim 1 alone. Leaving that shim doesn't bring the earlier signing value back, and
    // setSigning itself still accepts other values while the shim is active.
    if (shim == 1)
        setSigning(kSigningNo);
}

void DPPAccessServiceSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "signing", std::to_string(m_signing));
    xmlAddTextChild(element, "signing_language", std::to_string(m_signingLanguage));
    xmlAddTextChild(element, "open_caption", std::to_string(m_openCaption));
    xmlAddTextChild(element, "caption_language", std::to_string(m_captionLanguage));
}

void DPPAccessServiceSettings::readXml(pugi::xml_node element)
{
    // All four fields are assigned whatever the element holds, so no value from before the load
    // survives.
    m_signing = xmlNumber(xmlChild(element, "signing"));
    m_signingLanguage = xmlNumber(xmlChild(element, "signing_language"));
    m_openCaption = xmlNumber(xmlChild(element, "open_caption"));
    m_captionLanguage = xmlNumber(xmlChild(element, "caption_language"));
}
