#pragma once
// What belongs to the installation rather than to a project: the six global wildcards. They
// live in "projects/global_settings.json" below the working folder ({"wildcards": [...]},
// compact), are loaded when the object is built (a missing file is written with the defaults)
// and saved again after every change.

#include "settings/WildcardSettings.h"

#include <QObject>

class GlobalSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(WildcardSettings* wildcards READ wildcards CONSTANT)

public:
    // Loads `filePath`, or writes it with the defaults when it is missing; only then does a
    // change of the wildcards save the file, so loading never writes over a file that is there.
    explicit GlobalSettings(QObject* parent = nullptr, const QString& filePath = defaultFilePath());

    // "projects/global_settings.json" below the current folder.
    static QString defaultFilePath();

    WildcardSettings* wildcards() const { return m_wildcards; }
    const QString& filePath() const { return m_filePath; }

    // Reads the file; failures are logged and leave the wildcards as they were. A missing file
    // is written with the wildcards as they are; a file that is there but cannot be used is
    // kept aside as "<file>.bad" before anything replaces it.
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
    // Writes the file atomically, making its folder when it is missing; failures are logged and
    // the old file stays.
    void saveSettings();

signals:
    void settingsChanged();

private:
    QString m_filePath;
    WildcardSettings* m_wildcards;
};
