#pragma once
// The wildcard page's scratch copy of a wildcard list: the page loads the project's or the
// global list into it, edits the copy, and hands the copy back on save.

#include "qtui/Controller.h"

class WildcardSettings;

struct QmlModule;

class WildcardsController : public Controller {
    Q_OBJECT

public:
    explicit WildcardsController(UIStack* stack);

    static void registerQmlType(const QmlModule& module);

public slots:
    WildcardSettings* settings() const { return m_settings; }
    // Replaces the copy's entries with those of `other` (a null list clears them).
    void setSettings(WildcardSettings* other);

private:
    WildcardSettings* m_settings;
};
