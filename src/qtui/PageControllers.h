#pragma once
// Page controllers that differ from their base only in their type, so that QML and the
// meta-object can tell their pages apart. Each is known to QML (uncreatable), so that the UI
// manager's getter of its page can hand it to a page.

#include "qtui/TabController.h"

struct QmlModule;

class PreferencesController : public TabController {
    Q_OBJECT

public:
    using TabController::TabController;
    bool canSwitchChannels() override { return true; }

    static void registerQmlType(const QmlModule& module);
};

class DPPMetadataController : public TabController {
    Q_OBJECT

public:
    using TabController::TabController;

    static void registerQmlType(const QmlModule& module);
};

class AudioToneController : public Controller {
    Q_OBJECT

public:
    using Controller::Controller;
    bool canSwitchChannels() override { return true; }

    static void registerQmlType(const QmlModule& module);
};

class InputAudioDelaysController : public Controller {
    Q_OBJECT

public:
    using Controller::Controller;
    bool canSwitchChannels() override { return true; }

    static void registerQmlType(const QmlModule& module);
};

// Registered with QML; the edit-list page itself uses a plain Controller.
class EDLController : public Controller {
    Q_OBJECT

public:
    using Controller::Controller;

    static void registerQmlType(const QmlModule& module);
};
