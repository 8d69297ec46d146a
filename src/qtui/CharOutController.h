#pragma once
// The character-output page's backup of a channel's settings, so that a cancel can undo the
// page's edits: the page backs the settings up when it opens and copies the backup back on
// cancel.

#include "qtui/Controller.h"

class CharacterOutputSettings;

struct QmlModule;

class CharOutController : public Controller {
    Q_OBJECT

public:
    explicit CharOutController(UIStack* stack);

    static void registerQmlType(const QmlModule& module);

public slots:
    // A null settings object leaves the backup as it was.
    void backupSettings(CharacterOutputSettings* settings);
    CharacterOutputSettings* settings() const { return m_settings; }

private:
    CharacterOutputSettings* m_settings;
};
