/*
 * Builds the burn-in elements from the two constant tables, and copies, loads and saves them by
 * walking the same tables. The position in a table ties an element to its labels and XML node, so
 * arrays and tables must keep the same order. Loading and copying go through the setters for the
 * switch and the source, so they raise the same signals as an edit on screen.
 */
#include "settings/BurnInSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

#include <algorithm>

namespace {

// The element's node in the legacy XML form: its name with "_" for every space, lower-cased.
std::string legacyNodeName(const char* name)
{
    std::string node = name;
    std::replace(node.begin(), node.end(), ' ', '_');
    return lowerCaseName(node);
}

// What this program writes instead: an "&" cannot stand in an XML name, and older files that
// hold one are read all the same.
std::string writtenNodeName(const char* name)
{
    // "system time & date" has the legacy name "system_time_&_date" and is written as
    // "system_time_and_date"; for a name without "&" both forms are equal, as with "GPS", which
    // gives "gps".
    const std::string legacy = legacyNodeName(name);
    std::string node;
    for (char c : legacy)
        node += c == '&' ? std::string("and") : std::string(1, c);
    return node;
}

pugi::xml_node elementNode(pugi::xml_node parent, const char* name)
{
    // The legacy name is tried first, so it wins if an element holds both forms. When neither is
    // there, the result of the second lookup goes to the caller as it is.
    if (pugi::xml_node node = xmlChild(parent, legacyNodeName(name).c_str()))
        return node;
    return xmlChild(parent, writtenNodeName(name).c_str());
}

} // namespace

BurnInSettings::BurnInSettings(QObject* parent) : QObject(parent)
{
    for (size_t k = 0; k < m_text.size(); ++k)
        m_text[k] = new TextBurnSettings(QString::fromUtf8(kTextElements[k].name),
                                         QString::fromUtf8(kTextElements[k].shortName), this);
    for (size_t k = 0; k < m_images.size(); ++k)
        m_images[k] = new ImageBurnSettings(QString::fromUtf8(kImageElements[k].name),
                                            QString::fromUtf8(kImageElements[k].shortName), this);
    // Entry k is the signal for text element k, so this order must follow the first four rows of
    // kTextElements; swapping two rows there alone would announce the wrong switch.
    const std::array<void (BurnInSettings::*)(), 4> switchSignals = {
        &BurnInSettings::tcChanged, &BurnInSettings::sysTimeChanged, &BurnInSettings::gpsChanged,
        &BurnInSettings::fileNameChanged};
    for (size_t k = 0; k < switchSignals.size(); ++k)
        connect(m_text[k], &BurnSettings::enabledChanged, this, switchSignals[k]);
    connect(this, &BurnInSettings::enabledChanged, this, &BurnInSettings::settingsChanged);
    connect(this, &BurnInSettings::tcSourceChanged, this, &BurnInSettings::settingsChanged);
}

void BurnInSettings::setEnabled(bool enabled)
{
    storeAndNotify(this, m_enabled, enabled, &BurnInSettings::enabledChanged);
}

void BurnInSettings::setTcSource(TimecodeSource source)
{
    storeAndNotify(this, m_tcSource, source, &BurnInSettings::tcSourceChanged);
}

void BurnInSettings::copyFrom(const BurnInSettings& other)
{
    // Values are copied into the existing elements, so pointers already handed out by the element
    // slots stay valid.
    setEnabled(other.m_enabled);
    setTcSource(other.m_tcSource);
    for (size_t k = 0; k < m_text.size(); ++k)
        m_text[k]->copyFrom(*other.m_text[k]);
    for (size_t k = 0; k < m_images.size(); ++k)
        m_images[k]->copyFrom(*other.m_images[k]);
}

QList<QObject*> BurnInSettings::textBurnModel() const
{
    // The list holds pointers only; the elements still belong to this object.
    return QList<QObject*>(m_text.begin(), m_text.end());
}

void BurnInSettings::readXml(pugi::xml_node element)
{
    setEnabled(xmlBool(xmlText(xmlChild(element, "enabled")).c_str()));
    const std::string source = xmlText(xmlChild(element, "tc_source"));
    // An empty text keeps the current source. Without this test it would be looked up as a name,
    // and an unknown name selects source 0.
    if (!source.empty())
        setTcSource(TimecodeSource(nameToEnum(source, timecodeSourceNames)));
    for (size_t k = 0; k < m_text.size(); ++k)
        m_text[k]->readXml(elementNode(element, kTextElements[k].name));
    for (size_t k = 0; k < m_images.size(); ++k)
        m_images[k]->readXml(elementNode(element, kImageElements[k].name));
}

void BurnInSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "enabled", xmlBoolText(m_enabled));
    xmlAddTextChild(element, "tc_source", enumToName(m_tcSource, timecodeSourceNames));
    for (size_t k = 0; k < m_text.size(); ++k)
        m_text[k]->writeXml(xmlAddChild(element, writtenNodeName(kTextElements[k].name).c_str()));
    for (size_t k = 0; k < m_images.size(); ++k)
        m_images[k]->writeXml(xmlAddChild(element, writtenNodeName(kImageElements[k].name).c_str()));
}
