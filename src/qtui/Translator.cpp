/*
 * Keeps one QTranslator installed for the application, replacing it on each language change and
 * removing it on destruction.
 */
#include "qtui/Translator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

Translator::Translator() = default;

Translator::~Translator()
{
    if (m_catalogue)
        QCoreApplication::removeTranslator(m_catalogue.get());
}

void Translator::setLanguage(const QString& code)
{
    // Null on the first call; later the old catalogue is uninstalled here before the assignment
    // below deletes it.
    if (m_catalogue)
        QCoreApplication::removeTranslator(m_catalogue.get());
    m_catalogue = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("tessaray_") + code;
    if (!m_catalogue->load(name, QStringLiteral(":/translations")))
        qWarning().noquote() << "Translation catalogue" << name << "not found; texts stay untranslated";
    QCoreApplication::installTranslator(m_catalogue.get());
    emit languageChanged();
}
