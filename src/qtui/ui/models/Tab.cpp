/*
 * Stores the literals as bare pointers and makes the QString only when the title is read, as UTF-8
 * text or through Qt's translator.
 */
#include "qtui/ui/models/Tab.h"

#include <QCoreApplication>

FixedTab::FixedTab(const char* kind, const char* title, Translation translation, const char* source,
                   QObject* parent)
    : Tab(parent)
    , m_kind(kind)
    , m_title(title)
    , m_translation(translation)
    , m_source(source)
{
}

QString FixedTab::title() const
{
    if (m_translation == Untranslated)
        return QString::fromUtf8(m_title);
    return QCoreApplication::translate(m_kind, m_title);
}
