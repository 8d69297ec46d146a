#pragma once
// The controller of one page of the interface, and the hooks through which the view stack
// asks it before and tells it after it becomes or stops being the top. `returning` is true
// when a controller becomes top again because the one above it closed; `covered` is true
// when a push covers it, false when it is being closed.

#include <QObject>

class UIStack;

struct QmlModule;

class Controller : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)

public:
    // The stack is also the Qt parent.
    explicit Controller(UIStack* stack);

    bool isActive() const;
    UIStack* stack() const { return m_stack; }

    static void registerQmlType(const QmlModule& module);

public slots:
    // True lets the operator change the current channel while this page is shown.
    virtual bool canSwitchChannels();
    bool open();

public:
    virtual void onActivated(Controller* other, bool returning);
    virtual bool canActivate(Controller* other, bool returning);
    virtual void onDeactivated(Controller* other, bool covered);
    virtual bool canDeactivate(Controller* other, bool covered);

signals:
    void isActiveChanged();

private:
    UIStack* m_stack;
};

// The stack's first page: it can be covered but never closed. It has no meta-object of its
// own and reports itself as a Controller.
class UnclosableController : public Controller {
public:
    using Controller::Controller;

    bool canSwitchChannels() override { return true; }
    bool canDeactivate(Controller*, bool covered) override { return covered; }
};
