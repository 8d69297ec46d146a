#pragma once
// Additional delivery information of an encoder's DPP programme metadata: textless elements,
// programme text and its language, completion date ("MM-dd-yyyy") and the contact address and
// telephone number, whose machine-wide defaults live in prefs.ini ("email_address", "phone").
// The shim "DPP PRODUCTION1.0" fills today's date and placeholder contacts.

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <cstdint>

class DPPAditionalInfoSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int textlessElements READ textlessElements WRITE setTextlessElements NOTIFY textlessElementsChanged)
    Q_PROPERTY(bool programmeText READ programmeText WRITE setProgrammeText NOTIFY programmeTextChanged)
    Q_PROPERTY(int language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString completionDate READ completionDate WRITE setCompletionDate NOTIFY completionDateChanged)
    Q_PROPERTY(QString contactEmail READ contactEmail WRITE setContactEmail NOTIFY contactEmailChanged)
    Q_PROPERTY(QString contactTelephone READ contactTelephone WRITE setContactTelephone NOTIFY contactTelephoneChanged)

public:
    static constexpr const char* kDateFormat = "MM-dd-yyyy";
    static constexpr const char* kDefaultEmail = "contact@example.com";
    static constexpr const char* kDefaultTelephone = "+44 0000 000000";
    static constexpr const char* kPlaceholderEmail = "dpp.production@example.com";
    static constexpr const char* kPlaceholderTelephone = "000000000";

    explicit DPPAditionalInfoSettings(QObject* parent = nullptr);

    int textlessElements() const { return m_textlessElements; }
    // Kept in one byte: a written int is reduced to its low 8 bits.
    void setTextlessElements(int value);
    bool programmeText() const { return m_programmeText; }
    void setProgrammeText(bool value);
    int language() const { return m_language; }
    void setLanguage(int value);
    QString completionDate() const { return m_completionDate; }
    void setCompletionDate(const QString& value);
    QString contactEmail() const { return m_contactEmail; }
    void setContactEmail(const QString& value);
    QString contactTelephone() const { return m_contactTelephone; }
    void setContactTelephone(const QString& value);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("textlessElements", 0);
        v.propertyAttribute("programmeText", false);
        v.propertyAttribute("language", m_language);
        v.propertyAttribute("completionDate", today());
        v.propertyAttribute("contactEmail", kDefaultEmail);
        v.propertyAttribute("contactTelephone", kDefaultTelephone);
    }

    // Children of the "dpp_metadata" element; reading stores without signals.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

    // Today's local date in the stored form.
    static QString today();

    // The completion date as a calendar date.
    Q_INVOKABLE bool isValidData() const;
    Q_INVOKABLE void setAsDefaultEmail() const;
    Q_INVOKABLE void setAsDefaultPhone() const;

public slots:
    void onShimChanged(int shim);
    void setCurrentDate();

signals:
    void textlessElementsChanged();
    void programmeTextChanged();
    void languageChanged();
    void completionDateChanged();
    void contactEmailChanged();
    void contactTelephoneChanged();

private:
    uint8_t m_textlessElements = 0;
    bool m_programmeText = false;
    int m_language = 0;
    QString m_completionDate;
    QString m_contactEmail;
    QString m_contactTelephone;
};
