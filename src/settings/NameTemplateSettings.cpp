#include "settings/NameTemplateSettings.h"

#include "settings/XmlNodes.h"
#include "utils/NameTemplate.h"

namespace {

struct TextRow {
    const char* key; // the property and JSON key
    const char* element;
    std::string_view defaultText;
    bool isSuffix;
    void (NameTemplateSettings::*changed)();
};

namespace defaults = name_template_default;

const TextRow kTextRows[NameTemplateSettings::TextCount] = {
    {"primaryPath", "primary_path", defaults::primaryPath, false, &NameTemplateSettings::primaryPathChanged},
    {"secondaryPath", "secondary_path", defaults::secondaryPath, false, &NameTemplateSettings::secondaryPathChanged},
    {"fileName", "file_name", defaults::fileName, false, &NameTemplateSettings::fileNameChanged},
    {"tapeId", "tape_id", defaults::tapeId, false, &NameTemplateSettings::tapeIdChanged},
    {"primarySegSuffix", "primary_seg_suffix", defaults::primarySegSuffix, true,
     &NameTemplateSettings::primarySegSuffixChanged},
    {"primaryEdlSuffix", "primary_edl_suffix", defaults::primaryEdlSuffix, true,
     &NameTemplateSettings::primaryEdlSuffixChanged},
    {"secondarySegSuffix", "secondary_seg_suffix", defaults::secondarySegSuffix, true,
     &NameTemplateSettings::secondarySegSuffixChanged},
    {"secondaryEdlSuffix", "secondary_edl_suffix", defaults::secondaryEdlSuffix, true,
     &NameTemplateSettings::secondaryEdlSuffixChanged},
};

struct SwitchRow {
    const char* key;
    const char* element;
    void (NameTemplateSettings::*changed)();
};

const SwitchRow kSwitchRows[NameTemplateSettings::SwitchCount] = {
    {"isPrimarySegSuffix", "is_primary_seg_suffix", &NameTemplateSettings::primarySegSuffixEnabledChanged},
    {"isPrimaryEdlSuffix", "is_primary_edl_suffix", &NameTemplateSettings::primaryEdlSuffixEnabledChanged},
    {"isSecondarySegSuffix", "is_secondary_seg_suffix", &NameTemplateSettings::secondarySegSuffixEnabledChanged},
    {"isSecondaryEdlSuffix", "is_secondary_edl_suffix", &NameTemplateSettings::secondaryEdlSuffixEnabledChanged},
};

} // namespace

NameTemplateSettings::NameTemplateSettings(QObject* parent) : QObject(parent)
{
    for (size_t i = 0; i < TextCount; ++i)
        m_texts[i] = std::string(kTextRows[i].defaultText);
    m_switches.fill(defaults::suffixSwitchesOn);
}

const char* NameTemplateSettings::textKey(size_t i)
{
    return kTextRows[i].key;
}

const char* NameTemplateSettings::switchKey(size_t i)
{
    return kSwitchRows[i].key;
}

const char* NameTemplateSettings::defaultText(size_t i)
{
    return kTextRows[i].defaultText.data(); // the defaults are literals, so end in a zero
}

void NameTemplateSettings::setText(Text which, const std::string& text)
{
    const TextRow& row = kTextRows[which];
    if (m_texts[which] == text)
        return;
    m_texts[which] = text.empty() && row.isSuffix ? std::string(row.defaultText) : text;
    emit(this->*row.changed)();
    emit settingsChanged();
}

void NameTemplateSettings::setSwitch(Text suffix, bool on)
{
    bool& stored = m_switches[suffix - PrimarySeg];
    if (stored == on)
        return;
    stored = on;
    emit(this->*kSwitchRows[suffix - PrimarySeg].changed)();
}

void NameTemplateSettings::announceAll()
{
    for (const TextRow& row : kTextRows)
        emit(this->*row.changed)();
    for (const SwitchRow& row : kSwitchRows)
        emit(this->*row.changed)();
    emit settingsChanged();
}

void NameTemplateSettings::resetToDefaults()
{
    for (size_t i = 0; i < TextCount; ++i)
        m_texts[i] = std::string(kTextRows[i].defaultText);
    m_switches.fill(true);
    announceAll();
}

void NameTemplateSettings::readXml(pugi::xml_node element)
{
    for (size_t i = 0; i < TextCount; ++i) {
        const std::string text = xmlText(xmlChild(element, kTextRows[i].element));
        m_texts[i] = text.empty() ? std::string(kTextRows[i].defaultText) : text;
    }
    for (size_t i = 0; i < SwitchCount; ++i) {
        const std::string text = xmlText(xmlChild(element, kSwitchRows[i].element));
        m_switches[i] = text.empty() || xmlBool(text.c_str());
    }
    announceAll();
}

void NameTemplateSettings::writeXml(pugi::xml_node element) const
{
    for (size_t i = 0; i < TextCount; ++i)
        xmlAddTextChild(element, kTextRows[i].element, m_texts[i]);
    for (size_t i = 0; i < SwitchCount; ++i)
        xmlAddTextChild(element, kSwitchRows[i].element, m_switches[i] ? "1" : "0");
}
