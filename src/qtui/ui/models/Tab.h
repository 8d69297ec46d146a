#pragma once
// One tab of a page split into tabs: the text of its button and the QML file of its sub-page,
// relative to the folder the showing page puts in front of it.

#include <QObject>
#include <QString>

class Tab : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString source READ source CONSTANT)

public:
    using QObject::QObject;

    virtual QString title() const = 0;
    virtual QString source() const = 0;

signals:
    void titleChanged();
};

// A tab whose title and source never change. A translated title is looked up anew on every
// read, with the tab's kind (its class name) as the translation context, so a language set
// after the tab was made still reaches it the next time QML reads the title.
class FixedTab : public Tab {
    Q_OBJECT

public:
    enum Translation { Untranslated, Translated };

    // `kind`, `title` and `source` must outlive the tab (string literals).
    FixedTab(const char* kind, const char* title, Translation translation, const char* source, QObject* parent);

    QString title() const override;
    QString source() const override { return QString::fromLatin1(m_source); }
    const char* kind() const { return m_kind; }

private:
    const char* m_kind;
    const char* m_title;
    Translation m_translation;
    const char* m_source;
};
