#pragma once
// What belongs to the installation rather than to a project: the six global wildcards. They
// live in "projects/global_settings.json" below the working folder ({"wildcards": [...]},
// compact), are loaded when the object is built and saved again after every change.

#include "settings/WildcardSettings.h"

#include <QObject>

class GlobalSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(WildcardSettings* wildcards READ wildcards CONSTANT)

public:
    // Loads `filePath`; only then does a change of the wildcards save the file, so loading
    // never writes.
    explicit GlobalSettings(QObject* parent = nullptr, const QString& filePath = defaultFilePath());

    // "projects/global_settings.json" below the current folder.
    static QString defaultFilePath();

    WildcardSettings* wildcards() const { return m_wildcards; }
    const QString& filePath() const { return m_filePath; }

    // Reads the file; failures are logged and leave the wildcards as they were. A file that
    // is there but cannot be used is kept aside as "<file>.bad" before anything replaces it.
    void loadSettings();

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("wildcards", m_wildcards, QJsonArray());
    }

public slots:
    // Copies the other list's entries (which saves through the list's change signal), then
    // saves once more.
    void setWildcards(WildcardSettings* other);
    // Writes the wildcards as XML ("tessaray/global_settings/wildcard") beside the JSON file,
    // with ".xml" in place of ".json". The program never reads it back.
    void saveToXml();
    // Writes the file atomically; failures are logged and the old file stays.
    void saveSettings();

signals:
    void settingsChanged();

private:
    QString m_filePath;
    WildcardSettings* m_wildcards;
};
