#pragma once
// The channels page: all channels side by side (Multi) or the current one alone (Single).
// It can be covered but never closed. Its stack is the UI manager, whose channel count
// decides whether Multi is possible.

#include "qtui/Controller.h"

class UIManager;

struct QmlModule;

class ChannelController : public Controller {
    Q_OBJECT
    Q_PROPERTY(ViewState view READ view NOTIFY viewChanged)

public:
    enum ViewState { Single = 0, Multi = 1 };
    Q_ENUM(ViewState)

    explicit ChannelController(UIManager* manager);

    ViewState view() const { return m_view; }

    bool canSwitchChannels() override { return true; }
    // Pushed (not returned to): Multi with two or more channels, else Single.
    void onActivated(Controller* other, bool returning) override;
    bool canDeactivate(Controller*, bool covered) override { return covered; }

    static void registerQmlType(const QmlModule& module);

public slots:
    bool isSingleView() const { return m_view == Single; }
    void switchToSingleView();
    bool isMultiView() const { return m_view == Multi; }
    bool canSwitchToMultiView() const;
    void switchToMultiView();
    void toggleView();

signals:
    void viewChanged();

private:
    UIManager* m_manager;
    ViewState m_view = Single;
};
