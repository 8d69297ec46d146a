/*
 * Holds the delivery details and moves them between the properties, XML and the machine-wide
 * preferences. Edits and shim changes go through the setters, while readXml fills the fields
 * directly. The two contacts form a loop: the setAsDefault methods store the current ones in the
 * preferences, and readXml takes them from there when an element lacks them. The completion date
 * is kept as plain text that the setter doesn't check; isValidData judges it on request.
 */
#include "settings/DPPAditionalInfoSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"
#include "utils/Prefs.h"

#include <QDate>

namespace {

constexpr const char* kEmailKey = "email_address";
constexpr const char* kPhoneKey = "phone";

// The prefs.ini value of `key`; when it is empty, `fallback`, which is then stored there.
QString prefsOrDefault(const char* key, const char* fallback)
{
    const std::string stored = readPrefsString(key);
    // An empty preference counts as unset, so saving an empty contact as the default brings the
    // built-in one back at the next fallback.
    if (!stored.empty())
        return QString::fromStdString(stored);
    // Loading XML can therefore write to the preferences. From then on the stored text is used,
    // even if the built-in default changes.
    writePrefsValue(key, QString::fromLatin1(fallback));
    return QString::fromLatin1(fallback);
}

} // namespace

// Date and contacts start empty, so isValidData answers false until a date is set or loaded.
DPPAditionalInfoSettings::DPPAditionalInfoSettings(QObject* parent) : QObject(parent) {}

void DPPAditionalInfoSettings::setTextlessElements(int value)
{
    // The cast comes before the hand-over, so 257 is treated as 1 and 256 as 0.
    storeAndNotify(this, m_textlessElements, static_cast<uint8_t>(value), &DPPAditionalInfoSettings::textlessElementsChanged);
}

void DPPAditionalInfoSettings::setProgrammeText(bool value)
{
    storeAndNotify(this, m_programmeText, value, &DPPAditionalInfoSettings::programmeTextChanged);
}

void DPPAditionalInfoSettings::setLanguage(int value)
{
    storeAndNotify(this, m_language, value, &DPPAditionalInfoSettings::languageChanged);
}

void DPPAditionalInfoSettings::setCompletionDate(const QString& value)
{
    storeAndNotify(this, m_completionDate, value, &DPPAditionalInfoSettings::completionDateChanged);
}

void DPPAditionalInfoSettings::setContactEmail(const QString& value)
{
    storeAndNotify(this, m_contactEmail, value, &DPPAditionalInfoSettings::contactEmailChanged);
}

void DPPAditionalInfoSettings::setContactTelephone(const QString& value)
{
    storeAndNotify(this, m_contactTelephone, value, &DPPAditionalInfoSettings::contactTelephoneChanged);
}

QString DPPAditionalInfoSettings::today()
{
    return QDate::currentDate().toString(QLatin1String(kDateFormat));
}

bool DPPAditionalInfoSettings::isValidData() const
{
    // Month comes first: a day-first text fails if its day is above 12, but 05-04 passes with day
    // and month swapped. Empty text is invalid.
    return QDate::fromString(m_completionDate, QLatin1String(kDateFormat)).isValid();
}

void DPPAditionalInfoSettings::setAsDefaultEmail() const
{
    writePrefsValue(kEmailKey, m_contactEmail);
}

void DPPAditionalInfoSettings::setAsDefaultPhone() const
{
    writePrefsValue(kPhoneKey, m_contactTelephone);
}

void DPPAditionalInfoSettings::setCurrentDate()
{
    setCompletionDate(today());
}

void DPPAditionalInfoSettings::onShimChanged(int shim)
{
    if (shim != 1)
        return;
    // Replaces whatever the user had entered, and leaving the shim doesn't restore it. The
    // defaults in the preferences stay untouched.
    setCurrentDate();
    setContactEmail(QString::fromLatin1(kPlaceholderEmail));
    setContactTelephone(QString::fromLatin1(kPlaceholderTelephone));
}

void DPPAditionalInfoSettings::writeXml(pugi::xml_node element) const
{
    // The byte is flattened to a flag: a stored 5 is written as 1 and comes back as 1.
    xmlAddTextChild(element, "textless_elements", m_textlessElements != 0 ? "1" : "0");
    xmlAddTextChild(element, "programme_text", m_programmeText ? "1" : "0");
    xmlAddTextChild(element, "language", std::to_string(m_language));
    xmlAddTextChild(element, "completion_date", m_completionDate.toStdString());
    xmlAddTextChild(element, "contact_email", m_contactEmail.toStdString());
    xmlAddTextChild(element, "contact_telephone", m_contactTelephone.toStdString());
}

void DPPAditionalInfoSettings::readXml(pugi::xml_node element)
{
    m_textlessElements = xmlNumber(xmlChild(element, "textless_elements")) != 0 ? 1 : 0;
    m_programmeText = xmlNumber(xmlChild(element, "programme_text")) != 0;
    // A missing language keeps the current code, whereas the two flags above fall back to 0 and
    // false.
    if (const pugi::xml_node language = xmlChild(element, "language"))
        m_language = xmlNumber(language);
    const pugi::xml_node date = xmlChild(element, "completion_date");
    // The test is whether the element exists, not whether it has text: an empty one is taken as
    // given and gets no fallback. The contacts below follow the same rule.
    m_completionDate = date ? xmlTrimmedQText(date) : today();
    const pugi::xml_node email = xmlChild(element, "contact_email");
    m_contactEmail = email ? xmlTrimmedQText(email) : prefsOrDefault(kEmailKey, kDefaultEmail);
    const pugi::xml_node phone = xmlChild(element, "contact_telephone");
    m_contactTelephone = phone ? xmlTrimmedQText(phone) : prefsOrDefault(kPhoneKey, kDefaultTelephone);
}
