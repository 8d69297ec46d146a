#pragma once
// The access services of an encoder's DPP programme metadata: signing and its language, open
// captions and their language. The shim "DPP PRODUCTION1.0" fixes signing to "no".

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>

class DPPAccessServiceSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int signing READ signing WRITE setSigning NOTIFY signingChanged)
    Q_PROPERTY(int signingLanguage READ signingLanguage WRITE setSigningLanguage NOTIFY signingLanguageChanged)
    Q_PROPERTY(int openCaption READ openCaption WRITE setOpenCaption NOTIFY openCaptionChanged)
    Q_PROPERTY(int captionLanguage READ captionLanguage WRITE setCaptionLanguage NOTIFY captionLanguageChanged)

public:
    explicit DPPAccessServiceSettings(QObject* parent = nullptr);

    int signing() const { return m_signing; }
    void setSigning(int value);
    int signingLanguage() const { return m_signingLanguage; }
    void setSigningLanguage(int value);
    int openCaption() const { return m_openCaption; }
    void setOpenCaption(int value);
    int captionLanguage() const { return m_captionLanguage; }
    void setCaptionLanguage(int value);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("signing", 0);
        v.propertyAttribute("signingLanguage", 0);
        v.propertyAttribute("openCaption", 0);
        v.propertyAttribute("captionLanguage", 0);
    }

    // Children of the "dpp_metadata" element; a missing one reads as 0, without signals.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

public slots:
    void onShimChanged(int shim);

signals:
    void signingChanged();
    void signingLanguageChanged();
    void openCaptionChanged();
    void captionLanguageChanged();

private:
    int m_signing = 0;
    int m_signingLanguage = 0;
    int m_openCaption = 0;
    int m_captionLanguage = 0;
};
