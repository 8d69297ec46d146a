#pragma once
// The stack of page controllers: the controller on top decides the page the interface shows.
// A push covers the top with another controller, a pop closes the top and returns to the one
// below; either may be refused by the controllers involved, and a refusal changes nothing and
// emits nothing. The stack lists controllers it does not own; the bottom is an empty entry
// with an unclosable controller above it, so the stack is never empty and can never be
// popped past its first page. GUI thread only.

#include <QObject>

#include <vector>

class Controller;

class UIStack : public QObject {
    Q_OBJECT
    Q_PROPERTY(Controller* top READ top NOTIFY topChanged)

public:
    explicit UIStack(QObject* parent = nullptr);
    ~UIStack() override;

    Controller* top() const { return m_entries.back(); }
    bool push(Controller* next);
    bool pop();

signals:
    void topAboutToBeChanged(Controller* prev, Controller* next);
    void topChanged(Controller* prev, Controller* next);

private:
    std::vector<Controller*> m_entries;
};
