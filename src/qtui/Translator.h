#pragma once
// What QML sees as "translator": writing `language` installs the catalogue
// ":/translations/tessaray_<code>.qm" for the whole application. A catalogue that is not
// there installs an empty translator (the interface keeps its source texts), logs a warning,
// and still announces the change. Reading `language` always gives an empty text.

#include <QObject>
#include <QString>

#include <memory>

class QTranslator;

class Translator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    Translator();
    ~Translator() override;

    QString language() const { return {}; }
    void setLanguage(const QString& code);

signals:
    void languageChanged();

private:
    std::unique_ptr<QTranslator> m_catalogue;
};
